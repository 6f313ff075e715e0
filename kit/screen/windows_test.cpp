/*
 * Checks the window stack and whole-screen saving on a headless screen, cell by cell. Each test
 * starts the headless screen first, directly or through fill_pattern, which also leaves a
 * full-screen window open at the bottom of the stack. The restoring tests take a snapshot, open
 * windows or clear the screen, undo that, and compare a new snapshot with the old one. The others
 * look at single cells, handles and status codes.
 */
#include "kit/screen/screen.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using kit::cell;

// A screen where every cell differs from its neighbours, so that a restore
// that puts back the wrong cell shows.
void fill_pattern() {
    kit::start_headless();
    // This window stays open after the return. Having no border, its interior coordinates are also
    // screen coordinates.
    kit::window_handle all = kit::open_window(0, 0, 24, 79, kit::border_none, 0, 0);
    for (int row = 0; row < kit::screen_rows; ++row)
        for (int col = 0; col < kit::screen_cols; ++col) {
            kit::set_cursor(row, col);
            // The largest value is 24 * 7 + 79 = 247, so the attribute never wraps. It tells apart
            // diagonal neighbours that share a character: (0,1) and (1,0) both hold a double
            // quote, with attributes 1 and 7.
            kit::set_text_attr(static_cast<uint8_t>(row * 7 + col));
            // Gives '!' to 'z' only: no control characters, and no blank that could pass for the
            // inside of a new window.
            char ch[2] = {static_cast<char>('!' + (row + col) % 90), 0};
            kit::put_plain(ch);
        }
    (void)all;
}

// Cells go in row by row, so the cell at (row, col) has index row * 80 + col; tests below rely on
// this.
std::vector<cell> snapshot() {
    std::vector<cell> cells;
    for (int row = 0; row < kit::screen_rows; ++row)
        for (int col = 0; col < kit::screen_cols; ++col)
            cells.push_back(kit::cell_at(row, col));
    return cells;
}

// Both arguments must be whole snapshots: the loop runs to the length of the first and indexes the
// second alike.
bool same(const std::vector<cell>& a, const std::vector<cell>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].ch != b[i].ch || a[i].attr != b[i].attr) return false;
    return true;
}

// Corners are inclusive and count from 0. Styles are the plain numbers open_window takes: 0
// single, 1 double, 3 single vertical with double horizontal, 5 no border.
struct win {
    int top, left, bottom, right, style;
    bool shadow;
};
struct stack_case {
    const char* name;
    std::vector<win> windows;
};

class window_stack : public testing::TestWithParam<stack_case> {};

// Opening the windows in order and closing them in reverse brings back each
// earlier screen exactly, shadows and titles included.
TEST_P(window_stack, closing_restores_every_earlier_screen) {
    fill_pattern();
    std::vector<std::vector<cell>> before;
    for (const win& w : GetParam().windows) {
        // Taken before the window opens, so before[n] is the screen that closing window n + 1 must
        // bring back.
        before.push_back(snapshot());
        ASSERT_NE(kit::open_window(w.top, w.left, w.bottom, w.right, w.style, 0x1F, 0x4F), 0);
        if (w.shadow) {
            EXPECT_EQ(kit::shadow_window(), kit::ok);
        }
        kit::title_window("[ T ]", 0x1E);
        kit::put_text("text\nmore");
    }
    while (!before.empty()) {
        // close_window activates the window just below the closed one, so repeated calls close in
        // reverse order and end with only the pattern's window open.
        ASSERT_EQ(kit::close_window(), kit::ok);
        EXPECT_TRUE(same(snapshot(), before.back())) << "after closing window " << before.size();
        before.pop_back();
    }
}

