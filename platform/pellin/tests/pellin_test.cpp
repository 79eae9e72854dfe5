// The wrapper's own rules, without a database: the connect text, scripted
// answers and the checks on what the back-end gives back, the local delete.
#include "pellin_test.h"
#include "scratch_dir.h"

#include "tracer_test.h"
#include "varndb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Runs with no database. Each test clears the scripts and recorded calls, so calls with no script
// go to the back-end.
class Pellin : public ::testing::Test {
protected:
    void SetUp() override { pellin_test::reset(); }
    char err[PELLIN_ERRTEXT_SIZE] = "";
};

struct BadText {
    const char* name;
    const char* text;
};
void PrintTo(const BadText& b, std::ostream* os) { *os << b.name; }

class PellinBadConnectText : public Pellin, public ::testing::WithParamInterface<BadText> {};

// Every malformed text, null included, gets the same fixed error text and a non-zero result.
TEST_P(PellinBadConnectText, IsRefusedWithATextBeforeAnyDatabaseCall) {
    EXPECT_NE(pellin_Connect(GetParam().text, 0, 0, 0, err), 0);
    EXPECT_STREQ(err, "pellin_Connect: connect text is not user/password@database");
}

INSTANTIATE_TEST_SUITE_P(Texts, PellinBadConnectText,
                         ::testing::Values(BadText{"Empty", ""}, BadText{"NoSlash", "user@db"},
                                           BadText{"NoAt", "user/password"}, BadText{"NoUser", "/pw@db"},
                                           BadText{"NoDatabase", "user/pw@"},
                                           BadText{"AtBeforeSlash", "user@db/pw"},
                                           BadText{"OnlyOptions", ";debugblocks"}, BadText{"Null", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pellin, AScriptedAnswerReplacesTheDatabaseAndTheCallIsRecorded) {
    // Positional script fields as these tests use them: result, error text, a text answer, a byte
    // answer, and the number of calls answered (1 here).
    pellin_test::script("pellin_Connect", {0, "", "", {}, 1});
    EXPECT_EQ(pellin_Connect("u/p@d;debugblocks", 1, 2, 3, err), 0);
    pellin_test::script("pellin_PutFile", {-5, "disk full", "", {}, 1});
    // A scripted result is passed back as is (-5), with the scripted text as the error text.
    EXPECT_EQ(pellin_PutFile("350000000000011", "bin", "/tmp/x", "350000000000011.bin", err), -5);
    EXPECT_STREQ(err, "disk full");
    auto calls = pellin_test::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].texts, std::vector<std::string>{"u/p@d;debugblocks"});
    // The connect's three integer arguments are recorded as numbers, and its text is recorded as
    // given, options included.
    EXPECT_EQ(calls[0].numbers, (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(calls[1].texts,
              (std::vector<std::string>{"350000000000011", "bin", "/tmp/x", "350000000000011.bin"}));
}

TEST_F(Pellin, AScriptForEveryCallKeepsAnswering) {
    // A count of -1 keeps the script answering every call; each of the three calls is still
    // recorded.
    pellin_test::script("pellin_DeleteFile", {0, "", "", {}, -1});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pellin_DeleteFile("1", "bin", err), 0);
    EXPECT_EQ(pellin_test::calls("pellin_DeleteFile").size(), 3u);
}

// A session that finds no server: the back-end's text stays the bare code,
// and the trace session holds the reason, line by line; a later call that
// connects nothing traces nothing more.
TEST_F(Pellin, ARefusedSessionLeavesItsReasonInTheTraceAndTheBareCodeInTheText) {
    tracer_test::reset();
    TracerSession session = 0;
    ASSERT_EQ(tracer_init("", &session), TRACER_OK);
    // The wrapper traces refusals to PELLIN_TRACE_SESSION, so the test needs tracer_init to hand
    // out that same session.
    ASSERT_EQ(session, PELLIN_TRACE_SESSION);
    // A socket directory that does not exist makes the server connection fail; the wrapper's text
    // keeps only the back-end's code.
    EXPECT_NE(pellin_Connect("st1/pw@host=/nonexistent-phoneline dbname=x", 0, 0, 0, err), 0);
    EXPECT_STREQ(err, "VaRndb.dll: db_connect returns -12541!");
    const std::vector<std::string> lines = tracer_test::lines(session);
    ASSERT_GE(lines.size(), 1u);
    // The expected first line is the connection library's socket message, using PGPORT when it is
    // set and otherwise 5432.
    EXPECT_EQ(lines[0], "db_connect refused: connection to server on socket "
                        "\"/nonexistent-phoneline/.s.PGSQL." + std::string(std::getenv("PGPORT") ? std::getenv("PGPORT") : "5432") +
                        "\" failed: No such file or directory");
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("db_connect refused: ", 0), 0u) << line;
    char version[PELLIN_REVISION_SIZE] = "";
    // A call that opens no session leaves the refusal count unchanged, so the trace must not grow.
    ASSERT_EQ(pellin_RevisionQuery(version, 0), 0);
    EXPECT_EQ(tracer_test::lines(session).size(), lines.size());
    tracer_test::reset();
}

