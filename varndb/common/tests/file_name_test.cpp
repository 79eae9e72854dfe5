// How a folder and a file name make a path, and which names are refused.
#include "file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One join case: name labels the test and is all PrintTo shows, directory and file are join_path's
// arguments, and path is the exact string it must return.
struct PathRow {
    const char* name;
    const char* directory;
    const char* file;
    const char* path;
};
// Googletest picks up this overload when it prints a parameter, so a failing row shows its short
// name rather than the raw bytes of the struct.
void PrintTo(const PathRow& r, std::ostream* os) { *os << r.name; }

class JoinPath : public ::testing::TestWithParam<PathRow> {};

// The rows show the rule: a '/' is added only when the directory is non-empty and does not already
// end in '/' or '\\', so "in" gives "in/a.bin", "/" gives "/a.bin" and "" gives just "a.bin".
TEST_P(JoinPath, PutsOneSeparator) {
    EXPECT_EQ(varndb::join_path(GetParam().directory, GetParam().file), GetParam().path);
}

// The lambda names each test after its row, for example Rows/JoinPath.PutsOneSeparator/Root, so
// these names must stay unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, JoinPath,
                         ::testing::Values(PathRow{"Plain", "/data/in", "a.bin", "/data/in/a.bin"},
                                           PathRow{"TrailingSlash", "/data/in/", "a.bin", "/data/in/a.bin"},
                                           PathRow{"TrailingBackslash", "C:\\in\\", "a.bin", "C:\\in\\a.bin"},
                                           PathRow{"EmptyDirectory", "", "a.bin", "a.bin"},
                                           PathRow{"Root", "/", "a.bin", "/a.bin"},
                                           PathRow{"Relative", "in", "a.bin", "in/a.bin"}),
                         [](const auto& info) { return std::string(info.param.name); });

// file is a std::string so that rows can be built with std::string(129, 'n'); fault is the exact
// text expected from file_name_fault.
struct NameRow {
    const char* name;
    std::string file;
    const char* fault;  // nullptr: accepted
};
void PrintTo(const NameRow& r, std::ostream* os) { *os << r.name; }

constexpr const char* kTemporary = "File name is kept for temporary files [.varndb-fetch.*]!";

class FileName : public ::testing::TestWithParam<NameRow> {};

// A row that should pass streams the returned text into the failure message, so a wrong refusal
// shows its reason; the other rows compare text by content, not by pointer.
TEST_P(FileName, OneRule) {
    const char* fault = varndb::file_name_fault(GetParam().file);
    if (!GetParam().fault) {
        EXPECT_EQ(fault, nullptr) << fault;
    } else {
        EXPECT_STREQ(fault, GetParam().fault);
    }
}

// The rows fix the bounds: 129 characters pass and 130 fail, "x..y" passes while "." and ".."
// fail, and the reserved prefix counts only at the start, in lower case and with its final dot.
INSTANTIATE_TEST_SUITE_P(
    Rows, FileName,
    ::testing::Values(NameRow{"Plain", "a.bin", nullptr}, NameRow{"Blanks", "calibration data 1.bin", nullptr},
                      NameRow{"Hidden", ".hidden", nullptr}, NameRow{"Dots", "a.b.c", nullptr},
                      NameRow{"TwoDotsInside", "x..y", nullptr}, NameRow{"Longest", std::string(129, 'n'), nullptr},
                      NameRow{"Empty", "", "File name is empty!"}, NameRow{"Dot", ".", "File name holds a path!"},
                      NameRow{"DotDot", "..", "File name holds a path!"},
                      NameRow{"Parent", "../a", "File name holds a path!"},
                      NameRow{"Subfolder", "a/b", "File name holds a path!"},
                      NameRow{"Absolute", "/abs", "File name holds a path!"},
                      NameRow{"Backslash", "a\\b", "File name holds a path!"},
                      NameRow{"TrailingSlash", "dir/", "File name holds a path!"},
                      NameRow{"OneTooLong", std::string(130, 'n'), "File name is too long [>129]!"},
                      NameRow{"FetchTemporary", ".varndb-fetch.123.0", kTemporary},
                      NameRow{"FetchPrefixAlone", ".varndb-fetch.", kTemporary},
                      NameRow{"FetchPrefixOtherCase", ".VARNDB-FETCH.1.0", nullptr},
                      NameRow{"FetchPrefixCut", ".varndb-fetch", nullptr},
                      NameRow{"FetchPrefixInside", "a.varndb-fetch.1.0", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
