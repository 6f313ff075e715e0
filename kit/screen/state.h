// Private state shared by the kit's files, in one value: the screen cells,
// the hardware cursor, the window stack and the back end in use. Nothing outside kit/
// includes this header.
#pragma once

#include "kit/screen/screen.h"

#include <memory>
#include <string>
#include <vector>

namespace kit::detail {

struct hw_cursor_state {
    int row = 0, col = 0;
    bool hidden = false;
};

// One window of the stack. `under` holds, for every cell the window or its
// shadow covers (`covers`), what lay beneath when it was drawn.
struct window {
    window_handle handle;
    int top, left, bottom, right, style;
    uint8_t border_attr, interior_attr, text_attr;
    int row = 0, col = 0; // cursor, relative to the interior
    bool shadowed = false;
    cell under[screen_rows][screen_cols];
    bool covers[screen_rows][screen_cols];
};

// The back end in use: the terminal or the headless queue.
struct backend {
    uint16_t (*read_key)(); // blocks for the next key word
    bool (*key_waiting)();
    void (*discard_keys)();
    void (*show)();      // brings the screen and cursor on view
    void (*give_back)(); // hands the terminal back; idempotent
};

// The back end before any start-up, so code that draws first (tests) has a
// screen to draw on: reading a key throws out_of_keys, none is waiting, and
// there is nothing to show or give back.
uint16_t read_no_key();
bool no_key_waiting();
void do_nothing();

struct state_value {
    cell screen[screen_rows][screen_cols] = {};
    hw_cursor_state hw_cursor;
    // Bottom first. Windows are heap-allocated so a failed allocation can be
    // seen.
    std::vector<std::unique_ptr<window>> windows;
    window* active = nullptr;
    int status_of_last_op = ok;
    // The last window handle given; handles are never reused.
    window_handle handles_given = 0;
    backend current = {read_no_key, no_key_waiting, do_nothing, do_nothing, do_nothing};
};
extern state_value state;

// The state a back end starts with: `in_use` as the back end, blank cells in
// light grey on black, the cursor shown at the top left, no window, no hot
// keys.
void reset_state(const backend& in_use);

// Interior rectangle of a window (inclusive bounds).
int interior_top(const window& w);
int interior_left(const window& w);
int interior_height(const window& w);
int interior_width(const window& w);

// Moves the hardware cursor to the active window's cursor.
void sync_hw_cursor();
// Writes one cell of the active window's interior; false when clipped.
bool put_cell(int row, int col, uint8_t ch, uint8_t attr);

// No hot keys, no key-wait hook, no keys put ahead, no help note.
void reset_hot_keys();
// Whether a hot key works in the waits of `help_screen`.
bool works_in(const hot_key& hot, key_help help_screen);
// The key help window of a screen over whatever is shown, with the hot keys
// of `hot` that have a text; closed by the next key, which it takes. The
// cells, the cursor and the active window are as before afterwards.
void show_key_help(key_help help_screen, hot_key_list hot);

// The ending file as set_ending_file prepared it (an empty path: none).
struct ending_file {
    std::string path, temp_path, bytes, notice, failure_notice;
};
const ending_file& prepared_ending_file();
// Puts the prepared file in place and writes its notice; nothing when none is
// prepared. Safe in a signal handler: it only writes what is prepared.
void write_ending_file();

} // namespace kit::detail