// In the clipped case both windows reach row 24 and column 79, so their shadows fall wholly off
// the screen. In the last case the second window's shadow covers cells the first has already
// recoloured, and must bring them back as 0x07, not as the pattern. The case names become test
// names, hence the underscores.
INSTANTIATE_TEST_SUITE_P(
    kit, window_stack,
    testing::Values(stack_case{"every_style",
                               {{2, 2, 8, 20, 0, false},
                                {3, 30, 9, 50, 1, false},
                                {10, 5, 15, 40, 3, false},
                                {16, 50, 20, 70, 5, false}}},
                    stack_case{"overlapping_with_shadows",
                               {{4, 28, 16, 51, 1, true},
                                {9, 26, 13, 54, 0, true},
                                {9, 28, 13, 51, 0, true},
                                {5, 20, 12, 60, 3, false}}},
                    stack_case{"shadow_clipped_at_screen_edge",
                               {{20, 70, 24, 79, 0, true}, {0, 0, 24, 79, 5, true}}},
                    stack_case{"window_over_its_own_kind",
                               {{3, 9, 20, 66, 0, true}, {3, 9, 20, 66, 0, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Closing a window from the middle of the stack leaves the windows above it
// intact and, once they close too, the original screen.
TEST(window_stack, closing_an_inner_window_first) {
    fill_pattern();
    auto original = snapshot();
    kit::window_handle lower = kit::open_window(5, 5, 15, 40, kit::border_single, 0x1F, 0x1F);
    kit::shadow_window();
    kit::window_handle upper = kit::open_window(10, 20, 20, 60, kit::border_double, 0x4F, 0x4F);
    kit::shadow_window();
    auto with_both = snapshot();
    // close_window acts on the active window, so the lower one must be activated first.
    kit::activate_window(lower);
    kit::close_window();
    // This is the upper window's rectangle. It overlaps the lower one in rows 10 to 15, columns 20
    // to 40, where restoring straight to the screen would punch a hole in it.
    for (int row = 10; row <= 20; ++row)
        for (int col = 20; col <= 60; ++col)
            EXPECT_EQ(kit::cell_at(row, col).ch, with_both[row * 80 + col].ch);
    // Closing the lower window activated the pattern's window beneath it, not the upper one.
    kit::activate_window(upper);
    kit::close_window();
    // Holds only if the upper window took over the cells the lower one had saved; otherwise it
    // would put parts of the lower window back.
    EXPECT_TRUE(same(snapshot(), original));
}

TEST(window, border_characters_per_style) {
    struct {
        int style;
        uint8_t tl, h, v, br;
    } styles[] = {
        {0, 0xDA, 0xC4, 0xB3, 0xD9}, {1, 0xC9, 0xCD, 0xBA, 0xBC}, {3, 0xD5, 0xCD, 0xB3, 0xBE}};
    for (const auto& s : styles) {
        kit::start_headless();
        kit::open_window(2, 3, 6, 10, s.style, 0x1F, 0x4F);
        EXPECT_EQ(kit::cell_at(2, 3).ch, s.tl) << s.style;
        EXPECT_EQ(kit::cell_at(2, 5).ch, s.h) << s.style;
        EXPECT_EQ(kit::cell_at(4, 3).ch, s.v) << s.style;
        EXPECT_EQ(kit::cell_at(6, 10).ch, s.br) << s.style;
        EXPECT_EQ(kit::cell_at(2, 3).attr, 0x1F);
        EXPECT_EQ(kit::cell_at(3, 4).attr, 0x4F);
        int top, left;
        kit::window_origin(top, left);
        // The origin is the first cell inside the border: row 2 + 1 and column 3 + 1, packed as
        // 304.
        EXPECT_EQ(top * 100 + left, 304);
    }
    kit::start_headless();
    kit::open_window(2, 3, 6, 10, kit::border_none, 0x1F, 0x4F);
    EXPECT_EQ(kit::cell_at(2, 3).ch, ' ');
    // Without a border the corner belongs to the interior, so the border attribute 0x1F appears
    // nowhere.
    EXPECT_EQ(kit::cell_at(2, 3).attr, 0x4F);
}

TEST(window, shadow_recolours_two_columns_right_and_the_row_below) {
    fill_pattern();
    auto before = snapshot();
    kit::open_window(9, 28, 13, 51, kit::border_single, 0x4F, 0x4F);
    kit::shadow_window();
    // The loops go past the shadow on every side, so a shadow cell too many is caught as well as
    // one missing.
    for (int row = 8; row <= 15; ++row)
        for (int col = 26; col <= 55; ++col) {
            bool right = row >= 10 && row <= 14 && (col == 52 || col == 53);
            // The row below starts at 28 + 2 = 30; columns 28 and 29 of row 14 must keep their
            // colours.
            bool below = row == 14 && col >= 30 && col <= 53;
            bool inside = row >= 9 && row <= 13 && col >= 28 && col <= 51;
            const cell now = kit::cell_at(row, col), was = before[row * 80 + col];
            if (right || below) {
                EXPECT_EQ(now.attr, 0x07) << row << "," << col;
                EXPECT_EQ(now.ch, was.ch) << row << "," << col;
            } else if (!inside) {
                EXPECT_EQ(now.attr, was.attr) << row << "," << col;
            }
        }
}

// Halves round down, which leaves five bars before the title and four after it.
TEST(window, title_is_centred_in_the_top_border) {
    kit::start_headless();
    kit::open_window(4, 28, 16, 51, kit::border_double, 0x1F, 0x1F);
    kit::title_window("[ MAIN MENU ]", 0x1F);
    // 24 columns wide: starts at 28 + 24 / 2 - 13 / 2 = 34.
    EXPECT_EQ(kit::row_text(4).substr(28, 24),
              "\xC9\xCD\xCD\xCD\xCD\xCD[ MAIN MENU ]\xCD\xCD\xCD\xCD\xBB");
}

TEST(window, failures_and_activation) {
    kit::start_headless();
    EXPECT_EQ(kit::active_window(), 0);
    EXPECT_EQ(kit::close_window(), kit::no_window_open);
    EXPECT_EQ(kit::put_text("x"), kit::no_window_open);
    EXPECT_EQ(kit::open_window(5, 5, 4, 10, 0, 0x1F, 0x1F), 0); // bottom above top
    EXPECT_EQ(kit::last_status(), kit::cannot_open);
    EXPECT_EQ(kit::open_window(0, 0, 25, 79, 5, 0x1F, 0x1F), 0); // off the screen
    // Two rows are only the two border lines; a bordered window needs bottom - top of at least 2.
    EXPECT_EQ(kit::open_window(0, 0, 1, 79, 0, 0x1F, 0x1F), 0);  // border without interior
    kit::window_handle a = kit::open_window(0, 0, 24, 79, 5, 0x1F, 0x1F);
    kit::window_handle b = kit::open_window(9, 20, 11, 64, 0, 0x4F, 0x4F);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(kit::active_window(), b);
    EXPECT_EQ(kit::activate_window(a), kit::ok);
    EXPECT_EQ(kit::active_window(), a);
    EXPECT_EQ(kit::activate_window(b), kit::ok);
    kit::close_window();
    EXPECT_EQ(kit::active_window(), a);
    EXPECT_EQ(kit::activate_window(b), kit::no_window_open); // closed handles stay dead
    kit::close_all_windows();
    EXPECT_EQ(kit::active_window(), 0);
}

TEST(screen, save_and_restore_whole_screen) {
    fill_pattern();
    auto original = snapshot();
    kit::cell* saved = kit::save_screen();
    ASSERT_NE(saved, nullptr);
    kit::clear_screen(0x1F);
    // The pattern has attribute 3 * 7 + 3 = 0x18 here, so 0x1F proves that the clearing took
    // effect.
    EXPECT_EQ(kit::cell_at(3, 3).attr, 0x1F);
    kit::restore_screen(saved);
    // The caller owns the saved array; restore_screen leaves it to be freed here.
    delete[] saved;
    EXPECT_TRUE(same(snapshot(), original));
}

} // namespace
