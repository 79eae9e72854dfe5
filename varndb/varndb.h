/* The production-database interface of a test station.
 *
 * One set of operations with two interchangeable back-ends: the direct-SQL
 * back-end (libdalmire.so) and the remote-object back-end (libcorvane.so).
 * A program links exactly one of them. There is one connection per process;
 * calls come one at a time from one caller: the library takes no lock, so a
 * program that calls it from several threads serialises the calls itself.
 *
 * Conventions:
 *   - Results are 0 for success or one of the negative VARNDB_E_* codes
 *     below; other values are results of the database's routines or of the
 *     server and pass through unchanged.
 *   - errText is the caller's buffer for a message of at most 255
 *     characters and a terminator (256 bytes). The direct-SQL back-end
 *     accepts NULL (no text is written); the remote-object back-end refuses
 *     it with VARNDB_E_NULL.
 *   - A NULL record, code, length or buffer is refused by both back-ends
 *     with VARNDB_E_NULL and "One parameter is NULL!" before anything else.
 *     So is a NULL IMEI of the service-code operations. (Otherwise the
 *     direct-SQL back-end takes a NULL text argument as the empty text and
 *     refuses NULL GetData/GetApxData buffers with its own -2.)
 *   - Texts are NUL-terminated byte strings.
 *   - Buffers are the caller's, sized by the constants below; a length
 *     passed with a buffer (*outSize, *len) goes in as the room in the
 *     buffer and comes back, on success, as the bytes written. No call
 *     allocates memory for its caller.
 */
#ifndef VARNDB_H
#define VARNDB_H

#include <stddef.h>
#include <stdint.h>

#define VARNDB_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Interface version written by varndb_GetDllVersion. */
#define VARNDB_HEADER_VERSION 4
/* Capacity the back-ends assume for every errText buffer. */
#define VARNDB_ERRTEXT_SIZE 256
/* Room for varndb_getCharServiceCode's code: the database's text of at most
 * 100 characters and its NUL. */
#define VARNDB_SERVICE_CODE_TEXT_SIZE 101
/* The most *outSize of varndb_GetData and varndb_GetApxData may offer, and
 * the most inSize may give (each back-end's own blocks are smaller still). */
#define VARNDB_DATA_SIZE_MAX 31999
/* The most *len of varndb_getImeiInfo and varndb_getFlashSerialNumber may
 * offer. */
#define VARNDB_PHONE_DATA_SIZE_MAX 256

/* ---- error codes ---- */
enum {
    VARNDB_OK = 0,
    VARNDB_E_SESSION = -1,         /* the connection library refused the session */
    VARNDB_E_REGISTER_SQL = -2,    /* registration statement failed; GetData: bad parameter */
    VARNDB_E_REGISTER = -3,        /* registration refused; GetData: coder too long */
    VARNDB_E_PARAM_LONG = -4,      /* connect text too long; remote: object reference */
    VARNDB_E_RESULT_SIZE = -5,     /* answer larger than the caller's buffer; remote: no server */
    VARNDB_E_REMOTE_REGISTER = -6, /* remote registration call raised */
    VARNDB_E_NULL = -8,            /* a pointer argument is NULL */
    VARNDB_E_NOT_CONNECTED = -21,  /* no connection */
    VARNDB_E_LOCAL = -22,          /* local buffer or file error; Oracle error in some operations */
    VARNDB_E_ORACLE = -23,         /* Oracle error */
    VARNDB_E_FILE_TOO_LARGE = -24, /* remote: a file larger than one remote message carries */
    VARNDB_E_SERVICE_CODE = -32,   /* service code: IMEI too long, or not connected */
    VARNDB_E_REMOTE_RETRY = -100,  /* remote operation asks for a reconnect */
    VARNDB_E_REMOTE = -99999       /* a remote call raised */
};

/* ---- results of the database that the interface names ---- */
/* varndb_putFile, varndb_deleteFile: another station is storing or
 * removing the same (IMEI, file type) in a transaction it has not ended, and
 * kept it longer than the database waits for it (10 seconds in the
 * reference schema of db/); the text is "File of type T for IMEI I is being
 * stored by another station". Both back-ends pass it on unchanged, as every
 * result of the database or the server. */
#define VARNDB_FILE_BUSY 10
/* varndb_getFile: the file being opened was replaced or removed again each
 * time the database looked (it never waits for another station: until a
 * replacement or removal commits, a fetch gets the version committed
 * before); the text is "File of type T for IMEI I is being replaced or
 * removed by another station". */
