// The trace writer, its printf-style forms, the byte-array form and the
// traced wait.
#include "TesselInternal.h"
#include "cvi_util.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The caps keep each formatted line well inside the 1024-byte buffer in Mob_TRACE: 450 text
// characters, 64 file characters and a prefix of a few dozen. writeLine then cuts the finished
// line to 512.
constexpr std::size_t kTextCut = 450;  // characters of the caller's text kept
constexpr std::size_t kFileCut = 64;   // characters of the file name kept
constexpr std::size_t kLineCut = 512;  // characters of a finished line written
constexpr int kErrorTextLevel = 4;     // level from which a failed result is followed by its text

// Copies at most `cut` characters of src (null counts as empty).
void copyCut(char* dst, std::size_t cut, const char* src) {
    // Because the size given to snprintf is cut + 1, at most `cut` characters and a terminator are
    // written. With cut 64, a 100-character file name keeps its first 64 characters, so dst must
    // hold cut + 1 bytes.
    std::snprintf(dst, cut + 1, "%s", src ? src : "");
}

// Truncates in place, so cLine must have at least kLineCut + 1 bytes. Every caller here passes
// Mob_TRACE's 1024-byte buffer.
void writeLine(char* cLine) {
    if (std::strlen(cLine) > kLineCut) cLine[kLineCut] = '\0';
    tracer_write(sesTracer_m, cLine);
}

// vsnprintf truncates the formatted text to 1023 characters, and Mob_TRACE then keeps only 450 of
// them. The text argument comes before the file in Mob_TRACE's parameter order.
void vTrace(int iSession, int iStatus, int iType, const char* cFile, int iLine, const char* cFormat,
            std::va_list args) {
    char cText[1024];
    std::vsnprintf(cText, sizeof cText, cFormat, args);
    Mob_TRACE(iSession, iStatus, iType, cText, cFile, iLine);
}

} // namespace

// The switch picks one prefix per type and builds one line, and writeLine emits it at the end. A
// failed result traced at a high enough level emits two lines.
void Mob_TRACE(int iSession, int iStatus, int iType, const char* cText, const char* cFile, int iLine) {
    char cTextCut[kTextCut + 1];
    char cFileCut[kFileCut + 1];
    copyCut(cTextCut, kTextCut, cText);
    copyCut(cFileCut, kFileCut, cFile);

    char cLine[1024];
    switch (iType) {
    case TRACE_CALL:
        std::snprintf(cLine, sizeof cLine, "(3C)    %s in File \"%s\" Line %d", cTextCut, cFileCut, iLine);
        break;
    case TRACE_INFO:
        if (iLine != 0)
            std::snprintf(cLine, sizeof cLine, "(3I)    %s in File \"%s\" Line %d", cTextCut, cFileCut, iLine);
        else
            std::snprintf(cLine, sizeof cLine, "(3I)    %s", cTextCut);
        break;
    case TRACE_RESULT:
        // Zero means success. The trailing space in the success and error forms is part of the
        // line, and callers compare whole lines.
        if (iStatus == 0) {
            std::snprintf(cLine, sizeof cLine, "(3A)    %s (SUCCESS) ", cTextCut);
            break;
        }
        std::snprintf(cLine, sizeof cLine, "(3A) E  %s (ERROR)   ", cTextCut);
        // With iTraceLev at 4 and a nonzero session, the "(3A) E" line is written first. cLine is
        // then reused for the session's error text, or for "Cannot read error message." if that
        // lookup returns nonzero. Session 0 or a lower level gives the single error line.
        if (iTraceLev >= kErrorTextLevel && iSession != 0) {
            writeLine(cLine);
            if (_Tessel_errorMessage(iSession, iStatus, cLine) != 0)
                std::snprintf(cLine, sizeof cLine, "Cannot read error message.");
        }
        break;
    case TRACE_PLAIN:
        std::snprintf(cLine, sizeof cLine, "(3I)    %s", cTextCut);
        break;
    // An unknown type still produces one line, which reports the bad type value.
    default:
        std::snprintf(cLine, sizeof cLine, "(3I)    Tracer error: Wrong trace type (%d).", iType);
        break;
    }
    writeLine(cLine);
}

// Output longer than 511 characters is cut, since vsnprintf fills at most the 512-byte buffer
// including its terminator.
std::string Tessel_Format_m(const char* cFormat, ...) {
    char cText[512];
    std::va_list args;
    va_start(args, cFormat);
    std::vsnprintf(cText, sizeof cText, cFormat, args);
    va_end(args);
    return cText;
}

// Unlike the three forms below, this one does not check Mob_TraceOn_m and always reaches
// Mob_TRACE.
void Mob_TraceF(int iSession, int iStatus, int iType, const char* cFile, int iLine, const char* cFormat, ...) {
    std::va_list args;
    va_start(args, cFormat);
    vTrace(iSession, iStatus, iType, cFile, iLine, cFormat, args);
    va_end(args);
}

void Mob_TraceCall(int iSession, const char* cFile, int iLine, const char* cFormat, ...) {
    if (!Mob_TraceOn_m()) return;
    std::va_list args;
    va_start(args, cFormat);
    vTrace(iSession, 0, TRACE_CALL, cFile, iLine, cFormat, args);
    va_end(args);
}

void Mob_TraceResult(int iSession, int iStatus, const char* cFormat, ...) {
    if (!Mob_TraceOn_m()) return;
    std::va_list args;
    va_start(args, cFormat);
    vTrace(iSession, iStatus, TRACE_RESULT, "", 0, cFormat, args);
    va_end(args);
}

void Mob_TraceInfo(int iSession, const char* cFile, int iLine, const char* cFormat, ...) {
    if (!Mob_TraceOn_m()) return;
    std::va_list args;
    va_start(args, cFormat);
    vTrace(iSession, 0, TRACE_INFO, cFile, iLine, cFormat, args);
    va_end(args);
}

// Writes ten bytes per line. With name "K" and 12 bytes, the first line is "K={ " followed by
// bytes 00 to 09, and the second is four spaces, bytes 0A 0B, then "}". The indent of name length
// plus 3 lines the bytes up under the first one. With exactly 10 bytes the last line is the indent
// plus "}". A null array or a count of 0 or less gives "K={ }". There is no Mob_TraceOn_m check.
void Mob_TraceByteArray(int iCount, const unsigned char* pucBytes, const char* cName) {
    const std::string name = cName ? cName : "";
    const std::string indent(3 + name.size(), ' ');
    std::string line = name + "={ ";
    for (int i = 0; pucBytes && i < iCount; ++i) {
        // "%02X " takes three characters plus the terminator, and an unsigned char never needs
        // more than two hex digits.
        char cValue[4];
        std::snprintf(cValue, sizeof cValue, "%02X ", pucBytes[i]);
        line += cValue;
        if ((i + 1) % 10 == 0) {
            Mob_TRACE(0, 0, TRACE_PLAIN, line.c_str(), "", 0);
            line = indent;
        }
    }
    line += "}";
    Mob_TRACE(0, 0, TRACE_PLAIN, line.c_str(), "", 0);
}

// Traces the wait as a call line, then converts milliseconds to the seconds Delay takes (1500
// becomes 1.5). The result is always 0.
int _Tessel_TraceDelay(int iMs, const char* cFile, int iLine) {
    Mob_TraceCall(0, cFile, iLine, "Tessel is waiting for %d ms.", iMs);
    Delay(iMs / 1000.0);
    return 0;
}
