// The service programming code: read it from the phone or the database,
// write or reset it, open the phone with it and lock the phone again.
#include "NorbeckPhone.h"

#include "pellin.h"
#include "tessel.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Length of every code that is checked, sent or stored, and the number of bytes read from and
// written to the phone's item below.
constexpr int kLenSpc = TESSEL_SPC_LENGTH;
// The phone's NV item that norbeck_ReadSpc and norbeck_WriteSpc use to hold the code.
constexpr int kNvSecCode = 85;
constexpr const char* kDefaultSpc = "716843";
constexpr const char* kRelockSpc = "293746";  // a wrong code: the phone locks again
constexpr int kPingTimeOutSec = 30;

// Only six decimal digits are written or sent from the caller, the
// database or the default: a shorter text, "-1" or letters would leave the
// phone with a code nobody knows.
int checkSpcDigits(const char* cSPC, char* cErrMsg) {
    // A null pointer is treated as the empty text, so it fails the length check and is never
    // passed to strlen.
    const char* code = cSPC ? cSPC : "";
    const std::size_t n = std::strlen(code);
    // Length and characters are both checked: "71684" fails on length, "71684a" fails on its last
    // character, and "-1" fails on both.
    if (n != kLenSpc || !std::all_of(code, code + n, [](char c) { return c >= '0' && c <= '9'; }))
        return norbeck_Fail(cErrMsg, "cSPC [%s] is not %d decimal digits", norbeck_Printable(code).c_str(), kLenSpc);
    return 0;
}

// A database code is used by its first six characters.
std::string firstSix(const char* code) { return std::string(code).substr(0, kLenSpc); }

// The wrapper's answer: 0 with the code, PELLIN_NO_SERVICE_CODE when the
// database holds none, anything else when the look-up failed.
int readDatabaseCode(const char* cImei, std::string& code, char* cErrMsg) {
    char cSPCFromMero[PELLIN_SERVICE_CODE_SIZE] = "";
    // The wrapper's return value goes up unchanged, so the caller can tell PELLIN_NO_SERVICE_CODE
    // apart from other failures. On failure, code is left as it was.
    if (int r = pellin_GetServiceCode(cImei, cSPCFromMero, cErrMsg)) return r;
    // substr keeps a shorter text whole and cuts a longer one: "4829107" becomes "482910".
    code = firstSix(cSPCFromMero);
    return 0;
}

} // namespace

// Hands the wrapper's text to cSPC as it comes. It gets neither the cut to six characters nor the
// digit check used elsewhere, and nothing is sent to the phone.
int norbeck_ReadSpcP(const char* cImei, char* cSPC, char* cErrMsg) {
    return norbeck_Guard(cErrMsg, [&] {
        norbeck_Trace("norbeck_ReadSpcP(%s)...", cImei ? cImei : "");
        if (pellin_GetServiceCode(cImei, cSPC, cErrMsg) != 0) return norbeck_Failed(cErrMsg);
        norbeck_Trace("cSPCFromMero: %s", norbeck_Printable(cSPC).c_str());
        return 0;
    });
}

int norbeck_ReadSpc(int sesMobile, char* cSPC, char* cErrMsg) {
    return norbeck_Guard(cErrMsg, [&] {
        norbeck_Trace("norbeck_ReadSpc(%d)...", sesMobile);
        if (!cSPC) return norbeck_Fail(cErrMsg, "cSPC NULL");
        // The code is read only while the phone is open.
        if (norbeck_CheckLockStateOpen(sesMobile, cErrMsg)) return -1;
        // Raw bytes of the NV item. They are copied out unchecked, so bytes that are not digits
        // reach the caller as they are.
        unsigned char ucCode[kLenSpc] = {};
        unsigned short usiStatus = 0;
        if (int iStatus = _Tessel_DiagNvReadF(sesMobile, kNvSecCode, ucCode, kLenSpc, &usiStatus, NORBECK_POS))
            return norbeck_PhoneFailure(sesMobile, iStatus, cErrMsg);
        // The call can return 0 while the phone reports a nonzero item status, and that also
        // counts as a failure.
        if (usiStatus != 0) return norbeck_Fail(cErrMsg, "usiStatus != 0 [%d]", usiStatus);
        std::memcpy(cSPC, ucCode, kLenSpc);
        // cSPC must hold kLenSpc + 1 characters, because the terminator goes at index kLenSpc.
        cSPC[kLenSpc] = '\0';
        norbeck_Trace("cSPCFromMobile: %s", norbeck_Printable(cSPC).c_str());
        return 0;
    });
}

