// The kit's screen: the editor's text windows and keys.
//
// Owns the 80x25 screen model (one code-page-437 byte and one PC attribute byte
// per cell), the window stack, text output, the key reader with its hot-key list,
// line input, one-key choices, menus and the file picker. A back end shows the
// cells and supplies the keys; nothing above the kit touches it directly.
// Back ends: headless.cpp (tests, key queue in, cells out) and one per host in
// a folder of its own, which kit/screen/CMakeLists.txt picks: terminal/
// (ncursesw) on POSIX hosts, console/ (the Win32 console) on Windows.
//
// May call: the kit's files (the picker's directory listing), the C and C++
// standard libraries. Nothing of the editor.
//
// Coordinates are 0-based (row, column). Screen positions are absolute; window
// positions count from the window's first inner cell (inside the border).
// Text output is clipped to the window's interior: it neither wraps nor scrolls.
//
// Files: screen.cpp (cells, cursor), windows.cpp (stack), text_output.cpp,
// keys.cpp (reader, hot keys), key_help.cpp (F1), input.cpp (line input, one-key choice),
// menu.cpp, picker.cpp, backend.cpp (the back end in use, end_process),
// ending_file.cpp + ending_file_posix.cpp (ending_file_win32.cpp on
// Windows), headless.cpp, scan_codes.cpp and
// cp437.cpp; terminal/ is the terminal back end, with its key parser, and
// console/ the console back end; kit/demo/kit_demo.cpp drives the terminal tests.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// ---------------------------------------------------------------- screen model
constexpr int screen_rows = 25;
constexpr int screen_cols = 80;

struct cell {
    uint8_t ch;   // code page 437
    uint8_t attr; // low nibble foreground (bit 3 bright), bits 4-6 background, bit 7 blink
};

// Whole-screen copy; nullptr when no memory can be had. Release with delete[].
cell* save_screen();
void restore_screen(const cell* saved);
void clear_screen(uint8_t attr);
cell cell_at(int row, int col);

// Hardware cursor, absolute screen position.
void get_hw_cursor(int& row, int& col);
void set_hw_cursor(int row, int col);
// Hiding remembers the current shape; showing brings that shape back.
void hide_cursor();
void show_cursor();
bool cursor_hidden();

// ---------------------------------------------------------------- windows
using window_handle = int; // 0 = the window could not be opened

// Result codes of window operations.
enum status : int {
    ok = 0,
    no_window_open = 4, // an operation needed an active window and none exists
    cannot_open = 5,    // a window could not be opened (out of memory, bad rectangle)
};

enum border_style : int {
    border_single = 0,
    border_double = 1,
    border_single_v_double_h = 3,
    border_none = 5
};

// Opens a window on top of the stack, makes it active with its cursor at (0, 0)
// and its text attribute = interior_attr. Saves the cells beneath it.
window_handle open_window(int top, int left, int bottom, int right, int style, uint8_t border_attr,
                          uint8_t interior_attr);
// Shadow in 0x07 over the two columns right of the active window and the row
// below it (characters kept), offset as a light from the top left casts it:
// columns right+1..right+2 on rows top+1..bottom+1, and row bottom+1 from
// column left+2; clipped to the screen. Restored on close with the window.
int shadow_window();
// Title centred in the top border of the active window.
int title_window(const char* title, uint8_t attr);
// Closes the active window, restores what lay beneath it and its shadow, and
// makes the window below it active. no_window_open when there is none.
int close_window();
void close_all_windows();
int activate_window(window_handle handle);
window_handle active_window(); // 0 when none is open
int last_status();             // result of the last window operation

// ---------------------------------------------------------------- text output
// All in the active window, at its cursor, clipped to its interior.
int set_cursor(int row, int col);
void get_cursor(int& row, int& col);
int set_text_attr(uint8_t attr);
uint8_t text_attr();
// Writes text, interpreting '\n' (to column 0 of the next row), '\b' (one column
// back) and ESC 'A' <attr> (switch the text attribute).
int put_text(const char* text);
int print_text(const char* format, ...) __attribute__((format(PRINTF_FORMAT, 1, 2)));
// Plain text, no control codes, at the cursor; the cursor moves past it.
int put_plain(const char* text);
// Centred on a window row: starts at width/2 - length/2. Cursor does not move.
int put_centred(int row, uint8_t attr, const char* text);
// Right-justified so that the last character stands at window column last_col.
int put_right(int row, int last_col, uint8_t attr, const char* text);
// Clears from the cursor to the row's right edge in the current text attribute.
int clear_to_eol();
// Recolours count cells from the cursor, keeping their characters.
int recolour(int count, uint8_t attr);
// Window position -> absolute screen position of the active window.
void window_origin(int& top, int& left);

