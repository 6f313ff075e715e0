// The editor's text-window kit.
//
// Owns the 80x25 screen model (one code-page-437 byte and one PC attribute byte
// per cell), the window stack, text output, the key reader with its hot-key list,
// line input, one-key choices, menus, the file picker, the printer file and the
// DOS-flavoured file helpers. A back end (terminal or headless) shows the cells
// and supplies the keys; nothing above the kit touches either directly.
//
// May call: the C and C++ standard libraries, POSIX, and (in the terminal back
// end only) ncursesw. Nothing of the editor.
//
// Coordinates are 0-based (row, column). Screen positions are absolute; window
// positions count from the window's first inner cell (inside the border).
// Text output is clipped to the window's interior: it neither wraps nor scrolls.
//
// Files: screen.cpp (cells, cursor), windows.cpp (stack), text_output.cpp,
// keys.cpp (reader, hot keys), key_help.cpp (F1), input.cpp (line input, one-key choice),
// menu.cpp, picker.cpp, printer.cpp, dos_files.cpp + dos_names.cpp + host_files_posix.cpp
// (host_files_win32.cpp on Windows), ending_file.cpp + ending_file_posix.cpp,
// headless.cpp, terminal_posix.cpp (the only user of curses) with key_parser.cpp,
// scan_codes.cpp and cp437.cpp; demo/kit_demo.cpp drives the terminal tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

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
int print_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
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
constexpr uint16_t f1 = 0x3B00, ctrl_c = 0x2E03;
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

// The one key reader behind every wait of the kit: a key in the hot-key list
// runs its function (cursor shape and position kept across it) and is dropped;
// so is F1 in the wait of a screen with key help, after showing that help.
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

// ---------------------------------------------------------------- printer
// printf-style text appended to $BIOSEDIT_PRN, or to "BIOSEDIT.PRN" in the
// current directory; a carriage return is sent before each line feed.
int printer_print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---------------------------------------------------------------- files
// fopen with DOS meanings: '\' separates directories; a file without write
// permission is read-only for everyone (root too); names with * or ? cannot be
// created; a name not found as typed opens the one file of its directory that
// matches it ignoring case. New files get the name as given.
FILE* dos_fopen(const char* name, const char* mode);
// Closes a stream of dos_fopen (use it instead of fclose for those streams).
int dos_fclose(FILE* stream);
// remove with the same name rules; a file without write permission is kept (EACCES).
int dos_remove(const char* name);
// Closes every stream the kit opened and that is still open.
void dos_close_all();

// What lies under a name or an open stream.
enum file_type : int {
    file_missing = 0, // no such name
    file_regular,
    file_directory,
    file_special, // a device, FIFO or socket
};
struct file_status {
    file_type type = file_missing;
    uint64_t size = 0; // bytes; regular files only
    unsigned mode = 0; // permission bits (07777)
};
// The status of the file a stream is open on; false (errno set) when the
// system cannot tell.
bool stream_status(FILE* stream, file_status& status);
// The status of the file a name leads to, with the name rules of dos_fopen;
// type file_missing when there is none (a link is followed).
file_status dos_status(const char* name);
// Permission bits a new file gets: 0666 less the process's file mode mask.
unsigned new_file_mode();
// Whether two streams are open on the same file, whatever names led to each.
bool same_file(FILE* a, FILE* b);
// The absolute path, links resolved, of the file a stream is open on: the
// file a DOS-style open found, however its name was typed. "" when unknown.
std::string real_path(FILE* stream);
// Moves the rest of `from` into `to` inside the kernel, so that no byte
// passes through the caller's memory. Stops at the end of `from` or at the
// first call the system refuses (a device, another file system, a full
// disk); both streams are left after the bytes moved so far, for a copy
// through a buffer to go on from there and meet any failure itself.
void kernel_copy(FILE* from, FILE* to);
// Creates a new file of a unique name `prefix` + six characters, open for
// update ("wb+", unbuffered) with permission bits `mode`; its name in `path`.
// The stream is not in the kit's list. nullptr (errno set) on failure.
FILE* create_unique_file(const std::string& prefix, unsigned mode, std::string& path);
// Renames `from` over `to` in one step: `to` is either the old file or the
// new one, never missing or partly written. 0, or -1 with errno set.
int replace_atomically(const std::string& from, const std::string& to);
// Opens a file for appending with the name rules of dos_fopen (creating it
// when missing, truncating nothing) and takes an exclusive lock on it without
// waiting. The lock lasts until the stream is closed with fclose or the
// process ends; the stream is not in the kit's list, so dos_close_all leaves
// it held. nullptr (errno EWOULDBLOCK while another open of the file holds
// the lock) on failure.
FILE* dos_lock_file(const char* name);
// Whether an existing file is locked as dos_lock_file locks it, through an
// open of it other than `own` (nullptr: any open). Creates nothing.
bool dos_locked_elsewhere(const char* name, FILE* own);

// ---------------------------------------------------------------- back ends
// Exit status of a terminal refused at start-up: no terminal, one smaller
// than 80x25, or a TERM that is unset, unknown or cannot move the cursor.
// The editor's error numbers end with 0 to 25, the module builder with 255.
constexpr int terminal_refused = 26;
// Terminal: ncursesw on the controlling terminal. Refuses a terminal it
// cannot use with one line on standard error and status terminal_refused,
// before anything is drawn. The terminal is given back on every way the
// process ends; Ctrl+C is read as a key (key::ctrl_c), Ctrl+Z suspends.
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
