/*
 * Tests a tracing API in which each session is set up from a colon-separated KEY:value text and
 * sends its lines to the terminal, to numbered rotating files, or to both. The tracer_test hooks
 * capture written lines in memory per session. They also let a test turn that capture off, clear
 * it and reset it. The fixture resets those hooks around every test. It hands out one scratch
 * folder per test, made on first use, so that file output lands there and is removed afterwards.
 */
#include "tracer_test.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class Tracer : public ::testing::Test {
protected:
    // Resetting both before and after each test keeps lines and sessions one test leaves in the
    // hooks from reaching the next.
    void SetUp() override { tracer_test::reset(); }
    void TearDown() override { tracer_test::reset(); }
    // A fresh folder for trace files, removed after the test.
    std::string dir() {
        // The folder is made only on the first call, so tests without files make none; later calls
        // return the same folder.
        if (!dir_) dir_.emplace("tracer_test");
        return dir_->path();
    }
    // Reads the whole file through its buffer; a file that cannot be opened reads as an empty
    // string.
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    // Held in an optional because ScratchDir cannot be copied and is wanted only on demand; it is
    // destroyed with the fixture, which removes the folder.
    std::optional<testsupport::ScratchDir> dir_;
};

struct SettingsCase {
    const char* name;
    const char* settings;
    int status;
};
// Prints only the case name, so failure messages show which settings text failed.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class TracerSettings : public Tracer, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(TracerSettings, IsAcceptedOrRefused) {
    // -7 is a value a refused init must leave untouched, as the else branch checks.
    TracerSession s = -7;
    EXPECT_EQ(tracer_init(GetParam().settings, &s), GetParam().status);
    if (GetParam().status == TRACER_OK) {
        EXPECT_GT(s, 0);
        EXPECT_EQ(tracer_close(s), TRACER_OK);
    } else {
        EXPECT_EQ(s, -7);  // nothing handed out
    }
}

