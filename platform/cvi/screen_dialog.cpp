// Modal dialogs of the front end: a framed box over the panel with the
// title and the message; a message waits for Enter (or Space, Esc), a prompt
// edits a one-line entry. The event loop is not pumped meanwhile; a resize
// or Ctrl-L repaints the panel and the box over it. A dialog is answered only
// by keys pressed once it has been read (question_keys.h): it takes none
// in its first moments on the screen, its button (a prompt: its line of
// keys) appearing when it does, and no held key answers it. It is
// hidden, taking no keys, while the terminal is too small for the panel.
#include "screen.h"

#include "cvi_panel.h"
#include "question_keys.h"
#include "screen_layout.h"
#include "screen_terminal.h"

#include <curses.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace {

using cvi_layout::printable;
using namespace cvi_terminal;

// The keys that answer a message, and a prompt.
bool answers_message(int ch) { return is_enter(ch) || ch == ' ' || ch == kEscape; }
bool answers_prompt(int ch) { return is_enter(ch) || ch == kEscape; }

// A framed box over the panel with the title and the message; `extra` rows
// are left for the caller below the message. It is drawn anew, to the
// screen's size of the moment, whenever the panel was repainted under it.
// Its keys go through the rules of question_keys.h.
class Box {
public:
    Box(const char* title, const char* message, int extra, bool (*answers)(int ch))
        : title_(title), message_(message), extra_(extra), keys_(answers) {}
    ~Box() {
        if (w_) delwin(w_);
        touchwin(stdscr);
        cvi_screen::redraw();
    }
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    // (Re)creates the window, centred, and draws the frame, title and
    // message. False when the screen cannot hold a window, or the panel
    // under it does not fit and shows its notice: the box is hidden.
    bool open() {
        if (w_) delwin(w_);
        w_ = nullptr;
        if (cvi_screen::panel_fits()) {
            const cvi_layout::Box box = cvi_layout::dialog_box(title_, message_, extra_, drawn_size());
            w_ = newwin(box.height, box.width, box.y, box.x);
            if (w_) {
                keypad(w_, TRUE);
                nodelay(w_, TRUE);
                wborder(w_, '|', '|', '-', '-', '+', '+', '+', '+');
                wattron(w_, A_BOLD);
                mvwaddnstr(w_, 0, 2, (" " + printable(title_) + " ").c_str(), box.width - 4);
                wattroff(w_, A_BOLD);
                text_rows_ = static_cast<int>(box.message.size());
                for (int i = 0; i < text_rows_; ++i)
                    mvwaddnstr(w_, 2 + i, 2, box.message[static_cast<std::size_t>(i)].c_str(), box.width - 4);
                return true;
            }
        }
        keys_.hidden();
        return false;
    }

    WINDOW* window() const { return w_; }
    // To be called just before the box goes to the screen: from the first
    // time on (and again after it was hidden), it waits its dwell.
    void showing() { keys_.shown(); }
    // Whether the box takes keys, its dwell passed.
    bool taking_keys() const { return keys_.taking_keys(); }
    // The first row below the message.
    int below() const { return text_rows_ + 3; }
    int width() const { return w_ ? getmaxx(w_) - 4 : 0; }

    // The next key the box takes. KEY_RESIZE: draw the box again (the panel
    // under it was repainted, or the box now takes keys). ERR: the terminal
    // is gone.
    int key() {
        for (;;) {
            if (const std::optional<int> taken = keys_.next()) return *taken;
            const bool was_taking = keys_.taking_keys();
            const int ch = read_key(w_ ? w_ : stdscr, keys_.wait_ms());
            if (ch == ERR) return ERR;
            if (ch == KEY_RESIZE || ch == kCtrlL) {
                if (ch == kCtrlL) cvi_screen::repaint();
                open();
                return KEY_RESIZE;
            }
            if (ch != kNoKey) keys_.key(ch);  // while the box is hidden, the key is nobody's
            if (!was_taking && keys_.taking_keys()) return KEY_RESIZE;
        }
    }

private:
    std::string title_, message_;
    int extra_;
    cvi_screen::QuestionKeys keys_;
    WINDOW* w_ = nullptr;
    int text_rows_ = 0;
};

} // namespace

namespace cvi_screen {

void message_dialog(const char* title, const char* text) {
    if (!active()) return;
    redraw();
    Box box(title, text, 2, answers_message);
    box.open();
    for (;;) {
        if (WINDOW* w = box.window()) {
            // The button appears once the box takes keys.
            if (box.taking_keys()) {
                wattron(w, A_REVERSE);
                mvwaddstr(w, box.below(), 2, "[ OK ]");
                wattroff(w, A_REVERSE);
            }
            box.showing();
            wrefresh(w);
        }
        const int ch = box.key();
        if (answers_message(ch) || ch == ERR) break;
    }
}

int prompt_dialog(const char* title, const char* message, char* buffer, int max_length) {
    if (!active()) return VAL_USER_CANCEL;
    redraw();
    std::string entry(buffer, ::strnlen(buffer, static_cast<std::size_t>(max_length)));
    // The default text is offered selected: Enter takes it, typing replaces it.
    bool fresh = true;
    Box box(title, message, 4, answers_prompt);
    box.open();
    int result = VAL_USER_CANCEL;
    for (;;) {
        WINDOW* w = box.window();
        curs_set(w ? 1 : 0);
        if (w) {
            const int width = std::max(1, box.width());
            const int row = box.below();
            std::string shown = entry.size() >= static_cast<std::size_t>(width)
                                    ? entry.substr(entry.size() - static_cast<std::size_t>(width) + 1)
                                    : entry;
            wmove(w, row, 2);
            wattron(w, A_UNDERLINE);
            waddstr(w, std::string(static_cast<std::size_t>(width), ' ').c_str());
            if (fresh) wattron(w, A_REVERSE);
            mvwaddstr(w, row, 2, printable(shown).c_str());
            wattroff(w, A_UNDERLINE | A_REVERSE);
            // The keys' line appears once the box takes keys.
            if (box.taking_keys()) mvwaddnstr(w, row + 2, 2, "Enter: OK   Esc: cancel", width);
            wmove(w, row, 2 + static_cast<int>(shown.size()));
            box.showing();
            wrefresh(w);
        }
        const int ch = box.key();
        if (is_enter(ch)) {
            std::memcpy(buffer, entry.data(), entry.size());
            buffer[entry.size()] = '\0';
            result = 0;
            break;
        }
        if (ch == kEscape || ch == ERR) break;
        if (is_backspace(ch)) {
            if (!entry.empty()) entry.pop_back();
            fresh = false;
        } else if (ch >= 32 && ch < kDelete) {
            if (fresh) entry.clear();
            fresh = false;
            if (entry.size() < static_cast<std::size_t>(max_length)) entry += static_cast<char>(ch);
        }
    }
    curs_set(0);
    return result;
}

} // namespace cvi_screen
