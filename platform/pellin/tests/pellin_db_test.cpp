// The wrapper on the direct-SQL back-end and the test run's reference
// schema: connect, service codes, flash serial numbers, the SIM-data coder,
// the report and the files.
#include "pellin_test.h"
#include "scratch_dir.h"

#include "halden.h"
#include "pclock.h"
#include "station_db.h"
#include "varndb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

// Each test starts connected on a freshly reset reference schema, on virtual time from 0, with
// this machine's MAC registered as the station; TearDown disconnects and returns to real time.
class PellinDb : public ::testing::Test {
protected:
    void SetUp() override {
        PGTEST_REQUIRE_SERVER(admin);
        // The scripts and recorded calls are cleared and the data reset before the station is
        // registered. Only then does the connect run, so every test connects as that station on
        // fresh data.
        pclock::use_virtual_time(0);
        pellin_test::reset();
        char mac[HALDEN_MAC_SIZE] = {};
        getMACId(mac);
        ASSERT_TRUE(pgtest::reset_data(admin));
        ASSERT_TRUE(pgtest::register_station(admin, mac));
        // A failing connect stops the test here, with the wrapper's text printed after the
        // assertion.
        ASSERT_EQ(pellin_Connect(connectText().c_str(), 0, 0, 0, err), 0) << err;
    }
    void TearDown() override {
        // Runs unconditionally, so it also runs after tests that already disconnected themselves
        // (the option-word test, the NoSession case).
        pellin_Disconnect(0);
        pclock::use_real_time();
    }
    // Options are appended directly after the database part. For example, ";debugblocks" gives
    // "<login>/secret@<database>;debugblocks", the form the bad-text test rejects when nothing
    // precedes the options.
    static std::string connectText(const std::string& options = "") {
        return pgtest::station_login() + "/secret@" + pgtest::database() + options;
    }
    pgtest::Admin admin;
    char err[PELLIN_ERRTEXT_SIZE] = "";
};

TEST_F(PellinDb, ConnectsWithOptionWordsAfterTheText) {
    // SetUp has already connected, so the session is closed before connecting again with the
    // option word added.
    pellin_Disconnect(0);
    EXPECT_EQ(pellin_Connect(connectText(";debugblocks").c_str(), 0, 0, 0, err), 0) << err;
}

// One row of the service-code table: what the database holds for the test IMEI, and what the
// wrapper must answer.
struct CodeCase {
    const char* name;
    const char* stored;  // SQL of the stored code; nullptr: no row
    int result;          // 0, PELLIN_NO_SERVICE_CODE, or anything else for a failure (-2)
    const char* code;    // the code given (result 0) or the start of the text
};
// Names each case in gtest's output by its name rather than by its bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }
class PellinDbServiceCode : public PellinDb, public ::testing::WithParamInterface<CodeCase> {};

// Only the database's "no code" is PELLIN_NO_SERVICE_CODE; a code that is
// no number or is negative is a failure, as is a look-up without a session.
TEST_P(PellinDbServiceCode, GivesTheCodeNoCodeOrAFailure) {
    const CodeCase& c = GetParam();
    const std::string imei = "350000000000011";
    // The stored value is spliced into the INSERT as SQL, so "NULL" stores a null and "''" an
    // empty text; the IMEI goes in as parameter $1.
    if (c.stored) admin.exec(std::string("INSERT INTO mero.service_code VALUES ($1, ") + c.stored + ")", imei);
    // The NoSession case is recognised by its name alone; its stored row exists, but the look-up
    // runs without a session.
    if (std::string(c.name) == "NoSession") pellin_Disconnect(0);
    // Sentinel text: every non-zero result must leave the caller's buffer as it was.
    char code[PELLIN_SERVICE_CODE_SIZE] = "untouched";
    const int r = pellin_GetServiceCode(imei.c_str(), code, err);
    if (c.result == 0) {
        ASSERT_EQ(r, 0) << err;
        EXPECT_STREQ(code, c.code);
        return;
    }
    if (c.result == PELLIN_NO_SERVICE_CODE) {
        EXPECT_EQ(r, PELLIN_NO_SERVICE_CODE) << err;
    } else {
        EXPECT_NE(r, 0);
        EXPECT_NE(r, PELLIN_NO_SERVICE_CODE);
    }
    // rfind at position 0 checks that the error text starts with c.code; NoRow gives the whole
    // text, the other cases only its opening.
    EXPECT_EQ(std::string(err).rfind(c.code, 0), 0u) << err;
    EXPECT_STREQ(code, "untouched");
}

