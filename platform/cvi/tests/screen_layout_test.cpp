// Where the front end puts things, checked without a terminal: the size a
// panel needs at a width, whether a terminal holds it, the notice shown
// when it does not, and the wrapping of texts.
#include "panel_model.h"
#include "screen_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using cvi_layout::Size;

// A failing command's status: longer than three rows of 80 columns.
const std::string kLongStatus =
    "Phone off: FAILED - the phone does not answer (QLIB_FTM_SET_MODE returned false after 3 tries) "
    "(Instr: sesMobile) _Tessel_DisonnectServer: no connection to the phone (Instr: sesMobile) "
    "and more text that a library may give";

struct PanelFile {
    const char* path;
    int status_id;
};
const PanelFile kTamsel{TAMSEL_PANEL_FILE, 17};
const PanelFile kDemo{CVI_PANEL_DEMO_FILE, 7};

cvi_panel::Panel load(const PanelFile& file, const std::string& status) {
    cvi_panel::Panel p;
    std::string error;
    EXPECT_EQ(cvi_panel::parse_panel_file(file.path, 1, p, error), 0) << error;
    if (cvi_panel::Control* c = p.find(file.status_id)) c->text = status;
    return p;
}

std::string shown(const std::vector<cvi_layout::Line>& lines) {
    std::ostringstream out;
    for (const cvi_layout::Line& l : lines) out << l.y << "," << l.x << " " << l.text << "\n";
    return out.str();
}

struct SizeCase {
    const char* name;
    PanelFile file;
    const std::string* status;
    Size terminal;  // too small: the notice is shown in it
    Size needed;    // at the terminal's width
    std::vector<std::string> notice;  // "row,column text"
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PanelSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PanelSize, NeedsASizeAndShowsItInTheNotice) {
    const SizeCase& c = GetParam();
    const cvi_panel::Panel p = load(c.file, *c.status);
    const Size need = cvi_layout::needed_size(p, c.terminal.cols);
    EXPECT_EQ(need.cols, c.needed.cols);
    EXPECT_EQ(need.rows, c.needed.rows);
    EXPECT_TRUE(cvi_layout::fits(p, need));
    EXPECT_FALSE(cvi_layout::fits(p, {need.cols, need.rows - 1}));
    // Narrower than it needs, no height will do.
    if (need.cols > c.terminal.cols) {
        EXPECT_FALSE(cvi_layout::fits(p, {need.cols - 1, 1000}));
    }
    EXPECT_FALSE(cvi_layout::fits(p, c.terminal));
    std::string expected;
    for (const std::string& line : c.notice) expected += line + "\n";
    EXPECT_EQ(shown(cvi_layout::notice(p, c.terminal)), expected);
}

