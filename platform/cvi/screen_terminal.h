// Inside the front end: the terminal under the panel (screen_terminal.cpp).
// It starts and ends ncurses, turns the terminal's flow control off, hears
// a resize through its signal, and reads keys: for the panel through the
// event loop, for an open dialog in a wait of its own.
#pragma once

#include "screen_layout.h"

#include "pclock.h"

#include <curses.h>

#include <functional>

namespace cvi_terminal {

// Named key codes, as ncurses gives them.
constexpr int kCtrlH = 8;     // the Backspace of some terminals
constexpr int kCtrlL = 12;
constexpr int kEscape = 27;
constexpr int kDelete = 127;  // the Backspace of most terminals
inline bool is_enter(int ch) { return ch == '\n' || ch == '\r' || ch == KEY_ENTER; }
inline bool is_backspace(int ch) { return ch == KEY_BACKSPACE || ch == kDelete || ch == kCtrlH; }

// What read_key() gives when its wait ended without a key.
constexpr int kNoKey = ERR - 1;

// Whether standard input and output are a terminal the front end can use.
bool available();

// Takes the terminal over: ncurses on a duplicate of standard output, keys
// one at a time without echo, flow control off, the program's output
// captured for the output pane (screen_output.h). From then on the event
// loop passes each key read to `on_key`, and a resized terminal, once
// ncurses has taken its new size, to `on_resize`. False when the terminal
// cannot be set up.
bool open(std::function<void(int)> on_key, std::function<void()> on_resize);
// Gives the terminal back as it was; what the program wrote meanwhile goes
// to its standard output. Safe when not open.
void close();
bool is_open();

// The size ncurses draws for.
cvi_layout::Size drawn_size();

// The next key for an open dialog, read through its window `w` (in
// no-delay mode), waiting at most `wait_ms` (-1: without limit). A resized
// terminal gives KEY_RESIZE once ncurses has taken its new size (the
// on_resize of open() has run); kNoKey when the wait ended; ERR when the
// terminal is gone.
int read_key(WINDOW* w, pclock::Millis wait_ms);

} // namespace cvi_terminal