// ---------------------------------------------------------------- keys
// BIOS key words: scan code * 256 + character code.
namespace key {
constexpr uint16_t esc = 0x011B, enter = 0x1C0D, backspace = 0x0E08;
constexpr uint16_t up = 0x4800, down = 0x5000, left = 0x4B00, right = 0x4D00;
constexpr uint16_t home = 0x4700, end = 0x4F00, alt_x = 0x2D00;
constexpr uint16_t page_up = 0x4900, page_down = 0x5100, del = 0x5300, tab = 0x0F09;
constexpr uint16_t f1 = 0x3B00, f2 = 0x3C00, f3 = 0x3D00, ctrl_c = 0x2E03;
} // namespace key

inline char key_char(uint16_t key_word) {
    return static_cast<char>(key_word & 0xFF);
}

struct hot_key {
    uint16_t key;
    void (*run)();
    // For the key help (F1): the key as the user types it, and what it does.
    const char* keys_text = nullptr;
    const char* meaning = nullptr;
    // The screens whose waits it works in, as screen_bit()s of key_help; 0:
    // every wait.
    unsigned screens = 0;
};
struct hot_key_list {
    const hot_key* keys = nullptr;
    int count = 0;
};
// Replaces the hot-key list and returns the one it replaces.
hot_key_list replace_hot_keys(hot_key_list list);

// The screens whose waits answer F1 with a window listing their keys (one
// table of them, key_help.cpp) and the hot keys in force that have a text;
// any key closes it, the screen as it was. With none, F1 is a key like any other.
enum class key_help : int { none, main_menu, setup_pages, field_picker, hex_entry, file_picker };
constexpr unsigned screen_bit(key_help screen) {
    return 1u << static_cast<int>(screen);
}

// Lines the key help of the screens with key help shows below their keys
// (key column, meaning), until replaced; empty: none. What a wait is about
// goes here, such as the field being edited.
void set_help_note(std::vector<std::pair<std::string, std::string>> lines);

// Keys the next waits take before any typed key, without hot keys or help:
// a hot key's function ends the wait it interrupted, and steers the waits
// after it, as if the user had typed them.
void put_keys_ahead(std::initializer_list<uint16_t> keys);

// The one key reader behind every wait of the kit: a key in the hot-key list
// (for the screen of `help`) runs its function (cursor shape and position
// kept across it) and is dropped; so is F1 in the wait of a screen with key
// help, after showing that help.
uint16_t read_key(key_help help = key_help::none);
bool key_waiting();
void discard_keys();

// ---------------------------------------------------------------- input
enum input_end : int { input_enter = 0, input_esc = 1, input_up = 0x70 };

// Masked line input at the cursor of the active window. A mask is optional
// blanks, an optional 'prompt' in single quotes (shown), then one class letter
// per input position:
//   W  any character but ; , = + < > | / [ ] and "
//   F  file-name characters: as W, and not * or ? either
//   H  a hexadecimal digit
//   X  any printable character
// Backspace removes the last character. Enter ends the input (input_enter);
// Esc ends it with an empty buffer (input_esc). With up_down set (the form's
// field entry), Down ends it as Enter does, Up ends it with input_up, and Esc
// keeps what was typed. Typed characters echo in the window's text attribute;
// the field is not cleared first. buf holds size bytes.
// `help` is the key help F1 shows meanwhile.
int input_line(char* buf, int size, const char* mask, bool up_down = false,
               key_help help = key_help::none);

// Waits for one key of `choices` (letters in either case), echoes it in upper
// case at the cursor and returns it. Enter gives and echoes `default_choice`;
// Esc returns 0 and echoes nothing; other keys are ignored.
char choose_key(const char* choices, char default_choice);