// The cases fix the settings grammar: upper-case keys, each at most once, strict key/value pairs
// with no trailing colon, and flags 0 or 1 only. MAXFILES must be 1 to 999, and leading zeros are
// allowed, as "010" shows. FILENAME must not be empty, and the empty text is valid.
INSTANTIATE_TEST_SUITE_P(
    Texts, TracerSettings,
    ::testing::Values(SettingsCase{"Station", "TERMINAL:1:FILE:1:MAXFILES:010:FILENAME:tracefile", TRACER_OK},
                      SettingsCase{"Empty", "", TRACER_OK},
                      SettingsCase{"OtherOrder", "FILENAME:x:MAXFILES:3:TERMINAL:0", TRACER_OK},
                      SettingsCase{"MaxFilesUpperBound", "MAXFILES:999", TRACER_OK},
                      SettingsCase{"MaxFilesZero", "MAXFILES:0", TRACER_ERR_SETTINGS},
                      SettingsCase{"MaxFilesTooLong", "MAXFILES:1000", TRACER_ERR_SETTINGS},
                      SettingsCase{"MaxFilesNegative", "MAXFILES:-1", TRACER_ERR_SETTINGS},
                      SettingsCase{"FlagTwo", "TERMINAL:2", TRACER_ERR_SETTINGS},
                      SettingsCase{"FlagText", "FILE:yes", TRACER_ERR_SETTINGS},
                      SettingsCase{"MissingValue", "TERMINAL:1:FILE", TRACER_ERR_SETTINGS},
                      SettingsCase{"TrailingColon", "TERMINAL:1:", TRACER_ERR_SETTINGS},
                      SettingsCase{"UnknownKey", "COLOUR:1", TRACER_ERR_SETTINGS},
                      SettingsCase{"RepeatedKey", "TERMINAL:1:TERMINAL:0", TRACER_ERR_SETTINGS},
                      SettingsCase{"EmptyFileName", "FILENAME:", TRACER_ERR_SETTINGS},
                      SettingsCase{"LowerCaseKey", "terminal:1", TRACER_ERR_SETTINGS}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tracer, NullArgumentsAndUnknownSessionsGiveErrors) {
    TracerSession s = 0;
    EXPECT_EQ(tracer_init(nullptr, &s), TRACER_ERR_ARG);
    EXPECT_EQ(tracer_init("", nullptr), TRACER_ERR_ARG);
    // 0 and -1 are never valid handles, and 42 is a positive one this test never received, so
    // every call must refuse each of them.
    for (TracerSession bad : {0, -1, 42}) {
        EXPECT_EQ(tracer_write(bad, "x"), TRACER_ERR_SESSION);
        EXPECT_EQ(tracer_openFile(bad), TRACER_ERR_SESSION);
        EXPECT_EQ(tracer_closeFile(bad), TRACER_ERR_SESSION);
        EXPECT_EQ(tracer_close(bad), TRACER_ERR_SESSION);
    }
    ASSERT_EQ(tracer_init("", &s), TRACER_OK);
    EXPECT_EQ(tracer_write(s, nullptr), TRACER_ERR_ARG);
    // A refused write leaves nothing in the capture.
    EXPECT_TRUE(tracer_test::all_lines().empty());
}

// all_lines keeps (session, text) pairs in write order across sessions, so index 1 is b's "two".
TEST_F(Tracer, CaptureKeepsEachSessionsLinesAndAClosedSessionRefusesWrites) {
    TracerSession a = 0, b = 0;
    ASSERT_EQ(tracer_init("", &a), TRACER_OK);
    ASSERT_EQ(tracer_init("", &b), TRACER_OK);
    EXPECT_NE(a, b);
    EXPECT_EQ(tracer_write(a, "one"), TRACER_OK);
    EXPECT_EQ(tracer_write(b, "two"), TRACER_OK);
    EXPECT_EQ(tracer_write(a, "three"), TRACER_OK);
    EXPECT_EQ(tracer_test::lines(a), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(tracer_test::lines(b), (std::vector<std::string>{"two"}));
    ASSERT_EQ(tracer_test::all_lines().size(), 3u);
    EXPECT_EQ(tracer_test::all_lines()[1], std::make_pair(b, std::string("two")));

    EXPECT_EQ(tracer_close(a), TRACER_OK);
    EXPECT_EQ(tracer_write(a, "late"), TRACER_ERR_SESSION);
    // Closing a session keeps what it already captured; only the later write is refused.
    EXPECT_EQ(tracer_test::lines(a).size(), 2u);
    tracer_test::clear_lines();
    EXPECT_TRUE(tracer_test::all_lines().empty());
}

TEST_F(Tracer, TerminalOutputIsOneLineEach) {
    TracerSession s = 0;
    ASSERT_EQ(tracer_init("TERMINAL:1", &s), TRACER_OK);
    ::testing::internal::CaptureStdout();
    tracer_write(s, "first");
    tracer_write(s, "second");
    // Each write reaches stdout as its text plus one newline.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "first\nsecond\n");

    TracerSession quiet = 0;
    ASSERT_EQ(tracer_init("TERMINAL:0", &quiet), TRACER_OK);
    ::testing::internal::CaptureStdout();
    tracer_write(quiet, "hidden");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// Without the capture (a program that never asked for it) no line stays in
// memory, however many are written; the outputs still get every line.
TEST_F(Tracer, WithoutTheCaptureNoLineStaysInMemory) {
    const std::string base = dir() + "/quiet";
    TracerSession s = 0;
    ASSERT_EQ(tracer_init(("FILE:1:FILENAME:" + base).c_str(), &s), TRACER_OK);
    ASSERT_EQ(tracer_openFile(s), TRACER_OK);
    // Capture is turned off only after the file is open, so the 10000 writes alone are what must
    // leave memory empty.
    tracer_test::set_capture(false);
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(tracer_write(s, "a line of the station"), TRACER_OK);
    EXPECT_TRUE(tracer_test::all_lines().empty());
    ASSERT_EQ(tracer_closeFile(s), TRACER_OK);
    // sizeof of the literal counts its NUL, giving 21 + 1 = 22, the bytes each line takes in the
    // file with its newline: 10000 × 22 = 220000.
    EXPECT_EQ(fs::file_size(base + ".001"), 10000u * sizeof "a line of the station");
    // A test that clears the lines asks for them again.
    tracer_test::clear_lines();
    tracer_write(s, "kept");
    EXPECT_EQ(tracer_test::lines(s), std::vector<std::string>{"kept"});
}

// A raw buffer traced as a line: the terminal shows its control bytes, the
// file keeps the bytes as written.
TEST_F(Tracer, TheTerminalShowsControlBytesTheFileKeepsThem) {
    const std::string base = dir() + "/raw";
    TracerSession s = 0;
    ASSERT_EQ(tracer_init(("TERMINAL:1:FILE:1:FILENAME:" + base).c_str(), &s), TRACER_OK);
    ASSERT_EQ(tracer_openFile(s), TRACER_OK);
    ::testing::internal::CaptureStdout();
    // On the terminal, bytes such as ESC, 0xab and 0x01 appear as a backslash, x and two
    // lower-case hex digits, while printable bytes pass unchanged.
    tracer_write(s, "\x1b[2J\xab\x01 text");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\\x1b[2J\\xab\\x01 text\n");
    ASSERT_EQ(tracer_closeFile(s), TRACER_OK);
    EXPECT_EQ(read(base + ".001"), "\x1b[2J\xab\x01 text\n");
    EXPECT_EQ(tracer_test::lines(s), std::vector<std::string>{"\x1b[2J\xab\x01 text"});
}

// Each openFile ends the current file and shifts older ones up a number, so .001 is always the
// newest. With MAXFILES 3, run 1 goes .001 → .002 → .003 and is dropped at the fourth open. A
// write made before any file is opened succeeds but is stored in none.
TEST_F(Tracer, FilesAreNumberedAndRotateAtTheStatedCount) {
    const std::string base = dir() + "/tracefile";
    const std::string settings = "FILE:1:MAXFILES:003:FILENAME:" + base;
    TracerSession s = 0;
    ASSERT_EQ(tracer_init(settings.c_str(), &s), TRACER_OK);
    EXPECT_EQ(tracer_write(s, "before any file"), TRACER_OK);
    for (int run = 1; run <= 4; ++run) {
        ASSERT_EQ(tracer_openFile(s), TRACER_OK);
        tracer_write(s, ("run " + std::to_string(run)).c_str());
    }
    ASSERT_EQ(tracer_closeFile(s), TRACER_OK);
    EXPECT_EQ(read(base + ".001"), "run 4\n");
    EXPECT_EQ(read(base + ".002"), "run 3\n");
    EXPECT_EQ(read(base + ".003"), "run 2\n");
    EXPECT_FALSE(fs::exists(base + ".004"));  // run 1 was dropped

    // After closeFile the write has no file to go to, so .001 keeps only "run 4".
    tracer_write(s, "after close");  // no file open: not written anywhere
    EXPECT_EQ(read(base + ".001"), "run 4\n");
    EXPECT_EQ(tracer_close(s), TRACER_OK);
}

// With FILE:0, openFile still reports success but creates nothing.
TEST_F(Tracer, OpenFileWithoutFileOutputDoesNothing) {
    TracerSession s = 0;
    ASSERT_EQ(tracer_init(("FILE:0:FILENAME:" + dir() + "/none").c_str(), &s), TRACER_OK);
    EXPECT_EQ(tracer_openFile(s), TRACER_OK);
    tracer_write(s, "x");
    EXPECT_FALSE(fs::exists(dir() + "/none.001"));
}

// The failed open leaves the session usable: writes still succeed and are captured.
TEST_F(Tracer, AFileThatCannotBeCreatedIsAnError) {
    TracerSession s = 0;
    ASSERT_EQ(tracer_init(("FILE:1:FILENAME:" + dir() + "/no/such/folder/t").c_str(), &s), TRACER_OK);
    EXPECT_EQ(tracer_openFile(s), TRACER_ERR_FILE);
    EXPECT_EQ(tracer_write(s, "still captured"), TRACER_OK);
    EXPECT_EQ(tracer_test::lines(s).size(), 1u);
}

} // namespace
