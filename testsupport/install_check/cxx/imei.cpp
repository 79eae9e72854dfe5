// A line's test program in C++: the IMEI given as its argument written into
// the simulated phone of COM4 and read back, each step checked.
#include "tessel.h"

#include <cstdio>
#include <string>

namespace {

// Throws the library's text of a failed status.
void check(int iSession, int iStatus, const char* cWhat) {
    if (iStatus == 0) return;
    char cText[TESSEL_ERROR_TEXT_MAX] = "";
    _Tessel_errorMessage(iSession, iStatus, cText);
    throw std::string(cWhat) + ": " + cText;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string imei = argc > 1 ? argv[1] : "354066100000009";
    TracerSession trace = 0;
    if (tracer_init("", &trace) != TRACER_OK) return 1;
    int iSession = 0;
    try {
        check(0, _Tessel_init("ASRL4::INSTR::LIB:qc", trace, &iSession, __FILE__, __LINE__), "init");
        check(iSession, _Tessel_ConnectServer(iSession, __FILE__, __LINE__), "connect");
        check(iSession, _Tessel_NvWriteImei(iSession, imei.c_str(), __FILE__, __LINE__), "write");
        char cRead[TESSEL_IMEI_TEXT_MAX] = "";
        check(iSession, _Tessel_NvReadImei(iSession, cRead, __FILE__, __LINE__), "read");
        std::printf("IMEI %.15s\n", cRead);
        _Tessel_DisonnectServer(iSession, __FILE__, __LINE__);
        _Tessel_close(iSession, __FILE__, __LINE__);
        return imei == cRead ? 0 : 1;
    } catch (const std::string& failure) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
}
