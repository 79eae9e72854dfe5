// The terminal under the panel (screen_terminal.h).
//
// The terminal's XON/XOFF flow control is off while the panel is up: Ctrl-S
// would freeze the screen while the keys typed after it still act, unseen.
//
// A resized terminal is repainted whole at once, whatever size it ends at
// (a terminal that shrank and grew back has lost what it showed, though
// ncurses still believes it is there): SIGWINCH reaches the event loop, or
// the key wait of an open dialog, through a pipe, so no key is needed.
//
// While the screen is up, descriptors 1 and 2 point into a memory file that
// the output pane shows (screen_output.cpp); ncurses writes to a duplicate
// of the terminal. close() restores both descriptors and copies everything
// that was captured to the real standard output, so no output is lost.
#include "screen_terminal.h"

#include "cvi_events.h"
#include "screen_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

struct Terminal {
    bool open = false;
    SCREEN* screen = nullptr;
    FILE* tty_out = nullptr;
    cvi::WatchId watch = 0;
    cvi::WatchId resize_watch = 0;
    std::function<void(int)> on_key;
    std::function<void()> on_resize;
};

Terminal& term() {
    static Terminal t;
    return t;
}

void on_input(short revents) {
    Terminal& t = term();
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // The terminal is gone: stop listening, or the loop would spin.
        cvi::unwatch(t.watch);
        t.watch = 0;
        return;
    }
    int ch;
    while (t.open && (ch = getch()) != ERR) t.on_key(ch);
}

// --- resize -------------------------------------------------------------------

int g_resize_pipe[2] = {-1, -1};
struct sigaction g_old_winch;

void on_winch(int) {
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_resize_pipe[1], &c, 1);  // a full pipe already holds a wake-up
    errno = saved;
}

// Takes the terminal's new size and hands it on.
void take_resize() {
    char buf[64];
    while (::read(g_resize_pipe[0], buf, sizeof buf) > 0) {
    }
    Terminal& t = term();
    winsize ws{};
    if (t.tty_out && ::ioctl(::fileno(t.tty_out), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    if (t.open) t.on_resize();
}

void watch_resize() {
    Terminal& t = term();
    if (g_resize_pipe[0] < 0 && ::pipe2(g_resize_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction sa {};
    sa.sa_handler = on_winch;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGWINCH, &sa, &g_old_winch);
    t.resize_watch = cvi::watch_fd(g_resize_pipe[0], POLLIN, [](short) { take_resize(); });
}

void unwatch_resize() {
    Terminal& t = term();
    if (t.resize_watch == 0) return;
    cvi::unwatch(t.resize_watch);
    t.resize_watch = 0;
    ::sigaction(SIGWINCH, &g_old_winch, nullptr);
}

// Ctrl-S and Ctrl-Q become keys like any other. ncurses takes the result
// as its program mode; endwin() and the fatal-signal rescue put back the
// modes the terminal had.
void flow_control_off() {
    termios modes{};
    if (::tcgetattr(STDIN_FILENO, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0) def_prog_mode();
}

} // namespace

namespace cvi_terminal {

bool available() {
    const char* name = std::getenv("TERM");
    return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO) && name && *name && std::strcmp(name, "dumb") != 0;
}

bool open(std::function<void(int)> on_key, std::function<void()> on_resize) {
    Terminal& t = term();
    if (t.open) close();
    std::fflush(stdout);
    std::fflush(stderr);
    cvi_output::remember_terminal_modes();
    int tty = ::dup(STDOUT_FILENO);
    t.tty_out = tty >= 0 ? ::fdopen(tty, "w") : nullptr;
    if (!t.tty_out) {
        if (tty >= 0) ::close(tty);
        return false;
    }
    t.screen = newterm(nullptr, t.tty_out, stdin);
    if (!t.screen) {
        std::fclose(t.tty_out);
        t.tty_out = nullptr;
        return false;
    }
    set_escdelay(50);
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    curs_set(0);
    flow_control_off();

    // Output of the program goes into the pane from now on.
    cvi_output::begin(::fileno(t.tty_out));
    t.on_key = std::move(on_key);
    t.on_resize = std::move(on_resize);
    t.open = true;
    t.watch = cvi::watch_fd(STDIN_FILENO, POLLIN, on_input);
    watch_resize();
    return true;
}

void close() {
    Terminal& t = term();
    if (!t.open) return;
    t.open = false;
    cvi::unwatch(t.watch);
    t.watch = 0;
    unwatch_resize();
    endwin();
    cvi_output::end();
    delscreen(t.screen);
    t.screen = nullptr;
    std::fclose(t.tty_out);
    t.tty_out = nullptr;
    t.on_key = nullptr;
    t.on_resize = nullptr;
}

bool is_open() { return term().open; }

cvi_layout::Size drawn_size() { return {COLS, LINES}; }

int read_key(WINDOW* w, pclock::Millis wait_ms) {
    const pclock::Millis until = wait_ms < 0 ? -1 : pclock::now_ms() + wait_ms;
    for (;;) {
        const int ch = wgetch(w);
        if (ch != ERR) return ch;
        const pclock::Millis left = until < 0 ? -1 : until - pclock::now_ms();
        if (until >= 0 && left <= 0) return kNoKey;
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_resize_pipe[0], POLLIN, 0}};
        const nfds_t count = g_resize_pipe[0] >= 0 ? 2 : 1;
        const int ready = ::poll(fds, count, static_cast<int>(left));
        if (ready < 0) {
            if (errno == EINTR) continue;  // SIGWINCH: the pipe tells at the next look
            return ERR;
        }
        if (ready == 0) return kNoKey;
        if (count == 2 && (fds[1].revents & POLLIN)) {
            take_resize();
            return KEY_RESIZE;
        }
        if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(fds[0].revents & POLLIN)) return ERR;
    }
}

} // namespace cvi_terminal