int norbeck_WriteSpc(int sesMobile, const char* cSPC, char* cErrMsg) {
    return norbeck_Guard(cErrMsg, [&] {
        norbeck_Trace("norbeck_WriteSpc(%d)...", sesMobile);
        // The digit check comes first, so a bad code fails before the phone is touched.
        if (checkSpcDigits(cSPC, cErrMsg)) return -1;
        if (norbeck_CheckLockStateOpen(sesMobile, cErrMsg)) return -1;
        unsigned short usiStatus = 0;
        if (int iStatus = _Tessel_DiagNvWriteF(sesMobile, kNvSecCode, reinterpret_cast<const unsigned char*>(cSPC),
                                               kLenSpc, &usiStatus, NORBECK_POS))
            return norbeck_PhoneFailure(sesMobile, iStatus, cErrMsg);
        if (usiStatus != 0) return norbeck_Fail(cErrMsg, "usiStatus != 0 [%d]", usiStatus);
        char cSPCFromMobile[kLenSpc + 1] = "";
        // The item is read back through norbeck_ReadSpc, which checks the lock state again. Its
        // first kLenSpc characters must equal the written code to prove the write took.
        if (norbeck_ReadSpc(sesMobile, cSPCFromMobile, cErrMsg)) return -1;
        if (std::strncmp(cSPC, cSPCFromMobile, kLenSpc) != 0)
            return norbeck_Fail(cErrMsg, "SPC not matching: cSPCLocal [%s] != cSPCFromMobile [%s]",
                                norbeck_Printable(cSPC).c_str(), norbeck_Printable(cSPCFromMobile).c_str());
        return 0;
    });
}

int norbeck_WriteSpcP(int sesMobile, char* cErrMsg) {
    return norbeck_Guard(cErrMsg, [&] {
        norbeck_Trace("norbeck_WriteSpcP(%d)...", sesMobile);
        if (norbeck_CheckLockStateOpen(sesMobile, cErrMsg)) return -1;
        char cImei[TESSEL_IMEI_TEXT_MAX] = "";
        // The IMEI comes from the phone and is validated before the database is asked, so the
        // look-up uses a checked key.
        if (norbeck_ReadImei(sesMobile, cImei, cErrMsg)) return -1;
        if (norbeck_CheckForValidImei(cImei, cErrMsg)) return -1;
        std::string code;
        if (readDatabaseCode(cImei, code, cErrMsg)) return norbeck_Failed(cErrMsg);
        // The database code goes through norbeck_WriteSpc, so the digit check and the read-back
        // apply to it just as they do to a caller's code.
        return norbeck_WriteSpc(sesMobile, code.c_str(), cErrMsg);
    });
}

int norbeck_ResetSpc(int sesMobile, char* cErrMsg) {
    return norbeck_Guard(cErrMsg, [&] {
        norbeck_Trace("norbeck_ResetSpc(%d)...", sesMobile);
        if (norbeck_CheckLockStateOpen(sesMobile, cErrMsg)) return -1;
        // The default code is written with the same digit check and read-back as any other code.
        return norbeck_WriteSpc(sesMobile, kDefaultSpc, cErrMsg);
    });
}

namespace {

// Sends a code and reads the lock state. bCheckDigits: the code must be six
// decimal digits; off only for the code the open phone itself holds.
int openSpc(int sesMobile, const char* cSPC, bool bCheckDigits, int* piIsOpen, char* cErrMsg) {
    norbeck_Trace("norbeck_OpenSpc(%d)...", sesMobile);
    // piIsOpen is set to 0 before any other step. Every later failure leaves it at 0, and only the
    // full path sets it to 1.
    if (!piIsOpen) return norbeck_Fail(cErrMsg, "piIsOpen NULL");
    *piIsOpen = 0;
    if (bCheckDigits && checkSpcDigits(cSPC, cErrMsg)) return -1;
    unsigned char iSPC_Result = 0;
    if (int iStatus = _Tessel_DiagSpcF(sesMobile, cSPC, &iSPC_Result, NORBECK_POS))
        return norbeck_PhoneFailure(sesMobile, iStatus, cErrMsg);
    // A result of 0 means the phone rejected the code.
    if (iSPC_Result == 0) return norbeck_Fail(cErrMsg, "iSPC_Result == 0 [%d]", iSPC_Result);
    short bLockState = 0;
    unsigned char ucCyclesLeft = 0;
    // Acceptance alone is not taken as success. The lock state is read and must be 0, the state
    // that norbeck_CloseSpc treats as open.
    if (norbeck_ReadLockState(sesMobile, &bLockState, &ucCyclesLeft, cErrMsg)) return -1;
    if (bLockState != 0) return norbeck_Fail(cErrMsg, "bLockState != 0 [%d]", bLockState);
    *piIsOpen = 1;
    norbeck_Trace("*piIsOpen    = %d", *piIsOpen);
    norbeck_Trace("ucCyclesLeft = %d", ucCyclesLeft);
    return 0;
}

} // namespace

int norbeck_OpenSpc(int sesMobile, const char* cSPC, int* piIsOpen, char* cErrMsg) {
    return norbeck_Guard(cErrMsg, [&] { return openSpc(sesMobile, cSPC, true, piIsOpen, cErrMsg); });
}