// A window of text lines over whatever is shown, centred, with a title and
// a closing line: when the lines do not fit, Up, Down, PgUp, PgDn, Home and
// End scroll them; any other key closes it; the screen, the cursor and the
// active window are as before afterwards. Lines are plain text, cut at the
// window's width (at most 74 columns).
void show_text_window(const char* title, const std::vector<std::string>& lines);
// A one-line notice in the same colours; any key closes it.
void show_notice(const char* text);

// ---------------------------------------------------------------- menus
struct menu_item {
    const char* text;
    int row, col; // in the menu window
    char quick;   // shown at its first exact occurrence; typed in either case
    int tag;
    std::function<void()> before; // on being highlighted
    std::function<void()> select; // on Enter or its quick-select character
    std::function<void()> after;  // on being left
};

struct menu_def {
    int top, left, bottom, right, style;
    uint8_t border_attr, interior_attr;
    uint8_t text_attr, quick_attr, bar_attr;
    bool horizontal; // horizontal: Left/Right move; vertical: Up/Down move
    int first;       // index highlighted when the menu opens
    const menu_item* items;
    int count;
    key_help help = key_help::none; // what F1 shows while the menu waits
};

// Opens the menu's window, runs it until Esc, closes the window and makes the
// previously active window active again. Moves wrap at both ends; Home and End
// go to the first and last item. Returns -1 after Esc, or a failure status.
int run_menu(const menu_def& menu);

// ---------------------------------------------------------------- file picker
struct picker_def {
    int top, left, bottom, right, style;
    uint8_t attr, bar_attr;
    const char* pattern;           // "*.*", "*.BMP": matched ignoring case
    std::function<void()> on_open; // run after its window opens
    key_help help = key_help::file_picker;
};
// Directories first, then matching files, each group sorted by name; choosing
// a directory descends, ".." goes up. Returns the chosen file's full path, or
// "" after Esc (or when nothing can be listed).
std::string pick_file(const picker_def& picker);

// ---------------------------------------------------------------- back ends
// Exit status of a terminal refused at start-up: no terminal, one smaller
// than 80x25, or a TERM that is unset, unknown or cannot move the cursor.
// The editor's error numbers end with 0 to 25, the module builder with 255.
constexpr int terminal_refused = 26;
// Terminal: ncursesw on the controlling terminal. Refuses a terminal it
// cannot use with one line on standard error and status terminal_refused,
// before anything is drawn. The terminal is given back on every way the
// process ends; Ctrl+C is read as a key (key::ctrl_c), Ctrl+Z suspends.
// On Windows the process's console, likewise: refused (status
// terminal_refused) when it is none or smaller than 80x25 and cannot grow,
// given back on every way the process ends, Ctrl+C read as a key.
void start_terminal();
// Headless, for tests: keys come from a queue; an empty queue ends the test.
// Resets all kit state: screen cleared to 0x07 blanks, no windows, no hot
// keys, cursor at (0, 0) and shown.
void start_headless();
// Thrown by read_key() in the headless back end when the queue is empty.
struct out_of_keys {};
// Keys typed as the program waits for them, one by one.
void push_keys(std::initializer_list<uint16_t> keys);
// Keys already waiting in the keyboard buffer: discard_keys() drops these
// (and only these); read_key() takes them before the pushed ones.
void push_typeahead(std::initializer_list<uint16_t> keys);
void push_text(const char* text); // characters as key words with their scan codes
std::string screen_text();        // 25 lines of 80 characters, '\n' after each
std::string row_text(int row);
// Ends the process after giving the terminal back (exit runs atexit handlers).
[[noreturn]] void end_process(int status);

// A file the process leaves behind if it ends before the program clears it:
// on exit (end_process included) and on an ending signal (SIGHUP, SIGTERM,
// SIGINT, SIGQUIT), `bytes` are written to `path` + "~", which is then
// renamed over `path`, and one line goes to standard error: `notice` once
// the file is in place, `failure_notice` when it could not be. Each call
// replaces the file prepared before; the writing only copies what is
// prepared here, as a signal handler may. After the atexit handlers
// registered later than the first call, so its line is the last one.
void set_ending_file(const std::string& path, const std::string& bytes, const std::string& notice,
                     const std::string& failure_notice);
// Nothing is left behind any more.
void clear_ending_file();
// Runs before every key wait of read_key (nullptr: nothing): the moment to
// prepare what an ending signal will write, as every change comes from a key.
void set_key_wait_hook(void (*hook)());

} // namespace kit
