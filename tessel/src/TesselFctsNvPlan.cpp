// The NV plan runner and the frame of the NV item operations.
#include "TesselFctsNv.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace nv {

namespace {

// Turns each NV operation into a plan, a list of Steps that each write an item's bytes or read an
// item, and runs that plan on one session. A read either checks the item against expected bytes or
// hands it to a sink. The Step builders only fill in a Step; runStep performs one Step and
// Call::run walks a plan. exportFrame wraps every exported operation: it resolves the session's
// instrument record, checks the caller's pointers, traces the call, runs the body with any
// exception turned into a library error, and traces the result.
constexpr const char* kFamily = "TesselFctsNv";

// One step on the session; true when it succeeded with NV status 0 (and,
// for a read-back, the item held the expected bytes).
bool runStep(int iSession, const Step& step) {
    // Any length outside 0..kMaxItemLength fails before the phone is reached; this also keeps
    // reads inside the local buffer below.
    if (step.iLength < 0 || step.iLength > kMaxItemLength) return false;
    // Starts non-zero: a call that fails without setting it is no success.
    unsigned short usNvStatus = 0xFFFF;
    if (step.eOp == Step::Write) {
        // The byte count must match iLength exactly, so a Step with a mismatched length fails
        // instead of sending partial data.
        if (static_cast<int>(step.vBytes.size()) != step.iLength) return false;
        return _Tessel_DiagNvWriteF(iSession, step.usItem, step.vBytes.data(), step.iLength, &usNvStatus, kFamily,
                                    __LINE__) == 0 &&
               usNvStatus == 0;
    }
    // Zeroed so that the sink sees zeros past the iLength bytes the read is asked for.
    unsigned char aucData[kMaxItemLength] = {};
    if (_Tessel_DiagNvReadF(iSession, step.usItem, aucData, step.iLength, &usNvStatus, kFamily, __LINE__) != 0 ||
        usNvStatus != 0)
        return false;
    // Non-empty vBytes marks a read-back: its length must match and every byte must equal the
    // item's, or the step fails and no sink runs.
    if (!step.vBytes.empty() &&
        (static_cast<int>(step.vBytes.size()) != step.iLength ||
         std::memcmp(step.vBytes.data(), aucData, step.vBytes.size()) != 0))
        return false;
    if (step.fnSink) step.fnSink(aucData);
    return true;
}

} // namespace

Step write(unsigned short usItem, std::vector<unsigned char> vBytes) {
    const int iLength = static_cast<int>(vBytes.size());
    return {Step::Write, usItem, iLength, std::move(vBytes), {}};
}
Step writeBytes(unsigned short usItem, const unsigned char* pBytes, int iLength) {
    return write(usItem, std::vector<unsigned char>(pBytes, pBytes + iLength));
}
Step writeI16(unsigned short usItem, short sValue) {
    const auto usValue = static_cast<unsigned short>(sValue);
    // Little-endian: -2 is 0xFFFE and is sent as {0xFE, 0xFF}.
    return write(usItem, {static_cast<unsigned char>(usValue & 0xFF), static_cast<unsigned char>(usValue >> 8)});
}
Step writeU8(unsigned short usItem, unsigned char ucValue) { return write(usItem, {ucValue}); }
Step read(unsigned short usItem, int iLength, std::function<void(const unsigned char*)> fnSink) {
    return {Step::Read, usItem, iLength, {}, std::move(fnSink)};
}
Step readInto(unsigned short usItem, int iLength, unsigned char* pDest) {
    // pDest is captured as a pointer, so it must hold iLength bytes and stay valid until the plan
    // has run.
    return read(usItem, iLength, [=](const unsigned char* p) { std::memcpy(pDest, p, static_cast<std::size_t>(iLength)); });
}
Step readI16(unsigned short usItem, short* psDest) {
    // Reverses writeI16: the bytes {0xFE, 0xFF} give 0xFFFE, stored as -2.
    return read(usItem, 2, [=](const unsigned char* p) { *psDest = static_cast<short>(p[0] | p[1] << 8); });
}
Step readBack(unsigned short usItem, std::vector<unsigned char> vExpected) {
    const int iLength = static_cast<int>(vExpected.size());
    return {Step::Read, usItem, iLength, std::move(vExpected), {}};
}

void addTable(std::vector<Step>& plan, unsigned short usItem, const unsigned char* pTable, int iLength) {
    // A null table adds no step, so callers can leave optional tables out.
    if (pTable) plan.push_back(writeBytes(usItem, pTable, iLength));
}

int Call::run(const std::vector<Step>& plan, OnFailure eOnFailure) const {
    int iStatus = 0;
    for (const Step& step : plan) {
        // A failing step marks the whole plan as failed. With GoOn the later steps still run; with
        // Stop the rest are skipped. An empty plan returns 0.
        if (runStep(iSession, step)) continue;
        iStatus = TESSEL_ERROR_LIBRARY;
        if (eOnFailure == OnFailure::Stop) break;
    }
    return iStatus;
}

int exportFrame(int iSession, const char* cName, const char* cFile, int iLine, bool bPointersOk,
                const std::string& cArgs, const Body& body, const Text& fnResult,
                const std::function<void()>& fnPrepare) {
    Call call{iSession, {}, cName};
    call.rec.iSession = iSession;
    // A failed lookup returns its own status before the pointer check and before any trace.
    if (int st = GetInstrIDFromSession_m(&call.rec)) return st;
    // Null pointers are rejected before fnPrepare, so the prepare and result lambdas may
    // dereference the caller's outputs.
    if (!bPointersOk) return TESSEL_ERROR_PARAMETER2;
    if (fnPrepare) fnPrepare();
    Mob_TraceCall(iSession, cFile, iLine, "%s( Handle=%d%s%s ) Sess=%d", cName, call.rec.hHandle,
                  cArgs.empty() ? "" : ", ", cArgs.c_str(), iSession);
    int iStatus = TESSEL_ERROR_LIBRARY;
    // A handle of -1 skips the body and leaves the library error.
    if (call.rec.hHandle != -1) {
        try {
            iStatus = body(call);
        } catch (...) {
            iStatus = TESSEL_ERROR_LIBRARY;
        }
    }
    if (Mob_TraceOn_m()) {
        // fnResult is evaluated only when tracing is on, also after a failed body, so it prints
        // whatever the outputs hold at that point.
        const std::string cResult = fnResult ? fnResult() : std::string();
        Mob_TraceResult(iSession, iStatus, "%s( %s%s) = %#x", cName, cResult.c_str(), cResult.empty() ? "" : " ",
                        static_cast<unsigned>(iStatus));
    }
    return iStatus;
}

} // namespace nv
