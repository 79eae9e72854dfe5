// The full-screen terminal front end (ncurses): the panel as the layout
// places it (screen_layout.h), with the output pane showing the last lines
// the program wrote to stdout and stderr, and a help line that names the
// button whose callback is running. The terminal under it is
// screen_terminal.cpp; popups are modal dialogs (screen_dialog.cpp).
//
// Keys: Tab, arrows and Shift-Tab move the focus; Enter presses the focused
// button; digits (and '-') edit the focused numeric field, Backspace
// corrects, Enter or moving on stores the value (coerced into its range),
// Esc drops the edit; Page Up and Page Down scroll the output pane back over
// the lines it keeps; Ctrl-L repaints the whole screen. Keys typed while a
// button's callback runs are dropped when it returns: a key meant for the
// panel as it was must not press whatever has the focus afterwards.
//
// A terminal too small for the whole panel shows only a notice with the
// size needed; keys then move and press nothing, open dialogs are hidden
// too, and the panel comes back as it was when the terminal grows.
#include "screen.h"

#include "panel_model.h"
#include "screen_layout.h"
#include "screen_output.h"
#include "screen_terminal.h"

#include "pclock.h"

#include <curses.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvi_layout::printable;
using namespace cvi_terminal;

constexpr pclock::Millis kOutputRefreshMs = 200;

struct State {
    bool active = false;
    int panel = 0;
    std::deque<std::string> lines;
    long lines_seen = 0;
    std::size_t max_lines = 10000;
    bool numbers = false;
    std::size_t focus = 0;
    bool editing = false;
    std::string edit;
    std::string busy;
    std::size_t scroll = 0;  // output lines scrolled back from the newest
    int pane_height = 1;     // rows of the output pane at the last draw
    pclock::TaskId tick = 0;
    bool exit_hook = false;
};

State& st() {
    static State s;
    return s;
}

cvi_panel::Panel* panel() { return cvi_panel::find_panel(st().panel); }

// Controls the focus can rest on: numeric fields and buttons.
std::vector<cvi_panel::Control*> focusable() {
    std::vector<cvi_panel::Control*> out;
    if (cvi_panel::Panel* p = panel()) {
        for (cvi_panel::Control& c : p->controls) {
            if (c.kind != cvi_panel::Kind::Text) out.push_back(&c);
        }
    }
    return out;
}

cvi_panel::Control* focused() {
    std::vector<cvi_panel::Control*> f = focusable();
    return f.empty() ? nullptr : f[st().focus % f.size()];
}

cvi_layout::Focus focus() { return {focused(), st().editing, st().edit}; }

// --- output pane -------------------------------------------------------------

// While scrolled back, the view stays on the lines it shows.
void add_line(std::string line) {
    State& s = st();
    s.lines.push_back(std::move(line));
    ++s.lines_seen;
    if (s.scroll > 0) ++s.scroll;
    while (s.lines.size() > s.max_lines) s.lines.pop_front();
}

// Moves what the program wrote since the last look into the pane; true
// when there was something.
bool drain_output() {
    return cvi_output::drain([](const std::string& line) { add_line(printable(line)); });
}

// --- drawing -----------------------------------------------------------------

// Instead of a panel cut off by the terminal's edges, whose hidden buttons
// the keys would still reach: one notice with the size needed.
void draw_notice(const cvi_panel::Panel& p, cvi_layout::Size size) {
    for (const cvi_layout::Line& line : cvi_layout::notice(p, size))
        mvaddnstr(line.y, line.x, line.text.c_str(), size.cols - line.x);
}

void draw_output_pane(int separator, int cols, int rows) {
    State& s = st();
    const int top = separator + 1, bottom = rows - 2;
    const int height = std::max(0, bottom - top + 1);
    s.pane_height = std::max(1, height);
    const std::size_t shown = std::min(s.lines.size(), static_cast<std::size_t>(height));
    s.scroll = std::min(s.scroll, s.lines.size() - shown);
    const std::size_t end = s.lines.size() - s.scroll;
    const std::size_t first = end - shown;
    mvhline(separator, 0, '-', cols);
    std::string heading = " Output ";
    if (s.scroll > 0) heading = " Output, " + std::to_string(s.scroll) + " newer lines below (PgDn) ";
    mvaddnstr(separator, 2, heading.c_str(), std::max(0, cols - 3));
    long number = s.lines_seen - static_cast<long>(s.lines.size() - first) + 1;
    for (std::size_t i = first; i < end; ++i, ++number) {
        std::string line = s.numbers ? std::to_string(number) + "  " + s.lines[i] : s.lines[i];
        mvaddnstr(top + static_cast<int>(i - first), 0, line.c_str(), cols);
    }
}

