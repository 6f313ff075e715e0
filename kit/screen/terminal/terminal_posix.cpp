// The terminal back end: ncursesw on the process's terminal. Shows the screen
// model's cells (PC colours as terminal_colours.cpp maps them, code page 437
// as Unicode or an ASCII stand-in) and reads bytes into key words through the
// key parser. The terminal is given back on every way out: end_process, exit
// (atexit), SIGINT, SIGTERM, SIGHUP and SIGQUIT, and for the time of a Ctrl+Z
// stop (terminal_signals_posix.cpp). Ctrl+C reaches the key reader as a key. A
// change of size redraws everything; while the terminal is smaller than the
// PC screen, a one-line notice stands in for it and keys are dropped.
#include "kit/screen/cp437.h"
#include "kit/screen/state.h"
#include "kit/screen/terminal/key_parser.h"
#include "kit/screen/terminal/terminal_colours.h"
#include "kit/screen/terminal/terminal_signals.h"
#include "kit/screen/terminal/terminal_type.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kit {
using namespace detail;

static bool curses_on = false;
static bool utf8 = false;
static colour_depth depth = colour_depth::mono;
static bool too_small = false; // the notice is shown instead of the cells
static key_parser parser;

static long now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Pair of a PC attribute: one per background and foreground, 8 x 16 (8 x 8
// on an 8-colour terminal, which shows bright as bold); 0 when monochrome.
static short pair_of(uint8_t attr) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    switch (depth) {
    case colour_depth::mono:
        return 0;
    case colour_depth::eight:
        return static_cast<short>(1 + bg * 8 + (fg & 7));
    default:
        return static_cast<short>(1 + bg * 16 + fg);
    }
}

static void set_up_colours() {
    if (!has_colors()) return;
    start_color();
    depth = depth_for(COLORS, COLOR_PAIRS);
    if (depth == colour_depth::mono) return;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg) {
            auto attr = static_cast<uint8_t>(bg << 4 | fg);
            cell_style style = style_of(attr, depth);
            init_pair(pair_of(attr), static_cast<short>(style.fg), static_cast<short>(style.bg));
        }
}

static attr_t attributes_of(uint8_t attr) {
    cell_style style = style_of(attr, depth);
    return (style.bold ? A_BOLD : A_NORMAL) | (style.blink ? A_BLINK : A_NORMAL) |
           (style.reverse ? A_REVERSE : A_NORMAL) | (style.underline ? A_UNDERLINE : A_NORMAL);
}

// tigetstr's answer for a name that is no string capability is (char*)-1.
static bool is_string(const char* text) {
    return text && reinterpret_cast<std::uintptr_t>(text) != UINTPTR_MAX;
}

// A terminfo string without its padding ("$<5>": delays no terminal of
// today needs); "" when the terminal has none.
static std::string capability(const char* text) {
    std::string out;
    if (!is_string(text)) return out;
    for (const char* p = text; *p; ++p) {
        const char* close = p[0] == '$' && p[1] == '<' ? std::strchr(p, '>') : nullptr;
        if (close)
            p = close;
        else
            out += *p;
    }
    return out;
}

// What endwin would send, prepared for the signal handlers: attributes off,
// the cursor shown at the bottom left, the terminal's own screen back.
static std::string give_back_bytes() {
    return capability(tigetstr("sgr0")) + capability(tigetstr("cnorm")) +
           capability(tiparm(tigetstr("cup"), LINES - 1, 0)) + capability(tigetstr("rmcup"));
}

static void show_too_small_notice() {
    char notice[96];
    std::snprintf(notice, sizeof notice, "Terminal too small (%dx%d): needs %dx%d.", COLS, LINES,
                  screen_cols, screen_rows);
    erase();
    mvaddnstr(0, 0, notice, COLS);
    curs_set(0);
    refresh();
}

static void show_cells() {
    for (int row = 0; row < screen_rows; ++row)
        for (int col = 0; col < screen_cols; ++col) {
            const cell c = state.screen[row][col];
            wchar_t glyph[2] = {utf8 ? static_cast<wchar_t>(cp437_unicode(c.ch))
                                     : static_cast<wchar_t>(cp437_ascii(c.ch)),
                                L'\0'};
            cchar_t shown;
            setcchar(&shown, glyph, attributes_of(c.attr), pair_of(c.attr), nullptr);
            mvadd_wch(row, col, &shown); // the last cell reports ERR but is drawn
        }
    curs_set(state.hw_cursor.hidden ? 0 : 1);
    move(state.hw_cursor.row, state.hw_cursor.col);
    refresh();
}

// Takes in what the signals reported: after a Ctrl+Z stop, curses is told the
// terminal was left, so the next refresh takes it again and draws all; after
// a change of size, curses learns the new size and everything is drawn anew.
static void take_signal_events() {
    clear_wake();
    bool redraw = false;
    if (resumed()) {
        endwin();
        redraw = true;
    }
    if (resized()) {
        struct winsize size;
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) resize_term(size.ws_row, size.ws_col);
        too_small = LINES < screen_rows || COLS < screen_cols;
        set_give_back_bytes(give_back_bytes()); // its bottom row moved
        erase();
        redraw = true;
    }
    if (redraw) clearok(curscr, TRUE);
}

