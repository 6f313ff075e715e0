// The screen model: 80x25 cells and the hardware cursor. Every drawing
// operation of the kit ends up here; the back end only shows these cells.
#include "kit/screen/state.h"

#include <cstring>
#include <new>

namespace kit {
using detail::state;

cell* save_screen() {
    cell* copy = new (std::nothrow) cell[screen_rows * screen_cols];
    if (copy) std::memcpy(copy, state.screen, sizeof state.screen);
    return copy;
}

void restore_screen(const cell* saved) {
    if (saved) std::memcpy(state.screen, saved, sizeof state.screen);
}

void clear_screen(uint8_t attr) {
    for (auto& row : state.screen)
        for (auto& c : row)
            c = {' ', attr};
}

cell cell_at(int row, int col) {
    if (row < 0 || row >= screen_rows || col < 0 || col >= screen_cols) return {' ', 0x07};
    return state.screen[row][col];
}

void get_hw_cursor(int& row, int& col) {
    row = state.hw_cursor.row;
    col = state.hw_cursor.col;
}

void set_hw_cursor(int row, int col) {
    state.hw_cursor.row = row;
    state.hw_cursor.col = col;
}

void hide_cursor() {
    state.hw_cursor.hidden = true;
    state.current.show();
}

void show_cursor() {
    state.hw_cursor.hidden = false;
    state.current.show();
}

bool cursor_hidden() {
    return state.hw_cursor.hidden;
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