void draw() {
    State& s = st();
    cvi_panel::Panel* p = panel();
    if (!p) return;
    drain_output();
    const cvi_layout::Size size = drawn_size();
    erase();
    if (!cvi_layout::fits(*p, size)) {
        draw_notice(*p, size);
        refresh();
        return;
    }
    attron(A_BOLD);
    mvaddnstr(0, 1, printable(p->title).c_str(), size.cols - 2);
    attroff(A_BOLD);
    const cvi_layout::Layout layout = cvi_layout::lay_out(*p, size.cols, focus());
    const cvi_panel::Control* cur = focused();
    for (const cvi_layout::Placed& placed : layout.placed) {
        const bool highlight = placed.control == cur;
        if (highlight) attron(A_REVERSE);
        for (std::size_t r = 0; r < placed.rows.size(); ++r)
            mvaddnstr(placed.y + static_cast<int>(r), placed.x, placed.rows[r].c_str(), size.cols - placed.x - 1);
        if (highlight) attroff(A_REVERSE);
    }
    draw_output_pane(layout.separator, size.cols, size.rows);
    attron(A_REVERSE);
    std::string help = s.busy.empty()
                           ? " Tab/arrows: move   Enter: press   digits: edit number   Esc: drop edit   PgUp/PgDn: output"
                           : " Busy: " + printable(s.busy) + " ...";
    help.resize(static_cast<std::size_t>(size.cols), ' ');
    mvaddnstr(size.rows - 1, 0, help.c_str(), size.cols);
    attroff(A_REVERSE);
    refresh();
}

// --- keys ----------------------------------------------------------------------

void commit_edit() {
    State& s = st();
    if (!s.editing) return;
    s.editing = false;
    cvi_panel::Control* c = focused();
    if (!c || c->kind != cvi_panel::Kind::Numeric || s.edit.empty() || s.edit == "-") return;
    long v = std::strtol(s.edit.c_str(), nullptr, 10);
    c->value = static_cast<int>(std::clamp<long>(v, c->min, c->max));
}

void move_focus(int step) {
    commit_edit();
    std::size_t n = focusable().size();
    if (n == 0) return;
    long count = static_cast<long>(n);
    st().focus = static_cast<std::size_t>((static_cast<long>(st().focus) % count + step + count) % count);
}

void press_focused() {
    cvi_panel::Control* c = focused();
    if (!c || c->kind != cvi_panel::Kind::Button) return;
    int handle = st().panel, id = c->id;
    st().busy = c->label;
    draw();
    cvi_panel::press_button(handle, id);
    if (!st().active) return;  // the callback took the panel off the screen
    flushinp();  // keys typed while it ran
    st().busy.clear();
    draw();
}

void handle_key(int ch) {
    State& s = st();
    if (ch == kCtrlL) {
        cvi_screen::repaint();
        return;
    }
    // Nothing of the panel is shown: no key may move or press anything.
    if (!cvi_screen::panel_fits()) return;
    cvi_panel::Control* c = focused();
    bool numeric = c && c->kind == cvi_panel::Kind::Numeric;
    if (is_enter(ch)) {
        if (s.editing) commit_edit();
        else press_focused();
    } else if (is_backspace(ch)) {
        if (s.editing && !s.edit.empty()) s.edit.pop_back();
    } else {
        switch (ch) {
        case '\t': case KEY_RIGHT: case KEY_DOWN: move_focus(1); break;
        case KEY_BTAB: case KEY_LEFT: case KEY_UP: move_focus(-1); break;
        case kEscape: s.editing = false; break;
        case KEY_PPAGE: s.scroll += static_cast<std::size_t>(std::max(1, s.pane_height - 1)); break;
        case KEY_NPAGE: s.scroll -= std::min(s.scroll, static_cast<std::size_t>(std::max(1, s.pane_height - 1))); break;
        default:
            if (numeric && ((ch >= '0' && ch <= '9') || (ch == '-' && c->min < 0))) {
                if (!s.editing) {
                    s.editing = true;
                    s.edit.clear();
                }
                if (s.edit.size() < cvi_layout::kEditMax && (ch != '-' || s.edit.empty())) s.edit += static_cast<char>(ch);
            }
            break;
        }
    }
    if (s.active) draw();
}

void schedule_tick() {
    st().tick = pclock::schedule_after(kOutputRefreshMs, [] {
        if (!st().active) return;
        if (drain_output()) draw();
        schedule_tick();
    });
}

} // namespace

namespace cvi_screen {

bool terminal_available() { return cvi_terminal::available(); }

bool start(int panel_handle) {
    State& s = st();
    if (s.active) stop();
    if (!cvi_terminal::open(handle_key, repaint)) return false;
    s.panel = panel_handle;
    s.focus = 0;
    s.editing = false;
    s.busy.clear();
    s.active = true;
    s.scroll = 0;
    schedule_tick();
    if (!s.exit_hook) {
        s.exit_hook = true;
        std::atexit([] { cvi_screen::stop(); });
    }
    draw();
    return true;
}

void stop() {
    State& s = st();
    if (!s.active) return;
    s.active = false;
    pclock::cancel(s.tick);
    cvi_terminal::close();
    s.lines.clear();
    s.lines_seen = 0;
}

bool active() { return st().active; }

bool panel_fits() {
    const cvi_panel::Panel* p = panel();
    return !p || cvi_layout::fits(*p, drawn_size());
}

int shown_panel() { return st().active ? st().panel : 0; }

void redraw() {
    if (st().active) draw();
}

void repaint() {
    if (!st().active) return;
    clearok(curscr, TRUE);
    draw();
}

void set_stdio_options(int max_lines, bool line_numbers) {
    st().max_lines = static_cast<std::size_t>(max_lines);
    cvi_output::set_kept_lines(st().max_lines);
    st().numbers = line_numbers;
    while (st().lines.size() > st().max_lines) st().lines.pop_front();
}

} // namespace cvi_screen
