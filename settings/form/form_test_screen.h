// Test helpers of the form engine: a headless screen with a full-screen base
// window, cell reads, and a probe key that snapshots the screen from inside
// whatever key wait is running.
#pragma once

#include "kit/screen/screen.h"
#include "settings/codec.h"
#include "settings/state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace form_test {

// A key word no part of the editor uses; reading it takes a snapshot.
constexpr uint16_t probe = 0x8600; // F12

struct snapshot {
    kit::cell cells[kit::screen_rows][kit::screen_cols];
    bool cursor_hidden;
    std::string text(int row, int col, int length) const {
        std::string s;
        for (int i = 0; i < length; ++i)
            s += static_cast<char>(cells[row][col + i].ch);
        return s;
    }
    // True when `length` cells from (row, col) all carry `attr`.
    bool all_attr(int row, int col, int length, uint8_t attr) const {
        for (int i = 0; i < length; ++i)
            if (cells[row][col + i].attr != attr) return false;
        return true;
    }
};

inline std::vector<snapshot> snapshots;
inline int alt_x_count = 0;

inline snapshot take_snapshot() {
    snapshot s;
    for (int row = 0; row < kit::screen_rows; ++row)
        for (int col = 0; col < kit::screen_cols; ++col)
            s.cells[row][col] = kit::cell_at(row, col);
    s.cursor_hidden = kit::cursor_hidden();
    return s;
}

inline void record_snapshot() {
    snapshots.push_back(take_snapshot());
}
inline void count_alt_x() {
    ++alt_x_count;
}

inline const kit::hot_key probe_keys[] = {{probe, record_snapshot}, {kit::key::alt_x, count_alt_x}};

// Headless screen, all settings zero, a full-screen base window active, and
// the probe and an Alt+X counter as hot keys.
class form_screen : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::start_headless();
        kit::close_all_windows();
        kit::discard_keys();
        kit::clear_screen(0x07);
        settings::reset_state();
        snapshots.clear();
        alt_x_count = 0;
        kit::replace_hot_keys({probe_keys, 2});
        base = kit::open_window(0, 0, 24, 79, kit::border_none, 0x1F, 0x1F);
    }
    void TearDown() override {
        kit::replace_hot_keys({});
        kit::discard_keys();
        kit::close_all_windows();
    }
    kit::window_handle base = 0;
};

// The fatal exit of a page window that cannot be opened: throws the error.
[[noreturn]] inline void page_window_refused(int error) {
    throw error;
}

// Screen position of a page-window position (inside its border).
constexpr int page_row(int row) {
    return 4 + row;
}
constexpr int page_col(int col) {
    return 4 + col;
}

} // namespace form_test
