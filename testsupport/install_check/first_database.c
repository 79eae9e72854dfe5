#define _POSIX_C_SOURCE 200809L
/* A station's first talk with the production database, in C, built against
 * an installed tree with pkg-config alone:
 *
 *   cc first_database.c $(pkg-config --cflags --libs dalmire halden) -o first_database
 *
 *   first_database --mac              prints the MAC id this station
 *                                     registers with, and nothing else
 *   first_database LOGIN DATABASE     connects as the station login LOGIN
 *                                     (its password in STATION_PASSWORD),
 *                                     draws a flash serial number, stores a
 *                                     file of 100000 bytes for an IMEI,
 *                                     fetches it back and compares the two
 *
 * DATABASE is a database name (the server then comes from PGHOST and
 * PGPORT) or a connection string ("host=... port=... dbname=..."). Each
 * call's result and text are printed; the program exits 0 only when every
 * call answered 0 and the fetched file is the stored one. It works in a
 * folder of its own under $TMPDIR (/tmp when unset) and removes it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "halden.h"
#include "varndb.h"

#define IMEI "490154203237518"
#define FILE_TYPE "CAL"
#define FILE_NAME "first.bin"
#define FILE_BYTES 100000

static int report(const char* call, int result, const char* text) {
    printf("%-28s %d %s\n", call, result, text);
    return result;
}

/* Writes FILE_BYTES bytes of a pattern into path. */
static int write_file(const char* path) {
    FILE* f = fopen(path, "wb");
    if (f == NULL) return -1;
    for (long i = 0; i < FILE_BYTES; i++) fputc((int)((i * 7 + i / 256) & 0xff), f);
    return fclose(f);
}

/* 0 when the two files hold the same bytes. */
static int same_files(const char* a, const char* b) {
    FILE* fa = fopen(a, "rb");
    FILE* fb = fopen(b, "rb");
    int differ = fa == NULL || fb == NULL;
    while (!differ) {
        int ca = fgetc(fa);
        int cb = fgetc(fb);
        differ = ca != cb;
        if (ca == EOF) break;
    }
    if (fa != NULL) fclose(fa);
    if (fb != NULL) fclose(fb);
    return differ;
}

static int talk(const char* login, const char* database, const char* folder) {
    char text[VARNDB_ERRTEXT_SIZE] = "";
    char put_dir[512], get_dir[512], stored[600], fetched[600];
    snprintf(put_dir, sizeof put_dir, "%s/put", folder);
    snprintf(get_dir, sizeof get_dir, "%s/get", folder);
    snprintf(stored, sizeof stored, "%s/%s", put_dir, FILE_NAME);
    snprintf(fetched, sizeof fetched, "%s/%s", get_dir, FILE_NAME);

    const char* password = getenv("STATION_PASSWORD");
    if (report("varndb_Connect", varndb_Connect(login, password ? password : "", database, text), text) != 0) {
        return 1;
    }
    int failed = 0;
    unsigned char serial[VARNDB_PHONE_DATA_SIZE_MAX];
    int len = (int)sizeof serial;
    text[0] = '\0';
    int r = varndb_getFlashSerialNumber(serial, &len, text);
    report("varndb_getFlashSerialNumber", r, text);
    if (r == 0) printf("  flash serial number %.*s\n", len, (const char*)serial);
    failed |= r != 0;

    if (write_file(stored) != 0) {
        perror(stored);
        failed = 1;
    } else {
        text[0] = '\0';
        failed |= report("varndb_putFile", varndb_putFile(IMEI, FILE_TYPE, put_dir, FILE_NAME, text), text) != 0;
        text[0] = '\0';
        failed |= report("varndb_getFile", varndb_getFile(IMEI, FILE_TYPE, get_dir, text), text) != 0;
        int differ = same_files(stored, fetched);
        printf("  %s: %s\n", fetched, differ ? "NOT the file stored" : "the file stored, byte for byte");
        failed |= differ;
    }
    report("varndb_Disconnect", varndb_Disconnect(), "");
    remove(stored);
    remove(fetched);
    return failed;
}

int main(int argc, char* argv[]) {
    char mac[HALDEN_MAC_SIZE] = "";
    if (argc == 2 && strcmp(argv[1], "--mac") == 0) {
        getMACId(mac);
        printf("%s\n", mac);
        return 0;
    }
    if (argc != 3) {
        fprintf(stderr, "usage: %s --mac | LOGIN DATABASE (the password in STATION_PASSWORD)\n", argv[0]);
        return 2;
    }
    report("getMACId", getMACId(mac), mac);

    const char* tmp = getenv("TMPDIR");
    char folder[256], sub[300];
    snprintf(folder, sizeof folder, "%s/first_database.XXXXXX", tmp && *tmp ? tmp : "/tmp");
    if (mkdtemp(folder) == NULL) {
        perror(folder);
        return 1;
    }
    snprintf(sub, sizeof sub, "%s/put", folder);
    int failed = mkdir(sub, 0700) != 0;
    snprintf(sub, sizeof sub, "%s/get", folder);
    failed |= mkdir(sub, 0700) != 0;
    if (failed) {
        perror(sub);
    } else {
        failed = talk(argv[1], argv[2], folder);
    }
    snprintf(sub, sizeof sub, "%s/put", folder);
    rmdir(sub);
    snprintf(sub, sizeof sub, "%s/get", folder);
    rmdir(sub);
    rmdir(folder);
    puts(failed ? "FAILED" : "all calls answered 0");
    return failed ? 1 : 0;
}
