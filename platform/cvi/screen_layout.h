// Inside the front end: where everything goes on the screen, as plain code
// (screen_layout.cpp). It takes the panel, the terminal's size and the
// focus as values and reads nothing of the terminal, so its rules are
// checked without one.
//
// Layout, top to bottom: the panel's title; its controls in file order,
// flowing left to right (numeric fields "label [ value ]", buttons
// "[ label ]"; a text control takes whole rows: it wraps over up to three,
// and the three are its own whatever its text, so that a longer status
// never moves the rest nor turns a panel that fits into a notice); the
// separator above the output pane; the output pane (the rows left, maybe
// none); the help line.
#pragma once

#include "panel_model.h"

#include <string>
#include <string_view>
#include <vector>

namespace cvi_layout {

// Rows a text control takes (its text is cut after them).
constexpr int kTextRows = 3;
// Rows from the separator on: the separator and the help line; the output
// pane between them may have none (it is no control).
constexpr int kRowsFromSeparator = 2;
// The longest entry typed into a numeric field.
constexpr std::size_t kEditMax = 11;

struct Size {
    int cols = 0;
    int rows = 0;
    bool operator==(const Size&) const = default;
};

// The control the focus rests on, and the entry typed into it when it is a
// numeric field being edited.
struct Focus {
    const cvi_panel::Control* control = nullptr;
    bool editing = false;
    std::string edit;
};

struct Placed {
    const cvi_panel::Control* control;
    int y, x;
    std::vector<std::string> rows;  // a face, or the rows of a text control
};

struct Layout {
    std::vector<Placed> placed;
    int separator = 0;  // the row above the output pane
    bool whole = true;  // every face fits in the width
};

// The text fit for one screen line: control bytes shown as "\xNN"
// (cvi_shown_text.h), newline and tab as blanks; a CR ending a line goes.
std::string printable(const std::string& s);

// Lines of at most `width` characters: a newline breaks the line, a line
// too long breaks at its last blank that keeps it within the width (the
// blank goes), a word too long for a line is cut.
std::vector<std::string> wrap(std::string_view text, int width);

// What a control shows with this focus.
std::string control_face(const cvi_panel::Control& c, const Focus& focus);

// The panel as it is drawn at this width.
Layout lay_out(const cvi_panel::Panel& p, int cols, const Focus& focus);

// The size the panel needs at this width (or at the narrowest width that
// holds every control, when this one does not): every control whole, a
// numeric field with the widest entry it can take, a text control with all
// its rows, the separator and the help line.
Size needed_size(const cvi_panel::Panel& p, int cols);

// Whether a terminal of this size holds the whole panel.
bool fits(const cvi_panel::Panel& p, Size terminal);

// The notice shown instead of a panel that does not fit: "terminal too
// small for the panel: at least CxR", centred; on one line when it fits,
// else each of its two phrases on lines of its own, wrapped at blanks.
struct Line {
    int y, x;
    std::string text;
};
std::vector<Line> notice(const cvi_panel::Panel& p, Size terminal);

// Where a dialog's box goes: centred, at least 30 columns wide, as wide as
// its title or message (plus frame and margins) allows, with the message
// wrapped in it (cut to the rows the terminal has) and `extra` rows left
// below the message for its button or entry.
struct Box {
    int y, x, height, width;
    std::vector<std::string> message;
};
Box dialog_box(const std::string& title, const std::string& message, int extra, Size terminal);

} // namespace cvi_layout