#define VARNDB_FILE_CHANGING 11
/* The database's new-file and delete-file steps: the transaction already
 * stores or removes another file (one file per transaction; each
 * varndb_putFile and varndb_deleteFile ends its transaction, so only a
 * caller of the routines themselves meets it); the text begins "newFile:"
 * or "deleteFile:" and says "(one file per transaction)". */
#define VARNDB_FILE_ONE_PER_TRANSACTION 12
/* varndb_getFile: the session's transaction runs at REPEATABLE READ or
 * SERIALIZABLE (a server's or database's default, say), where a fetch
 * cannot be kept whole; the text is "openFile: a fetch needs a READ
 * COMMITTED transaction, not REPEATABLE READ" (or SERIALIZABLE). */
#define VARNDB_FILE_ISOLATION 13

/* ---- records ---- */

/* Test report: 240 bytes, 4-byte aligned, texts NUL-terminated. */
typedef struct Varn_DorlepData {
    char imei_nr[17];       /* IMEI, at most 16 characters */
    int32_t pruefstatus;    /* test status */
    char linie_staort[4];   /* line location */
    char linie_typ[2];      /* line type */
    int32_t linie_nr;       /* line number */
    char pruef_datum[20];   /* test date "YYYY-MM-DD HH24:MI:SS" */
    char sach_nr[26];       /* part number */
    char sw_rel[41];        /* software release */
    char comp_datum[20];    /* phone software date, as pruef_datum */
    char simcard_nr[21];    /* SIM card number */
    char flash_nr[21];      /* flash serial number text */
    int32_t iZpos;          /* position number */
    char pcMacId[21];       /* MAC id of the station */
    int32_t iStdMapVer;
    int32_t iProvider;
    int32_t iDeltaMapVer;
    int32_t iSimlock;
    int32_t iBitmap;
    int32_t iSound;
} Varn_DorlepData;

/* Additional phone data for the direct-SQL back-end: 385 bytes of texts. */
typedef struct t_varn_orgTovikAddData {
    char imei[17];
    char NOunlockCode[9];
    char SPunlockCode[9];
    char SIMunlockCode[9];
    char CPunlockCode[9];
    char NSunlockCode[9];
    char MPunlockCode[9];
    char BluetoothId[17];
    char FlashId[21];
    char SimcardId[21];
    char Var1[51];
    char Var2[51];
    char Var3[51];
    char Var4[51];
    char Var5[51];
} t_varn_orgTovikAddData;

/* ---- connection ---- */
/* A session that the database server refuses, or no server, gives
 * VARNDB_E_SESSION and "VaRndb.dll: db_connect returns <code>!", the code
 * being the connection library's: -1017 login refused (wrong password,
 * unknown login), -12154 unknown database, -12541 no server at the socket
 * or address, -12500 any other refusal (a connection limit, a full server,
 * a server starting up or shutting down). The server's own reason goes to
 * the library's trace, which writes to standard error: each of its lines
 * as "VaRndb.dll: db_connect refused (<code>): <reason>". The same holds
 * for the reconnects that operations make by themselves. */
VARNDB_API int varndb_Connect(const char* user, const char* password, const char* database, char* errText);
/* Direct SQL: the connection library's result; remote objects: 0. */
VARNDB_API int varndb_Disconnect(void);
/* Direct SQL: with `on` set, operations connect when needed and disconnect
 * after their statements; remote objects: no effect. */
VARNDB_API void varndb_AutoDisconnect(char on);
/* Direct SQL only: reconnects after a connection-type Oracle error; 1 when
 * connected again, 0 when not (or when the error is of another kind). */
VARNDB_API int varndb_retryConnect(int oracleError);

/* ---- data operations ---- */
/* The coder named by `coder` gets the inSize bytes of `in`; its answer
 * comes back in `out`. *outSize goes in as the room in `out` and comes back,
 * on 0, as the answer's length (`out` then holds the answer). The blocks of
 * the back-ends, input / answer in bytes: direct SQL GetData 800 / 2000,
 * GetApxData 400 / 10000; remote objects GetData 400 / 1000, GetApxData
 * 400 / 10000.
 *   - Direct SQL: inSize beyond its block, and inSize or *outSize below 0 or
 *     above VARNDB_DATA_SIZE_MAX, give VARNDB_E_REGISTER_SQL; a coder longer
 *     than 254 characters VARNDB_E_REGISTER; an answer longer than the room
 *     or the block VARNDB_E_RESULT_SIZE.
 *   - Remote objects: inSize below 0 or beyond its block, and an answer
 *     longer than the room or the block, give VARNDB_E_LOCAL.
 * Refused, nothing is written into `out` or *outSize. A non-zero result of
 * the coder passes through with its text (the remote-object back-end then
 * still hands over an answer that fits). */
