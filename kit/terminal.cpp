// The terminal back end: ncursesw on the process's terminal. Shows the screen
// model's cells (PC colours mapped to the terminal's, code page 437 as
// Unicode or an ASCII stand-in) and reads bytes into key words through the
// key parser. The terminal is given back on every way out: end_process, exit
// (atexit), and SIGINT, SIGTERM and SIGHUP.
#include "kit/cp437.h"
#include "kit/key_parser.h"
#include "kit/state.h"

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kit {
using namespace detail;

static bool curses_on = false;
static bool utf8 = false;
static bool sixteen_colours = false;
static struct termios saved_termios;
static key_parser parser;

// PC colour number (blue, green, cyan, red, magenta, brown, grey order) -> curses.
constexpr short curses_colour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

static long now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// One pair per background and foreground: 8 x 16 when the terminal has bright
// colours of its own, 8 x 8 (bright shown as bold) otherwise.
static void set_up_colours() {
    if (!has_colors()) return;
    start_color();
    sixteen_colours = COLORS >= 16 && COLOR_PAIRS > 8 * 16;
    int foregrounds = sixteen_colours ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < foregrounds; ++fg)
            init_pair(static_cast<short>(1 + bg * foregrounds + fg),
                      static_cast<short>(curses_colour[fg & 7] + (fg & 8)), curses_colour[bg]);
}

static void attributes_of(uint8_t attr, attr_t& attrs, short& pair) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    attrs = (attr & 0x80) ? A_BLINK : A_NORMAL;
    if (!sixteen_colours && (fg & 8)) attrs |= A_BOLD;
    if (!has_colors()) {
        pair = 0;
        if (bg != 0) attrs |= A_REVERSE;
        return;
    }
    pair = static_cast<short>(sixteen_colours ? 1 + bg * 16 + fg : 1 + bg * 8 + (fg & 7));
}

static void terminal_show() {
    if (!curses_on) return;
    for (int row = 0; row < screen_rows && row < LINES; ++row)
        for (int col = 0; col < screen_cols && col < COLS; ++col) {
            const cell c = screen[row][col];
            wchar_t glyph[2] = {utf8 ? static_cast<wchar_t>(cp437_unicode(c.ch))
                                     : static_cast<wchar_t>(cp437_ascii(c.ch)),
                                L'\0'};
            attr_t attrs;
            short pair;
            attributes_of(c.attr, attrs, pair);
            cchar_t shown;
            setcchar(&shown, glyph, attrs, pair, nullptr);
            mvadd_wch(row, col, &shown); // the last cell reports ERR but is drawn
        }
    curs_set(hw_cursor.hidden ? 0 : 1);
    move(hw_cursor.row, hw_cursor.col);
    refresh();
}

static void terminal_give_back() {
    if (!curses_on) return;
    curses_on = false;
    endwin();
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
}

static uint16_t terminal_read_key() {
    for (;;) {
        long now = now_ms();
        if (parser.ready(now)) return parser.take();
        long wait = parser.wait_ms(now);
        timeout(wait < 0 ? -1 : static_cast<int>(wait));
        errno = 0;
        int byte = getch();
        if (byte == ERR) {
            if (wait < 0 && errno != EINTR) end_process(1); // the terminal has gone
            continue;                                       // the wait for a lone Esc has run out
        }
        if (byte <= 0xFF) parser.feed(static_cast<uint8_t>(byte), now_ms());
    }
}

static void drain_input() {
    timeout(0);
    for (int byte; (byte = getch()) != ERR;)
        if (byte <= 0xFF) parser.feed(static_cast<uint8_t>(byte), now_ms());
}

static bool terminal_key_waiting() {
    drain_input();
    return parser.ready(now_ms());
}

static void terminal_discard_keys() {
    drain_input();
    parser.clear();
}

static void on_signal(int sig) {
    terminal_give_back();
    _exit(128 + sig);
}

static void catch_signals() {
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &action, nullptr);
}

[[noreturn]] static void refuse(const char* why) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why);
    std::exit(1);
}

// Refuses a terminal smaller than the PC screen before anything is drawn.
static void check_size() {
    struct winsize size;
    if (!isatty(STDIN_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        refuse("the standard input and output must be a terminal.");
    if (size.ws_col < screen_cols || size.ws_row < screen_rows) {
        char why[128];
        std::snprintf(why, sizeof why,
                      "the terminal is %dx%d; it must be at least %d columns by %d lines.",
                      size.ws_col, size.ws_row, screen_cols, screen_rows);
        refuse(why);
    }
}

void start_terminal() {
    std::setlocale(LC_ALL, "");
    utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    check_size();
    tcgetattr(STDIN_FILENO, &saved_termios);
    if (!newterm(nullptr, stdout, stdin)) refuse("cannot use this terminal (is TERM set?).");
    curses_on = true;
    std::atexit(terminal_give_back);
    catch_signals();
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, FALSE); // escape sequences go through our own key parser
    intrflush(stdscr, FALSE);
    set_up_colours();
    current = {terminal_read_key, terminal_key_waiting, terminal_discard_keys, terminal_show,
               terminal_give_back};
    reset_windows();
    reset_hot_keys();
    clear_screen(0x07);
    hw_cursor = {};
}

} // namespace kit
