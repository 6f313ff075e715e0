// The screen model: 80x25 cells and the hardware cursor. Every drawing
// operation of the kit ends up here; the back end only shows these cells.
#include "kit/screen/state.h"

#include <cstring>
#include <new>

namespace kit {
namespace detail {
cell screen[screen_rows][screen_cols];
hw_cursor_state hw_cursor;
} // namespace detail

using detail::hw_cursor;
using detail::screen;

cell* save_screen() {
    cell* copy = new (std::nothrow) cell[screen_rows * screen_cols];
    if (copy) std::memcpy(copy, screen, sizeof screen);
    return copy;
}

void restore_screen(const cell* saved) {
    if (saved) std::memcpy(screen, saved, sizeof screen);
}

void clear_screen(uint8_t attr) {
    for (auto& row : screen)
        for (auto& c : row)
            c = {' ', attr};
}

cell cell_at(int row, int col) {
    if (row < 0 || row >= screen_rows || col < 0 || col >= screen_cols) return {' ', 0x07};
    return screen[row][col];
}

void get_hw_cursor(int& row, int& col) {
    row = hw_cursor.row;
    col = hw_cursor.col;
}

void set_hw_cursor(int row, int col) {
    hw_cursor.row = row;
    hw_cursor.col = col;
}

void hide_cursor() {
    hw_cursor.hidden = true;
    detail::current.show();
}

void show_cursor() {
    hw_cursor.hidden = false;
    detail::current.show();
}

bool cursor_hidden() {
    return hw_cursor.hidden;
}

std::string row_text(int row) {
    std::string text;
    for (int col = 0; col < screen_cols; ++col)
        text += static_cast<char>(cell_at(row, col).ch);
    return text;
}

std::string screen_text() {
    std::string text;
    for (int row = 0; row < screen_rows; ++row)
        text += row_text(row) + '\n';
    return text;
}

} // namespace kit
