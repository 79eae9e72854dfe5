// The back-ends' own trace: where its lines go, and what a refused session
// leaves there (no server needed: a folder where none listens).
#include "library_trace.h"
#include "scratch_dir.h"
#include "session_open.h"
#include "tests/trace_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs `body` with standard error captured; returns what it wrote.
template <typename F>
std::string standard_error_of(F body) {
    testing::internal::CaptureStderr();
    body();
    return testing::internal::GetCapturedStderr();
}

TEST(VarndbTrace, LinesGoToStandardErrorWhole) {
    const std::string written = standard_error_of([] {
        varndb::trace("first line");
        varndb::trace("second: with \"quotes\"");
    });
    EXPECT_EQ(written, "VaRndb.dll: first line\nVaRndb.dll: second: with \"quotes\"\n");
}

TEST(VarndbTrace, ASinkTakesTheLinesInstead) {
    std::string written;
    {
        varndb_test::TraceCapture capture;
        written = standard_error_of([] { varndb::trace("kept"); });
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"VaRndb.dll: kept"});
    }
    EXPECT_EQ(written, "");
    // The capture gave the previous sink (none) back.
    EXPECT_EQ(standard_error_of([] { varndb::trace("again"); }), "VaRndb.dll: again\n");
}

TEST(VarndbSessionOpen, NoServerTracesTheReasonLineByLine) {
    testsupport::ScratchDir noServer("varndb-no-server");
    ASSERT_TRUE(noServer.ok());
    varndb_test::TraceCapture trace;
    const std::string database = "host=" + noServer.path() + " port=5432 dbname=mero";
    EXPECT_EQ(varndb::open_session("st01", "secret", database.c_str()), -12541);
    ASSERT_GE(trace.lines().size(), 1u);
    EXPECT_EQ(trace.lines()[0], "VaRndb.dll: db_connect refused (-12541): connection to server on socket \"" +
                                    noServer.path() + "/.s.PGSQL.5432\" failed: No such file or directory")
        << trace.text();
    for (const auto& line : trace.lines()) {
        EXPECT_EQ(line.rfind("VaRndb.dll: db_connect refused (-12541): ", 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
}

} // namespace