const std::string kNoStatus;

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelSize,
    ::testing::Values(
        SizeCase{"StationAt80", kTamsel, &kNoStatus, {80, 9}, {80, 10},
                 {"4,16 terminal too small for the panel: at least 80x10"}},
        SizeCase{"StationAt80WithALongStatus", kTamsel, &kLongStatus, {80, 9}, {80, 10},
                 {"4,16 terminal too small for the panel: at least 80x10"}},
        SizeCase{"StationAt100", kTamsel, &kLongStatus, {100, 8}, {100, 9},
                 {"3,26 terminal too small for the panel: at least 100x9"}},
        SizeCase{"StationAt40", kTamsel, &kLongStatus, {40, 10}, {40, 15},
                 {"4,3 terminal too small for the panel:", "5,13 at least 40x15"}},
        SizeCase{"StationAtItsNarrowest", kTamsel, &kNoStatus, {25, 20}, {25, 21},
                 {"8,1 terminal too small for", "9,7 the panel:", "10,5 at least 25x21"}},
        SizeCase{"StationTooNarrow", kTamsel, &kLongStatus, {20, 40}, {25, 21},
                 {"18,1 terminal too small", "19,3 for the panel:", "20,3 at least 25x21"}},
        SizeCase{"DemoAt60", kDemo, &kLongStatus, {60, 7}, {60, 8},
                 {"3,6 terminal too small for the panel: at least 60x8"}}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// The status takes its three rows whatever it says: the output pane starts
// on the same row, and a long text is wrapped at blanks and cut after
// three rows.
TEST(PanelLayout, AStatusThatWrapsMovesNothing) {
    const cvi_panel::Panel quiet = load(kTamsel, "Phone off: done");
    const cvi_panel::Panel failed = load(kTamsel, kLongStatus);
    const cvi_layout::Layout a = cvi_layout::lay_out(quiet, 80, {});
    const cvi_layout::Layout b = cvi_layout::lay_out(failed, 80, {});
    EXPECT_EQ(a.separator, b.separator);
    ASSERT_FALSE(b.placed.empty());
    const cvi_layout::Placed& status = b.placed.back();
    ASSERT_EQ(status.rows.size(), 3u);
    EXPECT_EQ(status.rows[0], "Status: Phone off: FAILED - the phone does not answer (QLIB_FTM_SET_MODE");
    for (const std::string& row : status.rows) EXPECT_LE(row.size(), 78u) << row;
    EXPECT_EQ(a.placed.back().rows, std::vector<std::string>{"Status: Phone off: done"});
}

// The face of a numeric field being edited shows the entry; a field that
// fits fits with the longest entry.
TEST(PanelLayout, AFieldBeingEditedShowsItsEntry) {
    const cvi_panel::Panel p = load(kTamsel, "");
    const cvi_panel::Control& port = p.controls.front();
    EXPECT_EQ(cvi_layout::control_face(port, {}), "COM port [       1]");
    EXPECT_EQ(cvi_layout::control_face(port, {&port, true, "12345678901"}), "COM port [12345678901_]");
    EXPECT_EQ(cvi_layout::control_face(port, {&port, false, "7"}), "COM port [       1]");
    const Size need = cvi_layout::needed_size(p, 25);
    const cvi_layout::Layout l = cvi_layout::lay_out(p, need.cols, {&port, true, "12345678901"});
    EXPECT_TRUE(l.whole);
}

struct WrapCase {
    const char* name;
    const char* text;
    int width;
    std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class TextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, BreaksAtBlanksNewlinesAndTheWidth) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(cvi_layout::wrap(c.text, c.width), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextWrap,
    ::testing::Values(WrapCase{"Fits", "LED off?", 20, {"LED off?"}},
                      WrapCase{"Empty", "", 20, {""}},
                      WrapCase{"AtTheLastBlank", "one two three four", 9, {"one two", "three", "four"}},
                      WrapCase{"AWordTooLongIsCut", "123456789012 ab", 5, {"12345", "67890", "12 ab"}},
                      WrapCase{"NewlinesBreak", "a\n\nb c", 9, {"a", "", "b c"}},
                      WrapCase{"BlanksInsideStay", "a  b   c", 4, {"a  b", "  c"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

// A dialog's box: centred, at least 30 columns, its message wrapped inside
// the frame and cut to the rows the terminal has.
TEST(DialogBox, IsCentredAndHoldsItsMessage) {
    const cvi_layout::Box small = cvi_layout::dialog_box("LED", "LED off?", 2, {100, 30});
    EXPECT_EQ(small.width, 30);
    EXPECT_EQ(small.height, 7);
    EXPECT_EQ(small.x, 35);
    EXPECT_EQ(small.y, 11);
    EXPECT_EQ(small.message, std::vector<std::string>{"LED off?"});

    const std::string long_text(200, 'x');
    const cvi_layout::Box cut = cvi_layout::dialog_box("Info", long_text + "\tend", 2, {40, 8});
    EXPECT_EQ(cut.width, 36);
    EXPECT_EQ(cut.message.size(), 2u);
    EXPECT_EQ(cut.height, 8);
    EXPECT_EQ(cut.message[0], std::string(32, 'x'));

    const cvi_layout::Box shown = cvi_layout::dialog_box("Info", "a\x1b[2Jb", 2, {80, 24});
    EXPECT_EQ(shown.message, std::vector<std::string>{"a\\x1b[2Jb"});
}

} // namespace