VARNDB_API int varndb_GetData(const char* coder, const unsigned char* in, int inSize, unsigned char* out,
                              int* outSize, char* errText);
VARNDB_API int varndb_GetApxData(const char* coder, const unsigned char* in, int inSize, unsigned char* out,
                                 int* outSize, char* errText);
VARNDB_API void varndb_GetDllVersion(char* buf, int len);
VARNDB_API int varndb_WriteReport(const Varn_DorlepData* rec, char* errText);
/* Both back-ends: 0 with *code -1 when the database holds no code for the
 * IMEI; any other result is a failure of the look-up. */
VARNDB_API int varndb_getServiceCode(const char* imei, int* code, char* errText);
/* Direct SQL only. `code` needs VARNDB_SERVICE_CODE_TEXT_SIZE bytes: the
 * database keeps the code as a text of up to 100 characters, which is
 * copied whole with its NUL (a six-digit buffer is not enough). It is set
 * to the empty text once the statement ran, also when it failed; a text
 * starting with '-' (no code for the IMEI) gives -1 and
 * "Error <text> in call to mero.zi_service!". */
VARNDB_API int varndb_getCharServiceCode(const char* imei, char* code, char* errText);
VARNDB_API int varndb_getServiceCodeEx(const char* value, unsigned char out[33], char* errText); /* remote only */
VARNDB_API int varndb_getSADBlock(const char* value, const unsigned char* flashSerialNumber, char flag,
                                  unsigned char out[50], char* errText); /* remote only */
/* The boot PIN of an IMEI and a new flash serial number, as bytes without a
 * terminator. *len goes in as the room in buf, at most
 * VARNDB_PHONE_DATA_SIZE_MAX (more gives VARNDB_E_LOCAL before anything is
 * asked), and comes back, on 0, as the bytes written. A longer answer gives
 * VARNDB_E_LOCAL with buf and *len unchanged. A non-zero result of the
 * database or the server passes through with its text (an answer that fits
 * is then still handed over). */
VARNDB_API int varndb_getImeiInfo(const char* imei, unsigned char* buf, int* len, char* errText);
VARNDB_API int varndb_getFlashSerialNumber(unsigned char* buf, int* len, char* errText);
VARNDB_API void varndb_init_t_varn_orgTovikAddData(t_varn_orgTovikAddData* rec);          /* direct SQL only */
VARNDB_API int varndb_putOrgTovikAddData(const t_varn_orgTovikAddData* rec, char* errText); /* direct SQL only */
VARNDB_API int varndb_fbg_setimei(const char* laserId, const char* fbgId, const char* imei);
VARNDB_API int varndb_fbg_setstatusNresult(const char* laserId, const char* fbgId, const char* result);

/* ---- files ----
 * A local file is the directory, a '/' and the file name; no '/' is put
 * between them when the directory is empty or already ends with '/' or '\'.
 * Both back-ends refuse a file name (the caller's for putFile, the stored
 * one for getFile) with VARNDB_E_LOCAL, before anything else is done with
 * it, when it is empty ("File name is empty!"), is "." or ".." or holds '/'
 * or '\' ("File name holds a path!"), has more than 129 characters
 * ("File name is too long [>129]!"), or begins with ".varndb-fetch.", the
 * names of a fetch's own temporary files ("File name is kept for temporary
 * files [.varndb-fetch.*]!"). Texts quote a path cut to 128 characters in
 * the direct-SQL back-end, whole in the remote-object one. A failure at the
 * local disk (a missing directory or file, a refused right, a full disk)
 * keeps its text and is traced with the system's reason for it, one line
 * "VaRndb.dll: <text> (<reason>)" on the library's trace (standard error),
 * e.g. "VaRndb.dll: Can't open file <in/x.bin>! (No such file or
 * directory)". */

/* putFile stores a plain file (also one reached through a symlink). A
 * device, a pipe, a folder or anything else that is not a plain file is
 * refused at once, before any work in the database or on the server:
 * VARNDB_E_LOCAL and "Can't read file <path>: not a plain file!". The
 * remote-object back-end moves a file in one message and refuses one of
 * more than 267386880 bytes (255 MiB) with VARNDB_E_FILE_TOO_LARGE, also
 * one that grows past that while it is read (corvane.h). */
VARNDB_API int varndb_putFile(const char* imei, const char* fileType, const char* directory, const char* fileName,
                              char* errText);
