/* A line's test program in C, built against an installed tree with
 * pkg-config alone:
 *
 *   cc imei.c $(pkg-config --cflags --libs tessel) -o imei
 *
 * It opens a session on the simulated phone of COM3, writes the IMEI given
 * as its argument, reads it back and prints it. */
#include <stdio.h>
#include <string.h>

#include "tessel.h"

int main(int argc, char* argv[]) {
    const char* imei = argc > 1 ? argv[1] : "490154203237518";
    TracerSession trace = 0;
    int session = 0;
    char back[TESSEL_IMEI_TEXT_MAX] = "";
    char text[TESSEL_ERROR_TEXT_MAX] = "";
    int status = tracer_init("", &trace);
    if (status != TRACER_OK) {
        fprintf(stderr, "tracer_init: %d\n", status);
        return 1;
    }
    status = _Tessel_init("ASRL3::INSTR::LIB:qc", trace, &session, __FILE__, __LINE__);
    if (status == 0) status = _Tessel_ConnectServer(session, __FILE__, __LINE__);
    if (status == 0) status = _Tessel_NvWriteImei(session, imei, __FILE__, __LINE__);
    if (status == 0) status = _Tessel_NvReadImei(session, back, __FILE__, __LINE__);
    if (status != 0) {
        _Tessel_errorMessage(session, status, text);
        fprintf(stderr, "failed: %#x %s\n", (unsigned)status, text);
        return 1;
    }
    printf("IMEI %.15s\n", back);
    _Tessel_DisonnectServer(session, __FILE__, __LINE__);
    _Tessel_close(session, __FILE__, __LINE__);
    tracer_close(trace);
    return strcmp(back, imei) == 0 ? 0 : 1;
}
