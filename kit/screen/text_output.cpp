// Text output in the active window at its cursor, clipped to its interior
// (no wrapping, no scrolling).
#include "kit/screen/state.h"

#include <cstdarg>
#include <cstring>

namespace kit {
using namespace detail;

constexpr char esc_char = 0x1B;

// Records the outcome as well as returning it, so a call that gets past this check leaves ok in
// status_of_last_op.
static int require_window() {
    return state.status_of_last_op = state.active ? ok : no_window_open;
}

// Only negative values are clamped. A column past the right edge is kept, and there clear_to_eol()
// and recolour() change nothing.
int set_cursor(int row, int col) {
    if (require_window() != ok) return no_window_open;
    state.active->row = row < 0 ? 0 : row;
    state.active->col = col < 0 ? 0 : col;
    sync_hw_cursor();
    return ok;
}

void get_cursor(int& row, int& col) {
    row = state.active ? state.active->row : 0;
    col = state.active ? state.active->col : 0;
}

int set_text_attr(uint8_t attr) {
    if (require_window() != ok) return no_window_open;
    state.active->text_attr = attr;
    return ok;
}

uint8_t text_attr() {
    return state.active ? state.active->text_attr : 0x07;
}

// The cursor may stand one column past the right edge after the last
// character of a row; it never runs further.
static void advance() {
    if (state.active->col < interior_width(*state.active)) ++state.active->col;
}

int put_text(const char* text) {
    if (require_window() != ok) return no_window_open;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            // On the last row only the column goes back to 0, so later text overwrites that row.
            if (state.active->row < interior_height(*state.active) - 1) ++state.active->row;
            state.active->col = 0;
        } else if (*p == '\b') {
            if (state.active->col > 0) --state.active->col;
        } else if (*p == esc_char && p[1] == 'A' && p[2]) {
            // The byte after ESC 'A' is the attribute itself: "\033An" sets 0x6E, the code of 'n',
            // and it stays set after the call. Requiring p[2] keeps the loop from stepping over
            // the terminator, so attribute 0 cannot be set this way.
            state.active->text_attr = static_cast<uint8_t>(p[2]);
            p += 2;
        } else {
            put_cell(state.active->row, state.active->col, static_cast<uint8_t>(*p),
                     state.active->text_attr);
            advance();
        }
    }
    sync_hw_cursor();
    return ok;
}

// Cuts the text at 1023 characters. Line feeds, backspaces and attribute switches in the arguments
// act as they do in put_text().
int print_text(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return put_text(text);
}

// Line feed, backspace and ESC go into cells as characters here.
int put_plain(const char* text) {
    if (require_window() != ok) return no_window_open;
    for (const char* p = text; *p; ++p) {
        put_cell(state.active->row, state.active->col, static_cast<uint8_t>(*p),
                 state.active->text_attr);
        advance();
    }
    sync_hw_cursor();
    return ok;
}

static void put_at(int row, int col, uint8_t attr, const char* text) {
    for (const char* p = text; *p; ++p, ++col)
        put_cell(row, col, static_cast<uint8_t>(*p), attr);
}

int put_centred(int row, uint8_t attr, const char* text) {
    if (require_window() != ok) return no_window_open;
    int length = static_cast<int>(std::strlen(text));
    // Each half is rounded down on its own: width 80 and length 19 give 40 - 9 = 31, where halving
    // the difference would give 30.
    put_at(row, interior_width(*state.active) / 2 - length / 2, attr, text);
    return ok;
}

int put_right(int row, int last_col, uint8_t attr, const char* text) {
    if (require_window() != ok) return no_window_open;
    // last_col is the column of the last character itself: 9 characters ending at 77 start at 69.
    put_at(row, last_col - static_cast<int>(std::strlen(text)) + 1, attr, text);
    return ok;
}

int clear_to_eol() {
    if (require_window() != ok) return no_window_open;
    for (int col = state.active->col; col < interior_width(*state.active); ++col)
        put_cell(state.active->row, col, ' ', state.active->text_attr);
    return ok;
}

// Writes into the screen model without put_cell(), so the loop must stop at the interior's edges
// itself. Characters, cursor and text_attr stay unchanged.
int recolour(int count, uint8_t attr) {
    if (require_window() != ok) return no_window_open;
    for (int i = 0; i < count; ++i) {
        int col = state.active->col + i;
        if (state.active->row >= interior_height(*state.active) ||
            col >= interior_width(*state.active))
            break;
        state
            .screen[interior_top(*state.active) + state.active->row]
                   [interior_left(*state.active) + col]
            .attr = attr;
    }
    return ok;
}

} // namespace kit