static void terminal_show() {
    if (!curses_on) return;
    take_signal_events();
    if (too_small)
        show_too_small_notice();
    else
        show_cells();
}

// Feeds the parser every byte that can be read now (dropped while the
// terminal is too small to show what they would act on).
static void read_available() {
    timeout(0);
    for (int byte; (byte = getch()) != ERR;)
        if (byte <= 0xFF && !too_small) parser.feed(static_cast<uint8_t>(byte), now_ms());
    if (too_small) parser.clear();
}

static void terminal_give_back();

// The terminal lost under the program with no signal to say so (hung up
// while it is not the program's controlling terminal, or unreadable): given
// back as far as it still can be, then one line on standard error, which
// may be a file, and status 1.
[[noreturn]] static void terminal_lost(const std::string& why) {
    terminal_give_back();
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
    end_process(1);
}

// Waits for a byte, a signal's event or the end of `wait` ms (-1: no end).
// Polling the wake pipe beside the terminal means a signal that comes just
// before the wait still ends it.
static void wait_for_input(long wait) {
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_fd(), POLLIN, 0}};
    int ready = poll(fds, 2, wait < 0 ? -1 : static_cast<int>(wait));
    if (ready < 0 && errno != EINTR)
        terminal_lost(std::string("the terminal cannot be read: ") + std::strerror(errno));
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)))
        terminal_lost("the terminal has gone");
}

static uint16_t terminal_read_key() {
    for (;;) {
        long now = now_ms();
        if (parser.ready(now)) return parser.take();
        wait_for_input(parser.wait_ms(now));
        terminal_show(); // after a stop, a change of size, or a key the program will act on
        read_available();
    }
}

static bool terminal_key_waiting() {
    read_available();
    return parser.ready(now_ms());
}

static void terminal_discard_keys() {
    read_available();
    parser.clear();
}

static void terminal_give_back() {
    if (!curses_on) return;
    curses_on = false;
    ignore_ending_signals(); // the status is chosen: the shell's Ctrl+C comes back below
    endwin();
    restore_shell_modes();
}

[[noreturn]] static void refuse(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
    std::exit(terminal_refused);
}

// How long a terminal asked for a larger size may take to take it, and how
// often its size is looked at meanwhile.
constexpr long resize_wait_ms = 500, resize_poll_ms = 20;

static bool large_enough(const struct winsize& size) {
    return size.ws_col >= screen_cols && size.ws_row >= screen_rows;
}

// Asks the terminal for a size that holds the PC screen (the window-size
// control sequence CSI 8 ; lines ; columns t, which xterm and VTE terminals
// honour; others ignore it) and waits briefly for it to take it. Most
// terminals open at 80x24, one line short.
static void ask_for_pc_screen(struct winsize& size) {
    char request[32];
    int length = std::snprintf(request, sizeof request, "\033[8;%d;%dt",
                               std::max<int>(size.ws_row, screen_rows),
                               std::max<int>(size.ws_col, screen_cols));
    if (write(STDOUT_FILENO, request, static_cast<size_t>(length)) != length) return;
    for (long waited = 0; waited < resize_wait_ms; waited += resize_poll_ms) {
        poll(nullptr, 0, static_cast<int>(resize_poll_ms));
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && large_enough(size)) return;
    }
}

// Refuses what is not a terminal, or one smaller than the PC screen that does
// not grow when asked, before anything is drawn.
static void check_terminal_size() {
    struct winsize size;
    if (!isatty(STDIN_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        refuse("the standard input and output must be a terminal.");
    if (!large_enough(size)) ask_for_pc_screen(size);
    if (!large_enough(size))
        refuse("the terminal is " + std::to_string(size.ws_col) + "x" +
               std::to_string(size.ws_row) + "; it must be at least " +
               std::to_string(screen_cols) + " columns by " + std::to_string(screen_rows) +
               " lines (make its window that large, e.g. xterm -geometry 80x25, or set the size"
               " of its profile).");
}

// Takes the terminal with curses, refusing a type that is unset, unknown or
// cannot move the cursor (a full-screen editor needs that much).
static void open_curses() {
    const char* type = std::getenv("TERM");
    if (!type || !*type) refuse("the terminal type is not set (TERM).");
    switch (look_up_terminal_type()) {
    case terminal_type::unknown:
        refuse(std::string("unknown terminal type '") + type + "'.");
    case terminal_type::no_cursor_addressing:
        refuse(std::string("the terminal type '") + type + "' cannot move the cursor.");
    case terminal_type::usable:
        break;
    }
    if (!newterm(nullptr, stdout, stdin))
        refuse(std::string("unknown terminal type '") + type + "'.");
}

void start_terminal() {
    std::setlocale(LC_ALL, "");
    utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    check_terminal_size();
    save_shell_modes();
    open_curses();
    curses_on = true;
    std::atexit(terminal_give_back);
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, FALSE); // escape sequences go through our own key parser
    intrflush(stdscr, FALSE);
    take_ctrl_c_as_key();
    def_prog_mode(); // curses sets these modes again after a stop
    set_give_back_bytes(give_back_bytes());
    catch_signals();
    set_up_colours();
    reset_state({terminal_read_key, terminal_key_waiting, terminal_discard_keys, terminal_show,
                 terminal_give_back});
}

} // namespace kit
