// The window stack. Opening a window records every cell it (and later its
// shadow) covers; closing puts those cells back. A window closed from the
// middle of the stack hands its saved cells to the lowest window above it
// that covers the same cell, so the stack stays consistent.
#include "kit/screen/state.h"

#include <cstring>
#include <memory>
#include <new>

namespace kit {
namespace detail {
static int border_width(const window& w) {
    return w.style == border_none ? 0 : 1;
}
int interior_top(const window& w) {
    return w.top + border_width(w);
}
int interior_left(const window& w) {
    return w.left + border_width(w);
}
int interior_height(const window& w) {
    return w.bottom - w.top + 1 - 2 * border_width(w);
}
int interior_width(const window& w) {
    return w.right - w.left + 1 - 2 * border_width(w);
}

void sync_hw_cursor() {
    if (state.active)
        set_hw_cursor(interior_top(*state.active) + state.active->row,
                      interior_left(*state.active) + state.active->col);
}

bool put_cell(int row, int col, uint8_t ch, uint8_t attr) {
    if (!state.active || row < 0 || col < 0 || row >= interior_height(*state.active) ||
        col >= interior_width(*state.active))
        return false;
    state.screen[interior_top(*state.active) + row][interior_left(*state.active) + col] = {ch,
                                                                                           attr};
    return true;
}

static int set_status(int status) {
    return state.status_of_last_op = status;
}

static window* find(window_handle handle) {
    for (auto& w : state.windows)
        if (w->handle == handle) return w.get();
    return nullptr;
}

// Handles are never reused, so a stale handle cannot name a newer window.
static window_handle next_handle() {
    return ++state.handles_given;
}

// Saves a cell under window w and marks it covered, once.
static void cover(window& w, int row, int col) {
    if (row < 0 || row >= screen_rows || col < 0 || col >= screen_cols || w.covers[row][col])
        return;
    w.covers[row][col] = true;
    w.under[row][col] = state.screen[row][col];
}
} // namespace detail

using namespace detail;

// Line characters of code page 437 per border style:
// top-left, top-right, bottom-left, bottom-right, horizontal, vertical.
struct border_chars {
    int style;
    uint8_t tl, tr, bl, br, h, v;
};
constexpr border_chars borders[] = {
    {border_single, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
    {border_double, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
    {border_single_v_double_h, 0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
};

static const border_chars* border_of(int style) {
    for (const auto& b : borders)
        if (b.style == style) return &b;
    return nullptr;
}

static bool valid_rectangle(int top, int left, int bottom, int right, int style) {
    if (style != border_none && !border_of(style)) return false;
    if (top < 0 || left < 0 || bottom >= screen_rows || right >= screen_cols) return false;
    int least = style == border_none ? 0 : 2; // a bordered window has an interior
    return bottom - top >= least && right - left >= least;
}

static void draw_border(const window& w) {
    const border_chars* b = border_of(w.style);
    if (!b) return;
    for (int col = w.left + 1; col < w.right; ++col) {
        state.screen[w.top][col] = {b->h, w.border_attr};
        state.screen[w.bottom][col] = {b->h, w.border_attr};
    }
    for (int row = w.top + 1; row < w.bottom; ++row) {
        state.screen[row][w.left] = {b->v, w.border_attr};
        state.screen[row][w.right] = {b->v, w.border_attr};
    }
    state.screen[w.top][w.left] = {b->tl, w.border_attr};
    state.screen[w.top][w.right] = {b->tr, w.border_attr};
    state.screen[w.bottom][w.left] = {b->bl, w.border_attr};
    state.screen[w.bottom][w.right] = {b->br, w.border_attr};
}

window_handle open_window(int top, int left, int bottom, int right, int style, uint8_t border_attr,
                          uint8_t interior_attr) {
    window* w =
        valid_rectangle(top, left, bottom, right, style) ? new (std::nothrow) window{} : nullptr;
    if (!w) {
        set_status(cannot_open);
        return 0;
    }
    w->handle = next_handle();
    w->top = top, w->left = left, w->bottom = bottom, w->right = right, w->style = style;
    w->border_attr = border_attr;
    w->interior_attr = w->text_attr = interior_attr;
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) {
            cover(*w, row, col);
            state.screen[row][col] = {' ', interior_attr};
        }
    draw_border(*w);
    state.windows.emplace_back(w);
    state.active = w;
    sync_hw_cursor();
    set_status(ok);
    return w->handle;
}

// The shadow falls one row down and two columns right: the two columns right
// of the window from its second row to one row below it, and the row below it
// from its third column to two columns beyond its right edge.
int shadow_window() {
    if (!state.active) return set_status(no_window_open);
    window& w = *state.active;
    if (w.shadowed) return set_status(ok);
    auto shade = [&](int row, int col) {
        if (row < 0 || row >= screen_rows || col < 0 || col >= screen_cols) return;
        cover(w, row, col);
        state.screen[row][col].attr = 0x07;
    };
    for (int row = w.top + 1; row <= w.bottom + 1; ++row)
        for (int col = w.right + 1; col <= w.right + 2; ++col)
            shade(row, col);
    for (int col = w.left + 2; col <= w.right; ++col)
        shade(w.bottom + 1, col);
    w.shadowed = true;
    return set_status(ok);
}

int title_window(const char* title, uint8_t attr) {
    if (!state.active) return set_status(no_window_open);
    const window& w = *state.active;
    int width = w.right - w.left + 1;
    int length = static_cast<int>(std::strlen(title));
    int start = w.left + width / 2 - length / 2;
    for (int i = 0; i < length; ++i) {
        int col = start + i;
        if (col > w.left && col < w.right) state.screen[w.top][col] = {uint8_t(title[i]), attr};
    }
    return set_status(ok);
}

// Gives the cells w saved back to whatever lies above or beneath it.
static void uncover(const window& w, size_t index) {
    for (int row = 0; row < screen_rows; ++row)
        for (int col = 0; col < screen_cols; ++col) {
            if (!w.covers[row][col]) continue;
            cell* target = &state.screen[row][col];
            for (size_t above = index + 1; above < state.windows.size(); ++above)
                if (state.windows[above]->covers[row][col]) {
                    target = &state.windows[above]->under[row][col];
                    break;
                }
            *target = w.under[row][col];
        }
}

int close_window() {
    if (!state.active) return set_status(no_window_open);
    size_t index = 0;
    while (state.windows[index].get() != state.active)
        ++index;
    uncover(*state.active, index);
    state.windows.erase(state.windows.begin() + static_cast<long>(index));
    state.active = state.windows.empty()
                       ? nullptr
                       : state.windows[index > 0 ? index - 1 : state.windows.size() - 1].get();
    sync_hw_cursor();
    return set_status(ok);
}

void close_all_windows() {
    while (state.active)
        close_window();
}

int activate_window(window_handle handle) {
    window* w = find(handle);
    if (!w) return set_status(no_window_open);
    state.active = w;
    sync_hw_cursor();
    return set_status(ok);
}

window_handle active_window() {
    return state.active ? state.active->handle : 0;
}

int last_status() {
    return state.status_of_last_op;
}

void window_origin(int& top, int& left) {
    top = state.active ? interior_top(*state.active) : 0;
    left = state.active ? interior_left(*state.active) : 0;
}

} // namespace kit