// A five-digit code comes back padded to six ("12345" gives "012345"), while seven digits pass
// unchanged. NULL, an empty text and -1 all mean no code, -7 is a failure naming the number, and
// letters fail with the back-end's own error text.
INSTANTIATE_TEST_SUITE_P(
    Codes, PellinDbServiceCode,
    ::testing::Values(CodeCase{"SixDigits", "'123456'", 0, "123456"},
                      CodeCase{"LostLeadingZero", "'12345'", 0, "012345"},
                      CodeCase{"SevenDigits", "'1234567'", 0, "1234567"},
                      CodeCase{"NoRow", nullptr, PELLIN_NO_SERVICE_CODE,
                               "pellin_GetServiceCode: no service code for 350000000000011"},
                      CodeCase{"NullCode", "NULL", PELLIN_NO_SERVICE_CODE, "pellin_GetServiceCode: no service code"},
                      CodeCase{"EmptyText", "''", PELLIN_NO_SERVICE_CODE, "pellin_GetServiceCode: no service code"},
                      CodeCase{"MinusOne", "'-1'", PELLIN_NO_SERVICE_CODE, "pellin_GetServiceCode: no service code"},
                      CodeCase{"NegativeCode", "'-7'", -2,
                               "pellin_GetServiceCode: the database answered -7 for 350000000000011"},
                      CodeCase{"Letters", "'12AB56'", -2, "Oracle error: (ORA-06502"},
                      CodeCase{"NoSession", "'123456'", -2, "Not connected to database!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PellinDb, AFlashSerialNumberOf16BytesComesThroughAndOtherWidthsFail) {
    unsigned char fsn[16] = {};
    int len = 16;
    ASSERT_EQ(pellin_GetFlashSerialNumber(fsn, &len, err), 0) << err;
    // The schema hands out "FSN" and 13 digits of a sequence that runs on over the whole test run.
    const std::string got(reinterpret_cast<char*>(fsn), 16);
    // Only the shape is checked, since the sequence's value depends on earlier tests of the run.
    EXPECT_TRUE(std::regex_match(got, std::regex("FSN[0-9]{13}"))) << got;
    // With the schema set to hand out 12-byte numbers, the same call must fail and name both
    // widths.
    admin.exec("UPDATE mero.flash_serial_control SET width = 12");
    EXPECT_NE(pellin_GetFlashSerialNumber(fsn, &len, err), 0);
    EXPECT_STREQ(err, "pellin_GetFlashSerialNumber: 12 bytes instead of 16");
}

TEST_F(PellinDb, TheSimDataCoderAnswers600BytesForTheRequest) {
    unsigned char request[PELLIN_SIMDATA_REQUEST_SIZE];
    // Byte i holds i, so the recorded input below starts 00 01 02 03.
    for (int i = 0; i < PELLIN_SIMDATA_REQUEST_SIZE; ++i) request[i] = static_cast<unsigned char>(i);
    unsigned char answer[PELLIN_SIMDATA_ANSWER_SIZE] = {};
    ASSERT_EQ(pellin_GetSimDataFromCoder(request, answer, err), 0) << err;
    EXPECT_EQ(answer[0], 1);
    // The reference coder's pattern: for byte 24 that is (24 × 7 + 3) mod 256 = 171.
    EXPECT_EQ(answer[24], (24 * 7 + 3) % 256);
    const unsigned char btId[6] = {0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
    EXPECT_EQ(std::memcmp(answer + 592, btId, 6), 0);
    // The coder call row shows the wrapper sent all 168 request bytes to the SIMDATA coder.
    EXPECT_EQ(admin.value("SELECT coder || ':' || insize || ':' || encode(substring(input FROM 1 FOR 4), 'hex') "
                          "FROM mero.coder_call"),
              "SIMDATA:168:00010203");
}

TEST_F(PellinDb, AFailingCoderIsAFailure) {
    // A non-zero result in the coder's row makes the coder fail; only a non-zero answer is
    // checked, not its text.
    admin.exec("UPDATE mero.coder SET result = 3 WHERE coder = 'SIMDATA'");
    unsigned char request[PELLIN_SIMDATA_REQUEST_SIZE] = {};
    unsigned char answer[PELLIN_SIMDATA_ANSWER_SIZE] = {};
    EXPECT_NE(pellin_GetSimDataFromCoder(request, answer, err), 0);
}

TEST_F(PellinDb, AReportOfVersionOneIsStored) {
    unsigned char report[PELLIN_REPORT_SIZE] = {};
    // Byte 0 holds the report version, and the record itself is copied in from byte 4.
    report[0] = 1;
    Varn_DorlepData rec{};
    std::strcpy(rec.imei_nr, "350000000000011");
    rec.pruefstatus = 3;
    std::strcpy(rec.pruef_datum, "2026-12-10 12:00:00");
    std::strcpy(rec.comp_datum, "2000-01-01 01:01:01");
    rec.iZpos = 111;
    std::memcpy(report + 4, &rec, sizeof rec);
    ASSERT_EQ(pellin_DoMeroReport(report, err), 0) << err;
    EXPECT_EQ(admin.value("SELECT imei_nr || ':' || pruefstatus || ':' || zpos FROM mero.report"),
              "350000000000011:3:111");
}

TEST_F(PellinDb, AFileIsStoredFetchedBackAndDeleted) {
    const testsupport::ScratchDir scratch("pellin-files");
    ASSERT_TRUE(scratch.ok());
    const std::string dir = scratch.path(), name = "350000000000011.bin";
    // The std::string is built with an explicit length of 8, so the embedded NUL byte is kept and
    // must survive the round trip.
    std::ofstream(dir + "/" + name, std::ios::binary) << std::string("\x01\x00\x02 data", 8);
    ASSERT_EQ(pellin_PutFile("350000000000011", "bin", dir.c_str(), name.c_str(), err), 0) << err;
    // The local copy is removed first, so the file that GetFile writes back can only come from the
    // database.
    std::filesystem::remove(dir + "/" + name);
    ASSERT_EQ(pellin_GetFile("350000000000011", "bin", dir.c_str(), err), 0) << err;
    std::ifstream in(dir + "/" + name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x01\x00\x02 data", 8));
    ASSERT_EQ(pellin_DeleteFile("350000000000011", "bin", err), 0) << err;
    EXPECT_EQ(admin.value("SELECT count(*) FROM mero.imei_file"), "0");
}

} // namespace
