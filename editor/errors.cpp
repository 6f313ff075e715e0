// The error table, the error window and the fatal exit.
#include "editor/editor.h"
#include "kit/kit.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

const char* const error_texts[error_count] = {
    "        Internal Program Error",       // 0
    "        No input file selected",       // 1
    "       Cannot open source file",       // 2
    "       Cannot open backup file",       // 3
    "       Cannot write backup file",      // 4 (raised by no path; keeps the numbering)
    "  Unable to locate BCPOEM structure!", // 5
    "       Cannot close output file",      // 6
    "           File Seek Error",           // 7
    "           File Write Error",          // 8
    "           File Read Error",           // 9
    "        No output file selected",      // 10
    "      Logo Initialization Error",      // 11
    "   Logo Memory Allocation Error",      // 12
    "       Logo File Select Error",        // 13
    "     Logo File Creation Error",        // 14
    "     Logo File Insertion Error",       // 15
    "       Logo File Too Large",           // 16
    "     Video Initialization Error",      // 17 (raised by no path)
    "  Video Memory Allocation Error",      // 18 (raised by no path)
    "      Video File Select Error",        // 19
    "    Video File Creation Error",        // 20
    "    Video File Insertion Error",       // 21
    "       Video File Too Large",          // 22
    "BIOS must already have video present", // 23
    "     Video File Header Error",         // 24
};

namespace {

constexpr int error_top = 5, error_left = 20, error_bottom = 12, error_right = 60;
constexpr uint8_t error_attr = 0x4F;     // bright white on red
constexpr uint8_t press_key_attr = 0x4E; // yellow on red
constexpr int press_key_row = 5;         // last interior row
constexpr int unused_status = 25;        // first number the table does not use

// Every way out after an error but the window: streams, windows, the screen,
// the module files, then the cursor.
void clean_up_after_error() {
    kit::dos_close_all();
    work_file = nullptr;
    kit::close_all_windows();
    restore_start_screen();
    kit::dos_remove("SPLASH.MOD");
    kit::dos_remove("VIDFILE.MOD");
}

const char* without_leading_blanks(const char* text) {
    while (*text == ' ')
        ++text;
    return text;
}

// Console output belongs after the restored screen, since the terminal's own
// screen would paint over it: it is written once the kit has given the
// terminal back (atexit handlers run after that).
void write_closing_newline() {
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

int windowless_error = 0;

void write_windowless_error() {
    std::fprintf(stderr, "biosedit: ERROR %02d: %s (the error window could not be opened)\n",
                 windowless_error, without_leading_blanks(error_texts[windowless_error]));
}

// The error window itself could not be opened: a second window would fail the
// same way, so the error goes to the standard error stream once and the
// process ends with its number.
[[noreturn]] void end_without_window(int number) {
    clean_up_after_error();
    kit::show_cursor();
    windowless_error = number;
    std::atexit(write_windowless_error);
    kit::end_process(exit_status_for_error(number));
}

} // namespace

int exit_status_for_error(int number) {
    return number == 0 ? unused_status : number;
}

void show_error(int number) {
    assert(number >= 0 && number < error_count);
    char title[16];
    std::snprintf(title, sizeof title, "ERROR %02d", number);
    if (!kit::open_window(error_top, error_left, error_bottom, error_right,
                          kit::border_single_v_double_h, error_attr, error_attr))
        end_without_window(number);
    kit::put_centred(0, error_attr, title);
    kit::put_text("\n\n");
    kit::put_text(error_texts[number]);
    kit::put_centred(press_key_row, press_key_attr, "Press a key");
    kit::hide_cursor();
    kit::discard_keys();
    kit::read_key();
    kit::close_window();
}

void fatal_exit(int number) {
    show_error(number);
    clean_up_after_error();
    std::atexit(write_closing_newline);
    kit::show_cursor();
    kit::end_process(exit_status_for_error(number));
}
