// The editor shell of biosedit.
//
// Owns start-up (screen save, the Alt+X binding, the frame and status line,
// the source picker), the main menu and its four confirmation dialogues, the
// error table with the error window and the fatal exit, the working copy
// "QN____QN.BAK" with the settings-block search, the output image and the
// normal exit. Every failure it detects ends in `fatal_exit` with a number of
// the error table; the process ends only through `fatal_exit`, `normal_exit`
// or the start-up fallbacks, all of them through kit::end_process so that the
// terminal is given back.
//
// The image is never held in memory whole: every pass over it goes through
// `copy_buffer` or the search's chunk buffer.
//
// May call: kit/ (screen, keys, files), settings/ (codec, setup bar, image path),
// and the two menu actions the program wires in.
#pragma once

#include "settings/image.h"

#include <cstdint>
#include <cstdio>
#include <string>

// ---------------------------------------------------------------- errors
constexpr int error_count = 25;
// Texts as stored, leading blanks included: they centre the text in the
// 39-column interior of the error window.
extern const char* const error_texts[error_count];

// Numbers of the table that the editor's own steps raise; those of the image
// path (2, 5-10) are settings/image.h's image_error.
namespace editor_error {
constexpr int internal = 0;           // "Internal Program Error"
constexpr int no_input_file = 1;      // "No input file selected"
constexpr int cannot_open_backup = 3; // "Cannot open backup file"
} // namespace editor_error

// The process status an error ends with. Error 0 is "Internal Program Error";
// it must not look like success, so it ends with 25, the first number the
// table does not use.
int exit_status_for_error(int number);

// Shows the error window for `number`, waits for one key and closes it.
void show_error(int number);
// The error window, then clean-up, then the end of the process; once the
// terminal is given back, one line on standard error names the error
// ("biosedit: ERROR 01 No input file selected").
[[noreturn]] void fatal_exit(int number);
// The same, naming the file concerned on that line, and after it `reason`,
// or when `reason` is nullptr the system's reason errno holds on the call
// (none when errno is 0): "biosedit: ERROR 03 Cannot open backup file:
// QN____QN.BAK: Is a directory".
[[noreturn]] void fatal_exit_on(int number, const char* file, const char* reason = nullptr);
// After a save: once the terminal is given back, one line on standard output
// names the file written ("biosedit: wrote NEW.IMG").
void note_file_written(const std::string& path);

// ---------------------------------------------------------------- screen kept from start-up
// Saves the hardware cursor and the whole screen (error 0 when no memory).
void save_start_screen();
// Puts the saved screen back and releases it; nothing when none was saved.
void restore_start_screen();
// Puts the hardware cursor back where it was at start-up.
void restore_start_cursor();

// ---------------------------------------------------------------- working copy and block I/O
// The copy, the block search and read and the output path are the shared
// image path of settings/image.h (`copy_buffer`, `copy_stream`, `open_image`,
// `search_start`); these run it for the editor and end every failure in
// `fatal_exit`.
constexpr const char* working_copy_name = "QN____QN.BAK";

void make_working_copy(const char* source_name);
// Whether another biosedit holds this directory's working copy (and so the
// module files beside it are that run's).
bool working_copy_held_elsewhere();
// OUT: `block_offset` is the offset of the first "BCPOEM" at or after 0x30000,
// `settings_block` holds the 73 bytes there, decoded into `settings_values`,
// and `checksum_base` is their sum as decoding left them.
void find_settings_block(FILE* stream);
// 0 = output written and closed, -1 = the user chose no output file.
int write_output_image(FILE* stream);
int save_image();
[[noreturn]] void normal_exit();

// The picker of the current directory, "*.*": a full path, or "" after Esc.
std::string pick_any_file();

// ---------------------------------------------------------------- dialogues and menu
void confirm_quit();
void confirm_save_and_exit();
void confirm_restore();
void confirm_exit();

// What the program hands the editor: "Add New Logo" and "Add New Video",
// the module builder's actions (modules/actions/module_actions.h), as the
// editor does not depend on modules/ (an entry without its action returns to
// the menu); and the exit of a setup page that cannot open.
struct editor_actions {
    void (*add_new_logo)() = nullptr;
    void (*add_new_video)() = nullptr;
    void (*form_fatal)(int error) = fatal_exit;
};

// ---------------------------------------------------------------- state
namespace editor {
struct state_value {
    FILE* work_file = nullptr; // the open working copy; nullptr until it exists
    uint32_t block_offset = 0; // offset of the signature's 'B' in the image
    editor_actions actions;    // as run_editor was given them
};
extern state_value state;
// The state before start-up.
void reset_state();
} // namespace editor

// Menu actions whose work is done elsewhere.
void edit_defaults();
void run_action(void (*action)());

// Start-up with `actions` and the main menu; the kit's back end must be
// started. Never returns: the program ends through one of its exits.
[[noreturn]] void run_editor(int argc, char** argv, const editor_actions& actions);