/* getFile puts the fetched file under the directory and the stored name:
 *   - The name is opened once, never following a symlink and never waiting.
 *     A device, a pipe with a reader or anything else that is not a plain
 *     file is written in place (a reader that goes away fails the write;
 *     the process gets no SIGPIPE). A pipe without a reader fails at once:
 *     "Can't open file <path> for writing: nothing reads it!".
 *   - A plain file, a symlink or no file under the name: the fetched file is
 *     written into a temporary file of the directory, flushed to the disk
 *     and closed (an error of either fails the fetch), and renamed over the
 *     name only once it arrived whole; the directory is flushed after the
 *     rename, so that a power loss keeps either the earlier copy or the new
 *     file. A symlink is replaced itself; what it points to is never
 *     written.
 *   - Of an earlier plain copy the new file keeps the permission bits (read,
 *     write, execute of owner, group and others) and nothing else: not the
 *     owner and group (the fetching user's), not set-id or sticky bits,
 *     access lists, extended attributes or times; other hard links to the
 *     copy keep the earlier content.
 *   - An earlier copy the station may not write is not replaced: "Can't open
 *     file <path> for writing!".
 *   - A directory whose rights refuse the station a new file: an earlier
 *     plain copy that the station may write is written over in place once
 *     the whole file has been gathered in an unnamed file of $TMPDIR (/tmp
 *     when unset); the copy keeps its inode, so its owner, mode and links
 *     too. This is the one way without a rename, taken only where no other
 *     can replace the copy. Before the copy is touched, room for the whole
 *     file is taken where the file system can take it ahead (a full disk
 *     then fails the fetch), and every signal the calling thread can hold
 *     off waits until the copy is whole and flushed to the disk; a SIGKILL,
 *     a power loss or a write error in spite of that can still leave it
 *     part-written. Without such a copy:
 *     "Can't open file <path> for writing!".
 *   - A directory that takes no temporary file for another reason (a full
 *     disk, say), or no room for the gathering file: "Can't open file <path>
 *     for writing: its folder takes no temporary file!", the copy as it was.
 *   - A fetch that fails answers its error code (a local write: "Can't write
 *     file <path>!") and leaves an earlier copy as it was, and nothing beside
 *     it; so does a fetch whose process is killed. Its unnamed temporary
 *     file goes with the process; where the file system has no unnamed
 *     files, the named one (".varndb-fetch.<process>.<n>", locked while its
 *     fetch runs) is removed by the next fetch into that directory. Two
 *     exceptions: the gathered way above while it writes over the copy, and
 *     a failed flush of the directory after the rename, which answers
 *     "Can't write file <path>!" with the new file, whole, already in place.
 *   - The temporary file's name does not lengthen the path: a directory whose
 *     path is near the longest a path may be is served as any other. */
VARNDB_API int varndb_getFile(const char* imei, const char* fileType, const char* directory, char* errText);
VARNDB_API int varndb_deleteFile(const char* imei, const char* fileType, char* errText);

#ifdef __cplusplus
} /* extern "C" */
#define VARNDB_LAYOUT(c) static_assert(c, #c)
#else
#define VARNDB_LAYOUT(c) _Static_assert(c, #c)
#endif

/* The record layouts are part of the interface. */
VARNDB_LAYOUT(sizeof(Varn_DorlepData) == 240);
VARNDB_LAYOUT(sizeof(Varn_DorlepData) % 4 == 0);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, imei_nr) == 0);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, pruefstatus) == 20);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, linie_staort) == 24);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, linie_typ) == 28);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, linie_nr) == 32);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, pruef_datum) == 36);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, sach_nr) == 56);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, sw_rel) == 82);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, comp_datum) == 123);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, simcard_nr) == 143);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, flash_nr) == 164);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, iZpos) == 188);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, pcMacId) == 192);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, iStdMapVer) == 216);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, iProvider) == 220);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, iDeltaMapVer) == 224);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, iSimlock) == 228);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, iBitmap) == 232);
VARNDB_LAYOUT(offsetof(Varn_DorlepData, iSound) == 236);

VARNDB_LAYOUT(sizeof(t_varn_orgTovikAddData) == 385);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, NOunlockCode) == 17);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, SPunlockCode) == 26);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, SIMunlockCode) == 35);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, CPunlockCode) == 44);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, NSunlockCode) == 53);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, MPunlockCode) == 62);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, BluetoothId) == 71);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, FlashId) == 88);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, SimcardId) == 109);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, Var1) == 130);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, Var2) == 181);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, Var3) == 232);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, Var4) == 283);
VARNDB_LAYOUT(offsetof(t_varn_orgTovikAddData, Var5) == 334);

#endif /* VARNDB_H */
