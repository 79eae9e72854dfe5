// Module state and the conventions of every operation.
#include "NorbeckModule.h"

#include "tessel.h"
#include "tracer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// One copy of the module state for the whole process; every operation reads its trace switch and
// trace session from here.
NorbeckModule gl_sNorbeck;
int gl_iTypeOfRootKey = 1;

namespace {

// Formats in two passes: a copy of the list measures the text, because vsnprintf uses up the list
// it is given, and the original list then fills a string of exactly that size (the write of n + 1
// lands its NUL in the string's own terminator). A format error (negative n) or an empty result
// both give an empty string.
std::string vformat(const char* fmt, va_list ap) {
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(s.data(), s.size() + 1, fmt, ap);
    return s;
}

// Cuts to 255 characters and a NUL, so a 300-character text keeps its first 255; a NULL buffer is
// left without text.
void putErrMsg(char* cErrMsg, const std::string& text) {
    if (!cErrMsg) return;
    std::size_t n = std::min(text.size(), std::size_t{NORBECK_ERRTEXT_SIZE - 1});
    std::memcpy(cErrMsg, text.data(), n);
    cErrMsg[n] = '\0';
}

} // namespace

// With tracing off, the arguments are not even formatted.
void norbeck_Trace(const char* fmt, ...) {
    if (!gl_sNorbeck.iTraceOn) return;
    va_list ap;
    va_start(ap, fmt);
    std::string line = vformat(fmt, ap);
    va_end(ap);
    tracer_write(gl_sNorbeck.sesTracer, line.c_str());
}

void norbeck_SetErrMsg(char* cErrMsg, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = vformat(fmt, ap);
    va_end(ap);
    putErrMsg(cErrMsg, text);
}

// Traces the text already in the buffer, whoever wrote it (driver, wrapper or line-data store); a
// NULL buffer traces an empty text.
int norbeck_Failed(const char* cErrMsg) {
    norbeck_Trace("cErrMsg: %s", cErrMsg ? cErrMsg : "");
    return -1;
}

int norbeck_Fail(char* cErrMsg, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = vformat(fmt, ap);
    va_end(ap);
    putErrMsg(cErrMsg, text);
    return norbeck_Failed(cErrMsg);
}

// With tracing on, the message shows twice in the trace: once alone, then after "cErrMsg: ".
int norbeck_FailTraced(char* cErrMsg, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = vformat(fmt, ap);
    va_end(ap);
    norbeck_Trace("%s", text.c_str());
    putErrMsg(cErrMsg, text);
    return norbeck_Failed(cErrMsg);
}

// Bytes 0x20 to 0x7E pass unchanged; any other byte, DEL (0x7F) included, becomes four characters,
// so 0x07 gives "\x07". A NULL text gives an empty string.
std::string norbeck_Printable(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
    }
    return out;
}

int norbeck_PhoneFailure(int sesMobile, int iStatus, char* cErrMsg) {
    char cStatusText[TESSEL_ERROR_TEXT_MAX] = "";
    _Tessel_errorMessage(sesMobile, iStatus, cStatusText);
    // The result reads "<status text>(Instr: sesMobile)", with nothing between the status text and
    // the bracket.
    return norbeck_Fail(cErrMsg, "%s(Instr: %s)", cStatusText, "sesMobile");
}
