// Service codes: the number and the text form for the codes the database
// keeps (or not), the IMEI check, the connection check and errors.
#include "data_fixture.h"
#include "scratch_dir.h"

#include <sys/stat.h>

#include <cstring>

namespace {

// One stored code traced through both forms: numberResult and number are the result of
// varndb_getServiceCode and its *code, textResult that of varndb_getCharServiceCode.
struct CodeRow {
    const char* name;
    const char* stored;  // SQL of the code stored for the IMEI; nullptr: no row
    int numberResult, number;
    int textResult;
    const char* textCode;     // the code text given back
    const char* textMessage;  // errText after the text form
};
void PrintTo(const CodeRow& r, std::ostream* os) { *os << r.name; }

class ServiceCodes : public DalmireData, public ::testing::WithParamInterface<CodeRow> {};

constexpr const char* kImei = "350000000000011";

// Both forms run on the same stored code, and each call leaves its own record in
// mero.service_call, so two records are expected at the end.
TEST_P(ServiceCodes, NumberAndText) {
    const CodeRow& row = GetParam();
    if (row.stored)
        admin.exec(std::string("INSERT INTO mero.service_code VALUES ($1, ") + row.stored + ")", kImei);
    // Seeded with 12345 so that every row proves *code is written, with -1 on the failing rows.
    int code = 12345;
    char err[256] = "junk";
    EXPECT_EQ(varndb_getServiceCode(kImei, &code, err), row.numberResult) << err;
    EXPECT_EQ(code, row.number);
    // errText is checked only on success; the failure texts hold the server's message, which
    // ServiceCodeNumberErrorText checks apart.
    if (row.numberResult == 0) {
        EXPECT_STREQ(err, "");
    }

    // Seeded with "junk" so that the failing text rows prove the code text is set to empty.
    char codeText[VARNDB_SERVICE_CODE_TEXT_SIZE] = "junk";
    EXPECT_EQ(varndb_getCharServiceCode(kImei, codeText, err), row.textResult);
    EXPECT_STREQ(codeText, row.textCode);
    EXPECT_STREQ(err, row.textMessage);
    // Each look-up is recorded with the code it gave, committed before the
    // call returns: another session sees both records at once, also that of
    // a block that then failed to convert the code.
    const std::string gave = row.stored ? admin.value("SELECT coalesce(code, '<null>') FROM mero.service_code") : "<null>";
    EXPECT_EQ(admin.column("SELECT imei || ' ' || macadr || ' ' || ipadr || ' ' || coalesce(code, '<null>') "
                           "FROM mero.service_call ORDER BY id"),
              std::vector<std::string>(2, std::string(kImei) + " " + mac + " " + ip + " " + gave));
}

// Traced: '-7' gives 0 and code -7 in the number form, while the text form fails with -1 and names
// -7. 'A1B2' fails the number form with -6502 and code -1, yet the text form returns it. The
// 100-character code fails the number form with -1455, and comes back whole in the text form.
INSTANTIATE_TEST_SUITE_P(
    Rows, ServiceCodes,
    ::testing::Values(
        CodeRow{"Numeric", "'4711'", 0, 4711, 0, "4711", ""},
        CodeRow{"NoCode", nullptr, 0, -1, -1, "", "Error -1 in call to mero.zi_service!"},
        CodeRow{"NullCode", "NULL", 0, -1, -1, "", "Error -1 in call to mero.zi_service!"},
        CodeRow{"EmptyCodeIsNoCode", "''", 0, -1, -1, "", "Error -1 in call to mero.zi_service!"},
        CodeRow{"NegativeCode", "'-7'", 0, -7, -1, "", "Error -7 in call to mero.zi_service!"},
        CodeRow{"TextCode", "'A1B2'", -6502, -1, 0, "A1B2", ""},
        CodeRow{"HundredCharacters", "repeat('1234567890', 10)",
                -1455, -1, 0,
                "1234567890123456789012345678901234567890123456789012345678901234567890"
                "123456789012345678901234567890",
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the start and the end of the message are fixed, so those are checked; rfind with position 0
// tests for a prefix.
TEST_F(DalmireData, ServiceCodeNumberErrorText) {
    admin.exec("INSERT INTO mero.service_code VALUES ($1, 'A1B2')", kImei);
    int code = 5;
    char err[256] = "";
    EXPECT_EQ(varndb_getServiceCode(kImei, &code, err), -6502);
    EXPECT_EQ(std::string(err).rfind("Oracle error: (ORA-06502: ", 0), 0u) << err;
    EXPECT_EQ(std::string(err).substr(std::string(err).size() - 2), ")!");
}

// A message longer than the text holds is cut, not dropped: its start names
// the reason (here a record link pointed where no server listens).
TEST_F(DalmireData, ServiceCodeLongOracleMessageIsCutNotDropped) {
    // The link's host and port are saved so that they can be put back after the call.
    const std::string host = pgtest::record_link_option(admin, "host");
    const std::string port = pgtest::record_link_option(admin, "port");
    const testsupport::ScratchDir dir("phoneline-nolink");
    ASSERT_TRUE(dir.ok());
    chmod(dir.path().c_str(), 0755);  // the server's processes look into it
    ASSERT_TRUE(pgtest::point_record_link(admin, dir.path(), "5999"));
    int code = 5;
    char err[256] = "";
    const int r = varndb_getServiceCode(kImei, &code, err);
    // Restored straight after the call, before any check, so that the link is back whatever the
    // checks find.
    pgtest::point_record_link(admin, host, port);
    EXPECT_EQ(r, -600);
    EXPECT_EQ(code, -1);
    // The long server message fills the 256-byte errText to its last byte before the terminator.
    EXPECT_EQ(std::strlen(err), 255u);
    EXPECT_EQ(std::string(err).rfind("Oracle error: (ORA-00600: record link mero_record_link failed: ", 0), 0u) << err;
    EXPECT_NE(std::string(err).find("No such file or directory"), std::string::npos) << err;
}

// One -4061 is injected: the block is rerun, zi_service is called twice, and the stored 815 comes
// back. A null errText is accepted here.
TEST_F(DalmireData, ServiceCodeIsAlwaysTheStoredNumberAfterARerun) {
    admin.exec("INSERT INTO mero.service_code VALUES ($1, '815')", kImei);
    inject("zi_service", -4061, 1);
    int code = 0;
    EXPECT_EQ(varndb_getServiceCode(kImei, &code, nullptr), 0);
    EXPECT_EQ(code, 815);
    EXPECT_EQ(calls("zi_service"), 2);
}

// The operations' own argument and connection refusals.
struct RefusalRow {
    const char* name;
    bool text;          // the text form
    // The IMEI passed is this many '3' characters.
    std::size_t imeiLength;
    bool connected;
    int result;
    const char* message;
};
void PrintTo(const RefusalRow& r, std::ostream* os) { *os << r.name; }

class ServiceCodeRefusal : public DalmireData, public ::testing::WithParamInterface<RefusalRow> {};

// Refusals come before any database work: zi_service is never called, and the code and the code
// text keep their seeded values.
TEST_P(ServiceCodeRefusal, GivesCodeAndText) {
    const RefusalRow& row = GetParam();
    if (!row.connected) varndb_Disconnect();
    std::string imei = text(row.imeiLength, '3');
    char err[256] = "junk";
    int code = 99;
    char codeText[VARNDB_SERVICE_CODE_TEXT_SIZE] = "keep";
    int r = row.text ? varndb_getCharServiceCode(imei.c_str(), codeText, err)
                     : varndb_getServiceCode(imei.c_str(), &code, err);
    // Imei17NotConnected shows that the IMEI length is checked before the connection; both
    // refusals return -32.
    EXPECT_EQ(r, row.result);
    EXPECT_STREQ(err, row.message);
    EXPECT_EQ(code, 99);
    EXPECT_STREQ(codeText, "keep");
    EXPECT_EQ(calls("zi_service"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ServiceCodeRefusal,
    ::testing::Values(RefusalRow{"Imei17", false, 17, true, -32, "IMEI number is to long! [>16]!"},
                      RefusalRow{"TextImei17", true, 17, true, -32, "IMEI number is to long! [>16]!"},
                      RefusalRow{"Imei17NotConnected", false, 17, false, -32, "IMEI number is to long! [>16]!"},
                      RefusalRow{"NotConnected", false, 16, false, -32, "Not connected to database!"},
                      RefusalRow{"TextNotConnected", true, 16, false, -32, "Not connected to database!"}),
    [](const auto& info) { return std::string(info.param.name); });

// 16 characters is the longest accepted IMEI; no code is stored for it, so *code is -1.
TEST_F(DalmireData, ServiceCodeImei16IsAccepted) {
    int code = 0;
    EXPECT_EQ(varndb_getServiceCode(text(16, '3').c_str(), &code, nullptr), 0);
    EXPECT_EQ(code, -1);
}

// The fault is injected for both calls: each returns the server code itself, with *code set to -1
// and the code text set to empty.
TEST_F(DalmireData, ServiceCodeOracleErrorIsTheCodeItself) {
    inject("zi_service", -942, 2);
    int code = 5;
    char err[256] = "";
    EXPECT_EQ(varndb_getServiceCode(kImei, &code, err), -942);
    EXPECT_STREQ(err, "Oracle error: (ORA-00942: injected fault in zi_service)!");
    EXPECT_EQ(code, -1);
    char codeText[VARNDB_SERVICE_CODE_TEXT_SIZE] = "keep";
    EXPECT_EQ(varndb_getCharServiceCode(kImei, codeText, err), -942);
    EXPECT_STREQ(err, "Oracle error: (ORA-00942: injected fault in zi_service)!");
    EXPECT_STREQ(codeText, "");
}

} // namespace
