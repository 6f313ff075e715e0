// The error table, the error window and the fatal exit.
#include "editor/editor.h"
#include "kit/files/files.h"
#include "kit/screen/screen.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    editor::state.work_file = nullptr;
    kit::close_all_windows();
    restore_start_screen();
    // A run refused in a directory where another one works (error 3, or an
    // error before it got that far) leaves that run's module files alone.
    if (working_copy_held_elsewhere()) return;
    // Only files the editor made: a link left under either name stays.
    kit::dos_remove_own("SPLASH.MOD");
    kit::dos_remove_own("VIDFILE.MOD");
}

const char* without_leading_blanks(const char* text) {
    while (*text == ' ')
        ++text;
    return text;
}

// Console output belongs after the restored screen, since the terminal's own
// screen would paint over it: it is written once the kit has given the
// terminal back (atexit handlers run after that). A fatal exit writes one
// newline, then its line on standard error; a save names the file written.
// The error's line is composed when the error is raised and stands only once
// the error window has closed: Alt+X in its key wait ends without an error.
std::string written_line, raised_line, error_line;
bool closing_newline = false;

void write_closing_lines() {
    if (!written_line.empty()) std::fputs(written_line.c_str(), stdout);
    if (closing_newline) std::fputs("\n", stdout);
    std::fflush(stdout);
    if (!error_line.empty()) std::fputs(error_line.c_str(), stderr);
}

void write_closing_lines_at_exit() {
    static bool registered = false;
    if (!registered) std::atexit(write_closing_lines);
    registered = true;
}

// "biosedit: ERROR 02 Cannot open source file: SAMPLE.IMG: Permission denied"
void raise_error_line(int number, const char* file, const char* reason) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", number);
    raised_line = std::string("biosedit: ERROR ") + digits + ' ' +
                  without_leading_blanks(error_texts[number]);
    if (file && *file) raised_line.append(": ").append(file);
    if (reason && *reason) raised_line.append(": ").append(reason);
}

// The error window itself could not be opened: a second window would fail the
// same way, so the error goes to the standard error stream once and the
// process ends with its number.
[[noreturn]] void end_without_window(int number) {
    clean_up_after_error();
    kit::show_cursor();
    if (raised_line.empty()) raise_error_line(number, nullptr, nullptr); // not a fatal exit
    error_line = raised_line + " (the error window could not be opened)\n";
    closing_newline = false;
    write_closing_lines_at_exit();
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
    fatal_exit_on(number, nullptr, "");
}

void fatal_exit_on(int number, const char* file, const char* reason) {
    // errno first: the window and its key wait may change it.
    int system_reason = errno;
    assert(number >= 0 && number < error_count);
    if (!reason) reason = system_reason != 0 ? std::strerror(system_reason) : "";
    raise_error_line(number, file, reason);
    show_error(number);
    error_line = raised_line + '\n';
    clean_up_after_error();
    closing_newline = true;
    write_closing_lines_at_exit();
    kit::show_cursor();
    kit::end_process(exit_status_for_error(number));
}

void note_file_written(const std::string& path) {
    written_line = "biosedit: wrote " + path + "\n";
    write_closing_lines_at_exit();
}
