// The extension-FTM and LTM command table and the commands built on it.
// Plain commands are one row and one call of the shared pattern; commands
// with rules of their own use the same exchange and result-line steps.
#include "FtmChannel.h"
#include "qmsl_build.h"

#include <cstring>
#include <string_view>

namespace kavor {

using namespace ftm;

namespace {

using S = StatusRule;
// Group value that marks the LTM rows below (kLtmFuelGauge, kIrdaTx, kIrdaRx, kLtmCameraId) in
// place of the default extension group.
constexpr std::uint16_t kLtm = 0x8001;

// clang-format off
// Each row names the fields it sets; the others keep FtmCommand's defaults
// (FtmChannel.h: a u16 status, the extension group, 3000 ms, the call line
// as result text, a tab as lead, the usual suffixes).
constexpr FtmCommand kGetHardwareVersion{.call = "KAVOR_FTM_GET_HARDWARE_VERSION()", .id = 10, .lengthField = 0,
                                         .replyField = 16};
// Rows are constexpr and never change at run time; commands whose sizes depend on the caller's
// data length (i2cAccess, mmcFileAccess) build a local FtmCommand for each call instead.
constexpr FtmCommand kGetNandFlashId{.call = "KAVOR_FTM_GET_NAND_FLASH_ID()", .id = 11, .lengthField = 2,
                                     .replyField = 14};
// The arguments a function passes after the exchange fill this call text in order; here irdaOnOff
// passes iTurnLED_On for the one %d, and each row's %-fields must match its function's values in
// count and order.
constexpr FtmCommand kIrdaOnOff{.call = "KAVOR_FTM_IRDA_ON_OFF(iTurnLED_On = %d)", .id = 12, .lengthField = 2,
                                .replyField = 12};
// lengthField 3 matches the request configureSwitch builds: the switch id widened to a u16 (2
// bytes) plus the state byte.
constexpr FtmCommand kConfigureSwitch{.call = "KAVOR_FTM_CONFIGURE_SWITCH(iSwitchID = %d, iSwitchState = %d)", .id = 14,
                                      .lengthField = 3, .replyField = 12};
// The result text adds the sum to the call text; mgetAdcVal formats it after the reply so the line
// shows the value read. lengthField 4 is the two u16 request fields.
constexpr FtmCommand kMgetAdcVal{.call = "KAVOR_FTM_MGET_ADC_VAL(iADC_Channel = %d, iReadCount = %d)", .id = 16,
                                 .lengthField = 4, .replyField = 16,
                                 .result = "KAVOR_FTM_MGET_ADC_VAL(iADC_Channel = %d, iReadCount = %d, iADC_Sum = %d)"};
// The call text has nine %d for the nine IMSI bytes; simReadImsi formats it before the exchange
// and again on success, while the field-free result text serves the failure lines.
constexpr FtmCommand kSimReadImsi{.call = "KAVOR_FTM_SIM_READ_IMSI(iIMSI_number[9] = {%d, %d, %d, %d, %d, %d, %d, %d, %d })",
                                  .id = 17, .lengthField = 0, .replyField = 21, .result = "KAVOR_FTM_SIM_READ_IMSI()",
                                  .error = " - SendSync() fail (error code = %d)"};
constexpr FtmCommand kGetFmRadioId{.call = "KAVOR_FTM_GET_FM_RADIO_ID()", .id = 22, .lengthField = 0, .replyField = 14};
// lengthField 128 is the fixed name field imageCommand sends; %.*s takes the NameField length
// first, so a name that fills all 128 bytes with no NUL still prints only those bytes.
constexpr FtmCommand kDisplayImage{.call = "KAVOR_FTM_DISPLAY_IMAGE(sFileName = %.*s)", .id = 23, .lengthField = 128,
                                   .replyField = 12, .result = "KAVOR_FTM_DISPLAY_IMAGE()"};
// Same layout as kDisplayImage under another id; both go through imageCommand.
constexpr FtmCommand kDisplayImage24{.call = "KAVOR_FTM_DISPLAY_IMAGE_24BIT(sFileName = %.*s)", .id = 201,
                                     .lengthField = 128, .replyField = 12, .result = "KAVOR_FTM_DISPLAY_IMAGE_24BIT()"};
// lengthField 4 is the write request: operation byte, u16 address, data byte; a read sends only
// the first 3 of these.
constexpr FtmCommand kFactoryData{.call = "KAVOR_FTM_READ_WRITE_FACTORY_DATA(iOperationType = %d, iDataAddress = %d, iData = %d)",
                                  .id = 21, .lengthField = 4, .replyField = 13};
constexpr FtmCommand kTestPmicUsb{.call = "KAVOR_FTM_TEST_PMIC_USB(iUSB_UART_Mode = %d)", .id = 25, .lengthField = 0,
                                  .replyField = 12, .result = "KAVOR_FTM_TEST_FTM_PMIC_USB(iUSB_UART_Mode = %d)"};
// lengthField 349 is the full request writeGsmTxLinearizer builds: one band byte plus 174 u16 DAC
// values, 1 + 174 × 2 = 349.
constexpr FtmCommand kGsmTxLinearizer{.call = "KAVOR_FTM_WRITE_GSM_TX_LINEARIZER(iGSM_Band = %d, iDelay_ms = %d)",
                                      .id = 26, .lengthField = 349, .replyField = 12};
constexpr FtmCommand kRmRadioRdsTest{.call = "KAVOR_FTM_RM_RADIO_RDS_TEST()", .id = 34, .lengthField = 0,
                                     .replyField = 12};
constexpr FtmCommand kLoadRfNv{.call = "KAVOR_FTM_LOAD_RF_NV()", .id = 35, .lengthField = 0, .replyField = 12};
constexpr FtmCommand kGetBtParam{.call = "KAVOR_FTM_GET_BT_PARAM()", .id = 36, .lengthField = 0, .replyField = 15};
constexpr FtmCommand kSwitchLcdBacklight{.call = "KAVOR_FTM_SWITCH_LCD_BACKLIGHT(iSwitchLcdOn = %d)", .id = 151,
                                         .lengthField = 1, .replyField = 12};
constexpr FtmCommand kSetLcdContrast{.call = "KAVOR_FTM_SET_LCD_CONTRAST(iLcdContrastLevel = %d)", .id = 24,
                                     .lengthField = 1, .replyField = 12};

// Tried first by getFuelGaugeVersion; kLtmFuelGauge below is its fallback under the LTM group.
constexpr FtmCommand kFuelGauge{.call = "KAVOR_FTM_GET_FUEL_GAUGE_VERSION()", .id = 13, .lengthField = 0,
                                .replyField = 13};
constexpr FtmCommand kLtmFuelGauge{.call = "KAVOR_LTM_GET_FUEL_GAUGE_VERSION()", .id = 1342, .lengthField = 10,
                                   .replyField = 12, .group = kLtm};
// With no status rule, simGetMode reads the mode from the reply itself and reports only when the
// exchange is not Ok.
constexpr FtmCommand kSimGetMode{.call = "KAVOR_FTM_SIM_GET_MODE()", .id = 203, .lengthField = 10, .replyField = 12,
                                 .status = S::None};
// The call text starts on a new line and prints the KC text with %.*s; kcFile passes a length of
// at most 9, so no more than 9 bytes are read from the caller's buffer for the log.
constexpr FtmCommand kReadKcFile{.call = "\nKAVOR_FTM_SIM_READ_KC_FILE(KC_File = %.*s, Status = %d)", .id = 204,
                                 .lengthField = 22, .replyField = 22, .status = S::None,
                                 .result = "KAVOR_FTM_SIM_READ_KC_FILE()"};
constexpr FtmCommand kWriteKcFile{.call = "\nKAVOR_FTM_SIM_WRITE_KC_FILE(KC_File = %.*s, Status = %d)", .id = 205,
                                  .lengthField = 22, .replyField = 22, .status = S::None,
                                  .result = "KAVOR_FTM_SIM_WRITE_KC_FILE()"};
// setLowPowerMode also uses this .success suffix for mode 3, where a failed send counts as
// success.
constexpr FtmCommand kLowPowerMode{.call = "KAVOR_FTM_SET_LOW_POWER_MODE(iLowPowerMode = %d)", .id = 19,
                                   .lengthField = 1, .replyField = 12, .success = "  - Completed successfully\n"};
// kIrdaTx and kIrdaRx share one call text; testIrdaTxRx sends the Tx row, then the Rx row, and
// reports both under kIrdaTx.
constexpr FtmCommand kIrdaTx{.call = "KAVOR_FTM_TEST_IRDA_TX_RX(iTestMode = %d, iDuration = %u)", .id = 1340,
                             .lengthField = 12, .replyField = 12, .status = S::None, .group = kLtm};
constexpr FtmCommand kIrdaRx{.call = "KAVOR_FTM_TEST_IRDA_TX_RX(iTestMode = %d, iDuration = %u)", .id = 1354,
                             .lengthField = 12, .replyField = 12, .status = S::None, .group = kLtm};
constexpr FtmCommand kTuneFmRadio{.call = "KAVOR_FTM_TUNE_FM_RADIO(iChannel = %d)", .id = 28, .lengthField = 2,
                                  .replyField = 12};
// kLcdBacklightLevel and kFlashLightLevel are the only rows here using the LastByte status rule.
constexpr FtmCommand kLcdBacklightLevel{.call = "KAVOR_FTM_SET_LCD_BACKLIGHT_LEVEL(iLevel = %d)", .id = 30,
                                        .lengthField = 1, .replyField = 12, .status = S::LastByte};
// lengthField 2 matches the u16 level setFlashLightLevel sends.
constexpr FtmCommand kFlashLightLevel{.call = "KAVOR_FTM_SET_FLASH_LIGHT_LEVEL(iLevel = %d)", .id = 150,
                                      .lengthField = 2, .replyField = 13, .status = S::LastByte};
constexpr FtmCommand kGetHwId{.call = "KAVOR_FTM_GET_HW_ID()", .id = 29, .lengthField = 0, .replyField = 14};
constexpr FtmCommand kStartAgps{.call = "KAVOR_FTM_START_AGPS_CTON_MEAS()", .id = 31, .lengthField = 0,
                                .replyField = 12, .status = S::None};
constexpr FtmCommand kGetAgps{.call = "KAVOR_FTM_GET_AGPS_CTON_MEAS()", .id = 32, .lengthField = 0, .replyField = 14,
                              .status = S::None};
constexpr FtmCommand kIrdaHighCurrent{.call = "KAVOR_FTM_IRDA_HIGH_CURRENT_TEST(iIrdaLength_ms = %d)", .id = 33,
                                      .lengthField = 2, .replyField = 12, .status = S::None,
                                      .result = "KAVOR_FTM_IRDA_HIGH_CURRENT_TEST()"};
constexpr FtmCommand kCameraFlash{.call = "KAVOR_FTM_TEST_CAMERA_FLASH(%d, %d)", .id = 38, .lengthField = 2,
                                  .replyField = 12, .status = S::None, .result = "KAVOR_FTM_TEST_CAMERA_FLASH()"};
constexpr FtmCommand kCameraFocus{.call = "KAVOR_FTM_SET_I2C_CAMERA_FOCUS(focusLevel = %d)", .id = 247,
                                  .lengthField = 1, .replyField = 12};
// The call text is logged before the exchange, hence "- Started"; the result text names the
// command in the report lines. cameraIdString serves this row and kLtmCameraId.
constexpr FtmCommand kCameraId{.call = "KAVOR_FTM_GetCameraIDString() - Started", .id = 206, .lengthField = 10,
                               .replyField = 35, .status = S::None, .result = "KAVOR_FTM_GetCameraIDString()"};
constexpr FtmCommand kLtmCameraId{.call = "KAVOR_LTM_GetCameraIdString() - Started", .id = 1338, .lengthField = 10,
                                  .replyField = 35, .status = S::None, .group = kLtm,
                                  .result = "KAVOR_LTM_GetCameraIdString()"};
// The read and write rows differ in id and in the write's result text, which prints the register
// as %u; headsetAmp sends the same u32 request for both.
constexpr FtmCommand kHeadsetRead{.call = "KAVOR_FTM_HEADSET_AMP_READ(iHeadsetReg = %d)", .id = 215, .lengthField = 4,
                                  .replyField = 14, .status = S::None, .sendFail = " - error code = %d"};
constexpr FtmCommand kHeadsetWrite{.call = "KAVOR_FTM_HEADSET_AMP_WRITE(iHeadsetReg = %d)", .id = 216, .lengthField = 4,
                                   .replyField = 14, .status = S::None,
                                   .result = "KAVOR_FTM_HEADSET_AMP_WRITE(iHeadsetReg = %u)",
                                   .sendFail = " - error code = %d"};
// ggReadReg formats this call text twice: before the exchange with the caller's values and after
// it with the values then held.
constexpr FtmCommand kGgReadReg{.call = "KAVOR_FTM_GG_READ_REG(eNum = %i, sStatus = %i, iValue = %i)", .id = 207,
                                .lengthField = 4, .replyField = 14, .status = S::None,
                                .sendFail = " - error code = %d\n"};
constexpr FtmCommand kGgMode{.call = "KAVOR_FTM_GG_MODE(iSwitch = %i)", .id = 208, .lengthField = 1, .replyField = 11,
                             .status = S::None};
// The reply holds two skipped bytes, the time and a status byte; rtcStart checks that status
// itself.
constexpr FtmCommand kRtcStart{.call = "KAVOR_FTM_RTC_START(bStatus = %i, iTime = %i)", .id = 213, .lengthField = 3,
                               .replyField = 13, .status = S::None};
constexpr FtmCommand kRtcOscCtrl{.call = "KAVOR_FTM_RTC_OSC_CTRL(bStatus = %i, bSwitch = %i)", .id = 214,
                                 .lengthField = 2, .replyField = 12, .status = S::None};
constexpr FtmCommand kTracerControl{.call = "KAVOR_FTM_TRACER_CONTROL(bStatus = %d, bSwitch = %d)", .id = 217,
                                    .lengthField = 2, .replyField = 12, .status = S::None};
// clang-format on

constexpr const char* kMmcText = "KAVOR_FTM_MMC_FILE_ACCESS()";
constexpr std::size_t kNameBytes = 128;

// Reads an optional caller value as int, 0 for null, so log lines and requests can be built
// whether or not a pointer was given.
template <typename T>
int value(const T* p) {
    return p ? static_cast<int>(*p) : 0;
}

// A caller's name text in exactly 128 bytes: its characters up to the NUL
// (at most 128), then zero bytes. Never reads past the NUL.
struct NameField {
    // Zero-filled, so a short name goes out padded with zero bytes to the full 128.
    char bytes[kNameBytes] = {};
    // Bytes copied, 0..128; used as the %.*s precision because bytes holds no NUL when the name
    // fills it.
    int length = 0;
    explicit NameField(const char* text) {
        // A null name leaves all 128 bytes zero and length 0.
        if (!text) return;
        // strnlen stops at 128: a 200-character name sends its first 128 characters with length
        // 128.
        length = static_cast<int>(strnlen(text, kNameBytes));
        std::memcpy(bytes, text, static_cast<std::size_t>(length));
    }
};

} // namespace

// --- standard commands -------------------------------------------------------

bool FtmChannel::getHardwareVersion(unsigned int* piVersion) { return run(kGetHardwareVersion, {.reply = {pop(piVersion)}}); }
bool FtmChannel::getNandFlashId(unsigned short* piId) { return run(kGetNandFlashId, {.reply = {pop(piId)}}); }
bool FtmChannel::irdaOnOff(unsigned char iTurnLED_On) {
    // iTurnLED_On goes both into the one-byte request and into the call text.
    return run(kIrdaOnOff, {.request = {u8(iTurnLED_On)}}, iTurnLED_On);
}
bool FtmChannel::configureSwitch(unsigned char iSwitchID, unsigned char iSwitchState) {
    // The switch id goes out as a u16 though the parameter is a byte, so the request is 3 bytes.
    return run(kConfigureSwitch, {.request = {u16(iSwitchID), u8(iSwitchState)}}, iSwitchID, iSwitchState);
}
bool FtmChannel::getFmRadioId(unsigned short* piChip_Id) { return run(kGetFmRadioId, {.reply = {pop(piChip_Id)}}); }
bool FtmChannel::displayImage(const char* sFileName) { return imageCommand(kDisplayImage, sFileName); }
bool FtmChannel::displayImage24Bit(const char* sFileName) { return imageCommand(kDisplayImage24, sFileName); }
bool FtmChannel::testPmicUsb(unsigned char iUSB_UART_Mode) {
    return run(kTestPmicUsb, {.request = {u8(iUSB_UART_Mode)}}, iUSB_UART_Mode);
}
// With a null table no DAC values are sent, only the band byte; otherwise exactly 174 u16 values
// are read from piGSM_DACvsPower.
bool FtmChannel::writeGsmTxLinearizer(unsigned char iGSM_Band, const unsigned short* piGSM_DACvsPower,
                                      unsigned short iDelay_ms) {
    // The caller's iDelay_ms replaces the row's default timeout for this exchange.
    return run(kGsmTxLinearizer,
               {.request = {u8(iGSM_Band), u16Array(piGSM_DACvsPower, piGSM_DACvsPower ? 174 : 0)},
                .timeoutMs = iDelay_ms},
               iGSM_Band, iDelay_ms);
}
// The status goes to piStatus through statusOut; nothing else is popped from the reply.
bool FtmChannel::rmRadioRdsTest(unsigned short* piStatus) { return run(kRmRadioRdsTest, {.statusOut = piStatus}); }
bool FtmChannel::loadRfNv(unsigned short* piStatus) { return run(kLoadRfNv, {.statusOut = piStatus}); }
bool FtmChannel::getBtParam(unsigned short* piStatus, unsigned char* piParam1, unsigned char* piParam2,
                            unsigned char* piParam3) {
    // Pops are taken in list order, so piParam3 is filled first and piParam1 last.
    return run(kGetBtParam, {.reply = {pop(piParam3), pop(piParam2), pop(piParam1)}, .statusOut = piStatus});
}
bool FtmChannel::switchLcdBacklight(unsigned char iSwitchLcdOn) {
    return run(kSwitchLcdBacklight, {.request = {u8(iSwitchLcdOn)}}, iSwitchLcdOn);
}
bool FtmChannel::setLcdContrast(unsigned char iLcdContrastLevel) {
    return run(kSetLcdContrast, {.request = {u8(iLcdContrastLevel)}}, iLcdContrastLevel);
}

bool FtmChannel::mgetAdcVal(unsigned short iADC_Channel, unsigned short iReadCount, unsigned int* piADC_Sum) {
    // The call line is logged before the exchange; the result line below is built after it.
    logCall(kMgetAdcVal.call, iADC_Channel, iReadCount);
    const Outcome o = transact(kMgetAdcVal, {.request = {u16(iADC_Channel), u16(iReadCount)}, .reply = {pop(piADC_Sum)}});
    // The result lines show the sum as it stands after the reply.
    const Line text(kMgetAdcVal.result, iADC_Channel, iReadCount, value(piADC_Sum));
    // report logs the prepared result line with the outcome, and its answer is the command's
    // result.
    return report(kMgetAdcVal, text.text, o);
}

bool FtmChannel::simReadImsi(unsigned char* piIMSI_number) {
    auto imsiLine = [&] {
        const unsigned char* b = piIMSI_number;
        // A null buffer formats nine zeros instead of being read.
        if (!b) return Line(kSimReadImsi.call, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        return Line(kSimReadImsi.call, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8]);
    };
    // Before the exchange the line shows the buffer as the caller passed it in.
    logCall("%s", imsiLine().text);
    // popBlock fills the caller's nine bytes from the reply.
    const Outcome o = transact(kSimReadImsi, {.reply = {popBlock(piIMSI_number, 9)}});
    // The success line shows the nine bytes received; the others only the name.
    if (o.kind == Outcome::Ok) return report(kSimReadImsi, imsiLine().text, o);
    return report(kSimReadImsi, kSimReadImsi.result, o);
}

bool FtmChannel::readWriteFactoryData(unsigned char iOperationType, unsigned short iDataAddress, unsigned char* piData) {
    // The data byte is read once at entry, so both paths log the caller's value, not the byte a
    // read brings back.
    const int data = value(piData);
    // Type 1 writes: the data byte ends the 4-byte request.
    if (iOperationType == 1)
        return run(kFactoryData, {.request = {u8(iOperationType), u16(iDataAddress), u8(static_cast<unsigned>(data))}},
                   iOperationType, iDataAddress, data);
    // Any other type sends only type and address and pops the reply byte into piData.
    return run(kFactoryData, {.request = {u8(iOperationType), u16(iDataAddress)}, .reply = {pop(piData)}},
               iOperationType, iDataAddress, data);
}

bool FtmChannel::imageCommand(const FtmCommand& c, const char* sFileName) {
    const NameField name(sFileName);
    // name.length and name.bytes fill the %.*s of kDisplayImage or kDisplayImage24.
    return run(c, {.request = {bytes(name.bytes, kNameBytes)}}, name.length, name.bytes);
}

// --- commands with their own rules -----------------------------------------

bool FtmChannel::getFuelGaugeVersion(unsigned char* piVersion) {
    logCall("%s", kFuelGauge.call);
    const Outcome o = transact(kFuelGauge, {.reply = {pop(piVersion)}});
    // A failed send ends the call with false, with no report line and no LTM request.
    if (o.kind == Outcome::SendFailed) return false;
    if (report(kFuelGauge, kFuelGauge.call, o)) return true;
    // The extension status refused: the LTM request decides.
    logCall("%s", kLtmFuelGauge.call);
    // The LTM reply is popped into the same piVersion.
    const Outcome ltm = transact(kLtmFuelGauge, {.reply = {pop(piVersion)}});
    // The same rule as above: a failed LTM send gives false unreported.
    if (ltm.kind == Outcome::SendFailed) return false;
    return report(kLtmFuelGauge, kLtmFuelGauge.call, ltm);
}

bool FtmChannel::i2cDataAccess2(unsigned char iI2C_AccessType, unsigned char iSecondByte, unsigned char iI2C_SlaveAddr,
                                unsigned char iI2C_RegAddrLen, unsigned short iI2C_RegAddr, unsigned char iI2C_DataLen,
                                unsigned char* piI2C_Data) {
    // The ACCESS2 form carries iSecondByte in the request's second byte.
    return i2cAccess("KAVOR_FTM_I2C_DATA_ACCESS2", iI2C_AccessType, iSecondByte, iI2C_SlaveAddr, iI2C_RegAddrLen,
                     iI2C_RegAddr, iI2C_DataLen, piI2C_Data);
}

bool FtmChannel::i2cDataAccess(unsigned char iI2C_AccessType, unsigned char iI2C_SlaveAddr, unsigned char iI2C_RegAddrLen,
                               unsigned short iI2C_RegAddr, unsigned char iI2C_DataLen, unsigned char* piI2C_Data) {
    // This form sends 0 in the second byte.
    return i2cAccess("KAVOR_FTM_I2C_DATA_ACCESS", iI2C_AccessType, 0, iI2C_SlaveAddr, iI2C_RegAddrLen, iI2C_RegAddr,
                     iI2C_DataLen, piI2C_Data);
}

bool FtmChannel::i2cAccess(const char* name, unsigned char type, unsigned char second, unsigned char slave,
                           unsigned char regLen, unsigned short reg, unsigned char dataLen, unsigned char* data) {
    // The call line names KAVOR_FTM_I2C_DATA_ACCESS for both entry points and shows the first data
    // byte as given, 0 for null; the result line below uses the caller's name.
    logCall("KAVOR_FTM_I2C_DATA_ACCESS(iI2C_AccessType = 0x%X, iI2C_SlaveAddr = 0x%X, iI2C_RegAddrLen = 0x%X, "
            "iI2C_RegAddr = 0x%X, iI2C_DataLen = 0x%X, piI2C_Data[0] = 0x%X)",
            type, slave, regLen, reg, dataLen, static_cast<unsigned>(value(data)));
    const Line text("%s(iI2C_AccessType = 0x%X, iI2C_SlaveAddr = 0x%X, iI2C_RegAddrLen = 0x%X, iI2C_RegAddr = 0x%X, "
                    "iI2C_DataLen = 0x%X)",
                    name, type, slave, regLen, reg, dataLen);
    // A read carries the data in its reply and a status after it; every
    // other access succeeds on the send alone.
    const bool read = type == 0;
    // Sizes follow the data length: 7 is the request header (type, second, slave, regLen, u16 reg,
    // dataLen); dataLen 4 gives lengthField 7 and replyField 16 for a read, lengthField 11 and
    // replyField 12 otherwise.
    const FtmCommand c{.call = "", .id = 15, .lengthField = static_cast<std::uint16_t>(read ? 7 : dataLen + 7),
                       .replyField = static_cast<std::uint16_t>(read ? dataLen + 12 : 12),
                       .status = read ? S::U16 : S::None};
    // A null data pointer sends no data bytes, while dataLen still goes out in the header.
    const std::size_t dataBytes = data ? dataLen : 0;
    Outcome o;
    // Type 0 pops dataLen bytes into data; type 1 appends the data; any other type sends the
    // header alone.
    if (read)
        o = transact(c, {.request = {u8(type), u8(second), u8(slave), u8(regLen), u16(reg), u8(dataLen)},
                         .reply = {popBlock(data, dataLen)}});
    else if (type == 1)
        o = transact(c, {.request = {u8(type), u8(second), u8(slave), u8(regLen), u16(reg), u8(dataLen),
                                     bytes(data, dataBytes)}});
    else
        o = transact(c, {.request = {u8(type), u8(second), u8(slave), u8(regLen), u16(reg), u8(dataLen)}});
    return report(c, text.text, o);
}

bool FtmChannel::simGetMode(unsigned char* SIM_MODE) {
    logCall("%s", kSimGetMode.call);
    // The mode is popped as a u16 into a local and only its low byte is stored: 0x0102 gives 2.
    std::uint16_t mode = 0;
    const Outcome o = transact(kSimGetMode, {.reply = {pop(&mode)}});
    // Any outcome other than Ok is reported with the call text, and that report decides the
    // result.
    if (o.kind != Outcome::Ok) return report(kSimGetMode, kSimGetMode.call, o);
    if (SIM_MODE) *SIM_MODE = static_cast<unsigned char>(mode);
    logCall("\tKAVOR_FTM_SIM_GET_MODE(SIM_MODE = %d ", mode & 0xFF);
    // Success is logged by the line above rather than through report.
    return true;
}

bool FtmChannel::simReadKcFile(unsigned char* KC_File, unsigned char* Status) {
    return kcFile(kReadKcFile, "KAVOR_FTM_SIM_READ_KC_FILE", false, KC_File, Status);
}
bool FtmChannel::simWriteKcFile(unsigned char* KC_File, unsigned char* Status) {
    return kcFile(kWriteKcFile, "KAVOR_FTM_SIM_WRITE_KC_FILE", true, KC_File, Status);
}

bool FtmChannel::kcFile(const FtmCommand& c, const char* name, bool write, unsigned char* kcFile, unsigned char* status) {
    // Both KC commands move 9 KC bytes.
    constexpr std::size_t kKcBytes = 9;
    const char* kcText = reinterpret_cast<const char*>(kcFile);
    // The printed length is bounded by strnlen at 9, so the log reads no further than 9 bytes even
    // without a NUL.
    logCall(c.call, kcFile ? static_cast<int>(strnlen(kcText, kKcBytes)) : 0, kcFile ? kcText : "", value(status));
    std::uint8_t replyStatus = 0;
    // One reply list for read and write: 9 KC bytes into kcFile, two skipped bytes, then the
    // status byte; a write's reply therefore also overwrites the caller's buffer.
    const std::initializer_list<Pop> reply = {popBlock(kcFile, kKcBytes), skip(1), skip(1), pop(&replyStatus)};
    // A write sends three header bytes (0, 0, 9) and the 9 KC bytes; a write with a null buffer
    // sends no request fields, like a read.
    const Outcome o = write && kcFile
                          ? transact(c, {.request = {u8(0), u8(0), u8(9), bytes(kcFile, kKcBytes)}, .reply = reply})
                          : transact(c, {.reply = reply});
    // Exchange failures report the result text and leave status untouched.
    if (o.kind != Outcome::Ok) return report(c, c.result, o);
    // Status is given back whenever the exchange succeeded, non-zero values included.
    if (status) *status = replyStatus;
    // Only status 0 succeeds; any other value logs its own line and gives false without report.
    if (replyStatus == 0) {
        logCall("\t%s(Status = %d)", name, replyStatus);
        return true;
    }
    logCall("\t%s() - (Status = %d)", name, replyStatus);
    return false;
}

bool FtmChannel::mmcFileAccess(unsigned char iAccessType, unsigned short iMMC_DataLength, const char* psFileName,
                               unsigned char* piData) {
    const NameField name(psFileName);
    logCall("KAVOR_FTM_MMC_FILE_ACCESS(iAccessType = %d, iMMC_DataLength = %d, psFileName = %.*s)", iAccessType,
            iMMC_DataLength, name.length, name.bytes);
    const bool read = iAccessType == 0;
    // 133 is the request header: type byte, u32 length and the 128-byte name (1 + 4 + 128). A read
    // of 100 bytes gives lengthField 133 and replyField 112; a write of 100 gives 233 and 12.
    const FtmCommand c{.call = "", .id = 18,
                       .lengthField = static_cast<std::uint16_t>(read ? 133 : iMMC_DataLength + 133),
                       .replyField = static_cast<std::uint16_t>(read ? iMMC_DataLength + 12 : 12),
                       .error = " - SendSync() fail (error code = %i)"};
    // A read whose data could not fit the reply area is refused unsent, as
    // is a write whose data would pass the request area (by pushBytes).
    if (read && iMMC_DataLength + 12u > PacketBuffer::kCapacity) return report(c, kMmcText, {Outcome::Refused, 0});
    Outcome o;
    // Type 0 pops the data into piData; type 1 appends piData's bytes (none if null); any other
    // type sends type, length and name only.
    if (read)
        o = transact(c, {.request = {u8(iAccessType), u32(iMMC_DataLength), bytes(name.bytes, kNameBytes)},
                         .reply = {popBlock(piData, iMMC_DataLength)}});
    else if (iAccessType == 1)
        o = transact(c, {.request = {u8(iAccessType), u32(iMMC_DataLength), bytes(name.bytes, kNameBytes),
                                     bytes(piData, piData ? iMMC_DataLength : 0)}});
    else
        o = transact(c, {.request = {u8(iAccessType), u32(iMMC_DataLength), bytes(name.bytes, kNameBytes)}});
    // Every path reports under the single kMmcText name.
    return report(c, kMmcText, o);
}

bool FtmChannel::setLowPowerMode(unsigned char iLowPowerMode) {
    // Every mode but 3 is a plain command.
    if (iLowPowerMode != 3) return run(kLowPowerMode, {.request = {u8(iLowPowerMode)}}, iLowPowerMode);
    // Mode 3 switches the phone's diagnostics off: silence is the success.
    const Line call(kLowPowerMode.call, iLowPowerMode);
    logCall("%s", call.text);
    // The 20 ms timeout replaces the row's default, so the expected silence is waited for only
    // briefly.
    const Outcome o = transact(kLowPowerMode, {.request = {u8(iLowPowerMode)}, .timeoutMs = 20});
    // A failed send is taken as the phone having gone quiet and is logged with the row's success
    // suffix.
    if (o.kind == Outcome::SendFailed) {
        logCall("\t%s%s", call.text, kLowPowerMode.success);
        return true;
    }
    // Any other outcome, an Ok reply included, gives false.
    logCall("\t%s - Failure\n", call.text);
    return false;
}

bool FtmChannel::testIrdaTxRx(unsigned char iTestMode, unsigned int iDuration, unsigned int* piResult1,
                              unsigned int* piResult2) {
    const Line call(kIrdaTx.call, iTestMode, iDuration);
    logCall("%s", call.text);
    // The Tx request is three bytes: 0, the test mode, 12; iDuration appears only in the log line
    // and is not sent.
    Outcome o = transact(kIrdaTx, {.request = {u8(0), u8(iTestMode), u8(12)}});
    // The Rx request goes only after an Ok Tx exchange, with fixed bytes 0, 5, 12, and pops
    // piResult2 before piResult1.
    if (o.kind == Outcome::Ok)
        o = transact(kIrdaRx, {.request = {u8(0), u8(5), u8(12)}, .reply = {pop(piResult2), pop(piResult1)}});
    // The outcome reported is the Tx one when it was not Ok, else the Rx one.
    return report(kIrdaTx, call.text, o);
}

bool FtmChannel::writeWcdmaRfCal(unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int,
                                 unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int,
                                 unsigned int, unsigned int, unsigned int) {
    logCall("KAVOR_FTM_WRITE_WCDMA_RF_CAL()");
    return false;
}

bool FtmChannel::tuneFmRadio(unsigned short iChannel, unsigned short* piStatus) {
    const Line call(kTuneFmRadio.call, iChannel);
    logCall("%s", call.text);
    // On the normal path piStatus is filled through statusOut.
    Outcome o = transact(kTuneFmRadio, {.request = {u16(iChannel)}, .statusOut = piStatus});
    if (o.kind == Outcome::SendFailed && piStatus) {
        // The status is given even after a failed send: the one at the end of
        // a full reply that came back with the failure, else 0.
        std::uint16_t status = 0;
        // The status is popped only when the reply reached the row's full size of 12 bytes.
        if (buffer_->replyLength() >= kTuneFmRadio.replyField) buffer_->popU16(status);
        *piStatus = status;
    }
    // Status 3 reports a tuned channel as well.
    if (o.kind == Outcome::BadStatus && o.code == 3) o = {};
    return report(kTuneFmRadio, call.text, o);
}

bool FtmChannel::setLcdBacklightLevel(unsigned char iLevel) {
    return run(kLcdBacklightLevel, {.request = {u8(iLevel)}}, iLevel);
}
bool FtmChannel::setFlashLightLevel(unsigned short iLevel) {
    return run(kFlashLightLevel, {.request = {u16(iLevel)}}, iLevel);
}

bool FtmChannel::getHwId(unsigned short* piHwId) {
    logCall("%s", kGetHwId.call);
    unsigned int hardwareVersion = 0;
    unsigned int mobileModel = 0;
    char buildId[QMSL_BUILD_TEXT_MAX] = {};
    char modelText[QMSL_BUILD_TEXT_MAX] = {};
    // The vendor library is asked for its build and model texts first; only the build-id text is
    // used here.
    if (QLIB_DIAG_EXT_BUILD_ID_F(handle_, &hardwareVersion, &mobileModel, buildId, modelText)) {
        logCall("QLIB_DIAG_EXT_BUILD_ID_F()");
        // This build identifies its hardware by name; no FTM request.
        const std::string_view build(buildId, strnlen(buildId, sizeof buildId));
        // A build text containing this token gives id 8 and true, with no FTM request and no
        // report line.
        if (build.find("PalC1A") != std::string_view::npos) {
            if (piHwId) *piHwId = 8;
            return true;
        }
    }
    // When the vendor call fails or the token is absent, the FTM request reads the id.
    return report(kGetHwId, kGetHwId.call, transact(kGetHwId, {.reply = {pop(piHwId)}}));
}

bool FtmChannel::startAgpsCtonMeas(unsigned short* piStatus) { return run(kStartAgps, {.reply = {pop(piStatus)}}); }
bool FtmChannel::getAgpsCtonMeas(unsigned short* piValue, unsigned short* piErrorByte) {
    // piValue gets the popped value and piErrorByte the error byte through errorByteOut.
    return run(kGetAgps, {.reply = {pop(piValue)}, .errorByteOut = piErrorByte});
}
bool FtmChannel::irdaHighCurrentTest(unsigned short* piErrorByte, unsigned short iIrdaLength_ms) {
    // The timeout is the IrDA run time plus 3000 ms: 500 ms gives 3500.
    return run(kIrdaHighCurrent,
               {.request = {u16(iIrdaLength_ms)}, .errorByteOut = piErrorByte, .timeoutMs = iIrdaLength_ms + 3000u},
               iIrdaLength_ms);
}
bool FtmChannel::testCameraFlash(unsigned char iFlashMode, unsigned char iFlashLevel, unsigned short* piErrorByte) {
    return run(kCameraFlash, {.request = {u8(iFlashMode), u8(iFlashLevel)}, .errorByteOut = piErrorByte}, iFlashMode,
               iFlashLevel);
}

bool FtmChannel::i2cSetCameraFocus(unsigned char focusLevel) {
    // Level 0 is refused unsent; 1..255 go to the phone.
    if (focusLevel == 0) {
        logCall("KAVOR_FTM_I2C_SET_CAMERA_FOCUS(focusLevel = %d) - Focus Level out of range", focusLevel);
        return false;
    }
    return run(kCameraFocus, {.request = {u8(focusLevel)}}, focusLevel);
}

bool FtmChannel::getCameraIdString(char* sCameraId) {
    return cameraIdString(kCameraId, "\tKAVOR_FTM_GetCameraIDString() - Failure (Wrong ID String)", sCameraId);
}
bool FtmChannel::ltmGetCameraIdString(char* sCameraId) {
    return cameraIdString(kLtmCameraId, "\tKAVOR_LTM_GetCameraIdString() - Failure - Wrong ID", sCameraId);
}

bool FtmChannel::cameraIdString(const FtmCommand& c, const char* wrongIdLine, char* sCameraId) {
    // Both rows read 25 id bytes into the caller's buffer.
    constexpr std::size_t kIdBytes = 25;
    logCall("%s", c.call);
    const Outcome o = transact(c, {.reply = {popBlock(sCameraId, kIdBytes)}});
    // 0xCC in front is the phone's mark for an unreadable sensor id.
    if (o.kind == Outcome::Ok && sCameraId && static_cast<unsigned char>(sCameraId[0]) == 0xCC) {
        // An Ok exchange carrying the mark gives false with the row's wrong-id line instead of a
        // report.
        logCall("%s", wrongIdLine);
        return false;
    }
    return report(c, c.result, o);
}

bool FtmChannel::headsetAmpRead(unsigned int* iHeadsetReg) { return headsetAmp(kHeadsetRead, iHeadsetReg); }
bool FtmChannel::headsetAmpWrite(unsigned int* iHeadsetReg) { return headsetAmp(kHeadsetWrite, iHeadsetReg); }
bool FtmChannel::headsetAmp(const FtmCommand& c, unsigned int* reg) {
    // A null pointer sends register 0; neither command writes anything back to reg.
    const unsigned int v = reg ? *reg : 0;
    return run(c, {.request = {u32(v)}}, v);
}

bool FtmChannel::ggReadReg(unsigned char eNum, unsigned char* sStatus, unsigned short* iValue) {
    // The caller's status and value seed the request; the reply pops then overwrite these locals.
    std::uint8_t status = static_cast<std::uint8_t>(value(sStatus));
    std::uint16_t regValue = static_cast<std::uint16_t>(value(iValue));
    logCall(kGgReadReg.call, eNum, status, regValue);
    const Outcome o =
        transact(kGgReadReg, {.request = {u8(eNum), u8(status), u16(regValue)}, .reply = {pop(&regValue), pop(&status)}});
    // The caller's values change only on an Ok exchange.
    if (o.kind == Outcome::Ok) {
        if (iValue) *iValue = regValue;
        if (sStatus) *sStatus = status;
    }
    // After an Ok exchange the line shows the received value and status, otherwise the values that
    // were sent.
    const Line text(kGgReadReg.call, eNum, status, regValue);
    // An Ok exchange with a non-zero status byte gives false without report.
    if (o.kind == Outcome::Ok && status != 0) {
        logCall("\t%s - Wrong status (%d)\n", text.text, status);
        return false;
    }
    return report(kGgReadReg, text.text, o);
}

bool FtmChannel::ggMode(unsigned char* iSwitch) {
    // wanted is 0 for a null pointer; its low byte is the one-byte request.
    const int wanted = value(iSwitch);
    const Line call(kGgMode.call, wanted);
    logCall("%s", call.text);
    std::uint8_t echo = 0;
    const Outcome o = transact(kGgMode, {.request = {u8(static_cast<unsigned>(wanted))}, .reply = {pop(&echo)}});
    // The phone must echo the requested switch: wanted 1 with echo 0 gives false. wanted comes
    // from an unsigned char, so it always lies in the echo's 0..255 range.
    if (o.kind == Outcome::Ok && echo != wanted) {
        logCall("\t%s - Wrong iSwitch value received (%i) = %d\n", call.text, echo, echo);
        return false;
    }
    return report(kGgMode, call.text, o);
}

bool FtmChannel::rtcStart(unsigned char* bStatus, unsigned short iTime) {
    std::uint8_t status = static_cast<std::uint8_t>(value(bStatus));
    // time starts as iTime and is replaced by the popped time, which shows in the log line but is
    // not returned to the caller.
    std::uint16_t time = iTime;
    logCall(kRtcStart.call, status, iTime);
    const Outcome o =
        transact(kRtcStart, {.request = {u8(status), u16(iTime)}, .reply = {skip(1), skip(1), pop(&time), pop(&status)}});
    // The caller's status changes only on an Ok exchange, non-zero values included.
    if (o.kind == Outcome::Ok && bStatus) *bStatus = status;
    const Line text(kRtcStart.call, status, time);
    if (o.kind == Outcome::Ok && status != 0) {
        logCall("\t%s - Wrong status (%d)\n", text.text, status);
        return false;
    }
    return report(kRtcStart, text.text, o);
}

bool FtmChannel::rtcOscCtrl(unsigned char* bStatus, unsigned char bSwitch) {
    std::uint8_t status = static_cast<std::uint8_t>(value(bStatus));
    // echo starts as bSwitch, so when the exchange fails the line shows the value sent.
    std::uint8_t echo = bSwitch;
    logCall(kRtcOscCtrl.call, status, bSwitch);
    const Outcome o = transact(kRtcOscCtrl, {.request = {u8(status), u8(bSwitch)}, .reply = {pop(&echo), pop(&status)}});
    if (o.kind == Outcome::Ok && bStatus) *bStatus = status;
    const Line text(kRtcOscCtrl.call, status, echo);
    if (o.kind == Outcome::Ok && status != 0) {
        logCall("\t%s - Wrong status (%i) = %d", text.text, status, status);
        return false;
    }
    return report(kRtcOscCtrl, text.text, o);
}

bool FtmChannel::tracerControl(unsigned char bStatus, unsigned char bSwitch) {
    // Both bytes go out as the request and fill the call text's two %d.
    return run(kTracerControl, {.request = {u8(bStatus), u8(bSwitch)}}, bStatus, bSwitch);
}

} // namespace kavor