TEST_F(Pellin, AServiceCodeIsWrittenWholeUpTo127Characters) {
    // Eight spare bytes filled with 'z' reveal any write past the end of the buffer.
    char code[PELLIN_SERVICE_CODE_SIZE + 8];
    std::memset(code, 'z', sizeof code);
    pellin_test::script("pellin_GetServiceCode", {0, "", std::string(300, '7'), {}, 1});
    ASSERT_EQ(pellin_GetServiceCode("350000000000011", code, err), 0);
    EXPECT_EQ(std::strlen(code), 127u);
    // 127 characters plus the NUL end at index 127, so the byte after it must still be 'z'.
    EXPECT_EQ(code[128], 'z');
}

// The length of the scripted byte answer and the expected outcome: 0 for success, -1 for any
// failure.
struct FsnCase {
    const char* name;
    std::size_t length;
    int result;
};
void PrintTo(const FsnCase& c, std::ostream* os) { *os << c.name; }
class PellinFsnLength : public Pellin, public ::testing::WithParamInterface<FsnCase> {};

TEST_P(PellinFsnLength, OnlyExactly16BytesAreAFlashSerialNumber) {
    unsigned char fsn[16];
    std::memset(fsn, 0xEE, sizeof fsn);
    int len = 16;
    pellin_test::script("pellin_GetFlashSerialNumber",
                        {0, "", "", std::vector<unsigned char>(GetParam().length, 0x31), 1});
    // Any non-zero result is folded to -1, so only success and failure are compared.
    EXPECT_EQ(pellin_GetFlashSerialNumber(fsn, &len, err) == 0 ? 0 : -1, GetParam().result);
    // The buffer takes the answer's bytes only on success; otherwise the 0xEE fill stays.
    EXPECT_EQ(fsn[0], GetParam().result == 0 ? 0x31 : 0xEE);
}

INSTANTIATE_TEST_SUITE_P(Lengths, PellinFsnLength,
                         ::testing::Values(FsnCase{"Fifteen", 15, -1}, FsnCase{"Sixteen", 16, 0},
                                           FsnCase{"Seventeen", 17, -1}, FsnCase{"None", 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pellin, AFlashSerialBufferBelow16BytesIsRefused) {
    unsigned char fsn[16];
    int len = 15;
    // A length below 16 is refused before the call is recorded, so no script or back-end is
    // reached.
    EXPECT_NE(pellin_GetFlashSerialNumber(fsn, &len, err), 0);
    EXPECT_TRUE(pellin_test::calls().empty());
}

TEST_F(Pellin, ASimDataAnswerOfAnotherSizeLeavesTheAnswerUntouched) {
    unsigned char request[PELLIN_SIMDATA_REQUEST_SIZE] = {1, 0, 0, 0};
    unsigned char answer[PELLIN_SIMDATA_ANSWER_SIZE] = {};
    answer[0] = 1;
    // One byte short of the 600 expected; the answer buffer must keep its prior bytes (1 then 0).
    pellin_test::script("pellin_GetSimDataFromCoder", {0, "", "", std::vector<unsigned char>(599, 0xAB), 1});
    EXPECT_NE(pellin_GetSimDataFromCoder(request, answer, err), 0);
    EXPECT_STREQ(err, "pellin_GetSimDataFromCoder: answer of 599 bytes instead of 600");
    EXPECT_EQ(answer[0], 1);
    EXPECT_EQ(answer[1], 0);
    // The recorded request holds all 168 request bytes even though the answer was refused.
    EXPECT_EQ(pellin_test::calls()[0].bytes.size(), 168u);
}

TEST_F(Pellin, AReportOfAnotherVersionIsRefused) {
    // Byte 0, the version, is 2; only version 1 is accepted.
    unsigned char report[PELLIN_REPORT_SIZE] = {2};
    EXPECT_NE(pellin_DoMeroReport(report, err), 0);
    EXPECT_STREQ(err, "pellin_DoMeroReport: report version 2, expected 1");
}

TEST_F(Pellin, PrepWSimT48DoesNothingAndSucceeds) { EXPECT_EQ(pellin_fctPrepWSimT48(4, 8), 0); }

TEST_F(Pellin, DeleteBinFileFromDiskRemovesTheLocalFileAndSaysWhenItCannot) {
    const testsupport::ScratchDir scratch("pellin-del");
    ASSERT_TRUE(scratch.ok());
    const std::string path = scratch.file("350000000000011.bin");
    std::ofstream(path) << "x";
    EXPECT_EQ(pellin_DeleteBinFileFromDisk(path.c_str(), err), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The second delete finds no file, and the text carries the path and the system's reason.
    EXPECT_NE(pellin_DeleteBinFileFromDisk(path.c_str(), err), 0);
    EXPECT_EQ(std::string(err), "remove(" + path + ") failed: No such file or directory");
}

TEST_F(Pellin, RevisionQueryNamesTheWrapperAndTheBackEnd) {
    char version[PELLIN_REVISION_SIZE] = "";
    ASSERT_EQ(pellin_RevisionQuery(version, 0), 0);
    char backEnd[VARNDB_ERRTEXT_SIZE] = "";
    varndb_GetDllVersion(backEnd, sizeof backEnd);
    // The revision text is the wrapper's name and version with the back-end's version in
    // parentheses.
    EXPECT_EQ(std::string(version), std::string("pellin 1.0 (") + backEnd + ")");
    EXPECT_STRNE(backEnd, "");
}

} // namespace
