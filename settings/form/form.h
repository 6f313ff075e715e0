// The form engine: draws a setup page of field records in a window and lets the
// user walk through its fields and edit them, under the menu bar of the pages.
//
// A page is a constant table of field_record (settings/pages.h). Moving the bar
// onto a title draws its page (draw_page), selecting the title runs the page's
// edit loop (run_page), leaving the title closes the page (close_page). Every
// edit is written straight into the settings value the field points at.
//
// May call: kit/ (windows, text output, the key reader, line input, menus) and,
// for a page window that cannot be opened, the fatal-error hook form_fatal.
#pragma once

#include "kit/screen/screen.h"
#include "settings/field_record.h"
#include "settings/field_text.h"

#include <cstdint>

// End status of edit_field, the field picker and the field entry. Any other
// value is a kit failure code (kit::no_window_open, kit::cannot_open).
enum form_status : int {
    form_next = 0,    // Enter or Down: go to the next field
    form_leave = 1,   // Esc: leave the page
    form_prev = 0x70, // Up: go to the previous field
};

// Screen attributes of the pages.
namespace form_attr {
constexpr uint8_t label = 0x1F;     // labels of editable fields, page window
constexpr uint8_t text_line = 0x1E; // text fields; quick-select characters of the bar
constexpr uint8_t value = 0x1B;     // values as drawn; bar interior
constexpr uint8_t editing = 0x70;   // a value while it is being edited
constexpr uint8_t bar = 0x71;       // highlighted title of the bar
} // namespace form_attr

// The page window currently open and the window active before it are
// settings::state.page_window and saved_window (settings/state.h).

// Called with error 0 when a page window cannot be opened; must not return.
using form_fatal_exit = void (*)(int error);

// Label and value of one field in the active window. `hex_digits` (3 or 4,
// the page's own) is the number of digits a hex field shows and takes.
void draw_field(const field_record& field, int hex_digits);
// Lets the user change one field; returns its end status (form_status or a kit
// failure code). Text fields return form_next at once.
int edit_field(const field_record& field, int hex_digits);

// Number from up to 10 hexadecimal digits, ended by any character below '0'.
uint16_t parse_hex(const char* text);
// 1 if the text's first character is a hexadecimal digit, else 0.
int is_hex_digit(const char* text);

// One-line picker over `options` (ended by nullptr) at (row, col) of the active
// window. Shows the start choice (option 0 if out of range); Left/Right step
// without wrapping, Home/End, a character jumps to the next option starting with
// it. Enter/Down, Up, Esc end it: the shown option is written at (row, col) in
// `attr` and its index returned, with the end status in `status`. Returns -1 with
// a kit failure code in `status` when it cannot run.
int field_picker(int row, int col, uint8_t attr, const char* const* options, int start,
                 int& status);
// Hex-digit input at the cursor of the active window, one digit per 'H' of
// `mask`, into `buf` (at least strlen(mask) + 1 bytes). Returns the end status;
// the buffer always holds the digits typed, also after Esc.
int field_entry(char* buf, const char* mask);

// Opens the page window and draws the page's fields; the previously active
// window is active again afterwards. A page window that cannot be opened ends
// in `form_fatal`.
void draw_page(const setup_page& page, form_fatal_exit form_fatal);
// The edit loop of the open page, from its first field until Esc or a failure.
// After an option is chosen, the tail of a longer text drawn before it is
// blanked: to the row's end with the page's clear_rest 1, else to the list's
// longest text (the two-column pages, whose right column must stay).
void run_page(const setup_page& page);
void close_page();
// The next edit loop starts on field `field` of its page (once; a field out
// of the page's range: the first).
void start_next_page_at(int field);
// Whether an edit loop runs (the waits are those of its fields).
bool page_being_edited();

// The menu bar over the seven setup pages; returns -1 when the user leaves it
// with Esc, or a kit failure status. Its pages are drawn with `form_fatal`.
int setup_bar(form_fatal_exit form_fatal);
// Has the setup bar edit page `page` (of setup_pages) from field `field`:
// the keys its waits take put ahead, Esc first to end the field being edited,
// `open_key` first to open the bar when it is not running (the main menu's
// key of "Edit Defaults"). For a hot key's function.
void show_setup_field(int page, int field, uint16_t open_key);