int norbeck_OpenSpcP(int sesMobile, int* piIsOpen, char* cErrMsg) {
    return norbeck_Guard(cErrMsg, [&] {
        norbeck_Trace("norbeck_OpenSpcP(%d)...", sesMobile);
        if (!piIsOpen) return norbeck_Fail(cErrMsg, "piIsOpen NULL");
        *piIsOpen = 0;
        short bLockState = 0;
        unsigned char ucCyclesLeft = 0;
        if (norbeck_ReadLockState(sesMobile, &bLockState, &ucCyclesLeft, cErrMsg)) return -1;
        // If the phone is already open, its stored code is sent back without the digit check, so
        // even a stored code that is not six digits passes.
        if (bLockState == 0) {
            char cSPCFromMobile[kLenSpc + 1] = "";
            if (norbeck_ReadSpc(sesMobile, cSPCFromMobile, cErrMsg)) return -1;
            // The phone's own code goes back as it is: it changes nothing in the phone.
            return openSpc(sesMobile, cSPCFromMobile, false, piIsOpen, cErrMsg);
        }
        char cImei[TESSEL_IMEI_TEXT_MAX] = "";
        // A failed IMEI read is not an error here. The default code is tried instead, through
        // norbeck_OpenSpc with its digit check.
        if (_Tessel_NvReadImei(sesMobile, cImei, NORBECK_POS) != 0) {
            norbeck_Trace("ReadImei fails -> perhaps Imei not yet written [Fbg,KT fail before WImei]");
            norbeck_Trace("try: OpenSpc with Default");
            return norbeck_OpenSpc(sesMobile, kDefaultSpc, piIsOpen, cErrMsg);
        }
        if (norbeck_CheckForValidImei(cImei, cErrMsg)) return -1;
        // The look-up writes into its own buffer, so its text can be traced whole and then
        // prefixed, rather than landing directly in cErrMsg.
        char cErrMsgFromMero[NORBECK_ERRTEXT_SIZE] = "";
        std::string code;
        const int iMeroResult = readDatabaseCode(cImei, code, cErrMsgFromMero);
        const int iServiceCodeFromMeroAvailable = iMeroResult == 0 ? 1 : 0;
        norbeck_Trace("iServiceCodeFromMeroAvailable: %d", iServiceCodeFromMeroAvailable);
        // Only a database that answered "no code" gets the default tried: a
        // look-up that failed sends nothing, so an outage costs no unlock try.
        if (iMeroResult == PELLIN_NO_SERVICE_CODE) return norbeck_OpenSpc(sesMobile, kDefaultSpc, piIsOpen, cErrMsg);
        if (iMeroResult != 0) {
            norbeck_Trace("cErrMsgFromMero: %s", cErrMsgFromMero);
            return norbeck_Fail(cErrMsg, NORBECK_SPC_NOT_READ_FROM_DB "%s", cErrMsgFromMero);
        }
        // The first attempt's text is never shown.
        char cLocalErrMsg[NORBECK_ERRTEXT_SIZE] = "";
        // Success needs both a zero return and *piIsOpen equal to 1. Any other outcome falls
        // through to the default code, once the phone answers pings again.
        if (norbeck_OpenSpc(sesMobile, code.c_str(), piIsOpen, cLocalErrMsg) == 0 && *piIsOpen == 1) return 0;
        int iPingOk = 0;
        // The outcome is read from iPingOk alone, and the wait lasts at most kPingTimeOutSec
        // seconds.
        norbeck_WaitUntilPingOk(sesMobile, &iPingOk, kPingTimeOutSec, cErrMsg);
        if (!iPingOk) return norbeck_Fail(cErrMsg, "timeout for PingOk reached [%d]", kPingTimeOutSec);
        return norbeck_OpenSpc(sesMobile, kDefaultSpc, piIsOpen, cErrMsg);
    });
}

int norbeck_CloseSpc(int sesMobile, char* cErrMsg) {
    return norbeck_Guard(cErrMsg, [&] {
        norbeck_Trace("norbeck_CloseSpc(%d)...", sesMobile);
        short bLockState = 0;
        unsigned char ucCyclesLeft = 0;
        if (norbeck_ReadLockState(sesMobile, &bLockState, &ucCyclesLeft, cErrMsg)) return -1;
        // A nonzero lock state means the phone is locked. The call returns 0 without sending
        // anything, so a second close also returns 0.
        if (bLockState != 0) {
            norbeck_Trace("bLockState != 0 [%d] -> already closed, nothing to do just return", bLockState);
            return 0;
        }
        unsigned char iSPC_Result = 0;
        if (int iStatus = _Tessel_DiagSpcF(sesMobile, kRelockSpc, &iSPC_Result, NORBECK_POS))
            return norbeck_PhoneFailure(sesMobile, iStatus, cErrMsg);
        // The relock code must be rejected. A nonzero result means the phone accepted it and
        // stayed open.
        if (iSPC_Result != 0) return norbeck_Fail(cErrMsg, "iSPC_Result != 0 [%d]", iSPC_Result);
        int iPingOk = 0;
        // After the relock, the phone must answer pings within kPingTimeOutSec seconds. If it does
        // not, the call fails even though the phone is locked.
        norbeck_WaitUntilPingOk(sesMobile, &iPingOk, kPingTimeOutSec, cErrMsg);
        if (!iPingOk) return norbeck_Fail(cErrMsg, "timeout for PingOk reached [%d]", kPingTimeOutSec);
        return 0;
    });
}
