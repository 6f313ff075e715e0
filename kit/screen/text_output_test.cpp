/*
 * Writes text into windows on a headless screen and reads back characters, attributes and cursor
 * through the kit's public functions. Each test starts the screen and opens its own window before
 * any output. Cells are read at absolute screen positions, while output and get_cursor() count
 * from the window's interior, so the expected numbers differ by the interior's origin.
 */
#include "kit/screen/screen.h"
#include "kit/screen/test_support.h"

#include <gtest/gtest.h>

namespace {

using kit_test::attrs;

// A dialogue question as the editor stores it: line feed, the question, the
// attribute switch to 0x6E, the default answer and a backspace onto it.
TEST(text_output, question_with_attribute_switch_line_feed_and_backspace) {
    kit::start_headless();
    // The interior starts at screen row 10, column 29, so cursor (1, 17) is hardware cursor (11,
    // 46).
    kit::open_window(9, 28, 13, 51, kit::border_single, 0x4F, 0x4F);
    kit::put_text("\n  Save and Exit? \033AnY\b");
    EXPECT_EQ(kit::row_text(11).substr(29, 19), "  Save and Exit? Y ");
    EXPECT_EQ(attrs(11, 29, 18), "4F4F4F4F4F4F4F4F4F4F4F4F4F4F4F4F4F6E");
    int row, col;
    kit::get_cursor(row, col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 17); // back on the Y
    kit::get_hw_cursor(row, col);
    EXPECT_EQ(row, 11);
    EXPECT_EQ(col, 46);
    // The switch inside the text outlives the call; the window was opened with 0x4F.
    EXPECT_EQ(kit::text_attr(), 0x6E);
}

struct placed_case {
    const char* name;
    int window_left, window_right, style;
    bool right_justified;
    int last_col; // for right-justified text
    const char* text;
    int screen_col; // where the text starts
};

class placed_text : public testing::TestWithParam<placed_case> {};

TEST_P(placed_text, starts_where_expected_and_leaves_the_cursor) {
    const placed_case& c = GetParam();
    kit::start_headless();
    kit::open_window(5, c.window_left, 12, c.window_right, c.style, 0x4F, 0x4F);
    if (c.right_justified)
        kit::put_right(2, c.last_col, 0x4E, c.text);
    else
        kit::put_centred(2, 0x4E, c.text);
    int top, left;
    kit::window_origin(top, left);
    std::string text = c.text;
    EXPECT_EQ(kit::row_text(top + 2).substr(c.screen_col, text.size()), text);
    EXPECT_EQ(kit::cell_at(top + 2, c.screen_col).attr, 0x4E);
    EXPECT_EQ(kit::cell_at(top + 2, c.screen_col - 1).ch, ' ');
    int row, col;
    kit::get_cursor(row, col);
    // One check for both: neither value is negative, so the sum is 0 only at row 0, column 0.
    EXPECT_EQ(row * 100 + col, 0);
}

// In the style 5 cases the interior starts at screen column 0 and is 80 wide: 80 / 2 - 19 / 2 = 31
// and 77 - 9 + 1 = 69. In the last case it starts at column 21, so 38 - 3 + 1 = 36 lands on 57.
INSTANTIATE_TEST_SUITE_P(
    kit, placed_text,
    testing::Values(placed_case{"error_number", 20, 60, 3, false, 0, "ERROR 05", 36},
                    placed_case{"press_a_key", 20, 60, 3, false, 0, "Press a key", 35},
                    placed_case{"status_line_centre", 0, 79, 5, false, 0, "Press [ESC] to Exit",
                                31},
                    placed_case{"release_right", 0, 79, 5, true, 77, "Rls. 0.06", 69},
                    placed_case{"right_in_border", 20, 60, 0, true, 38, "abc", 57}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(text_output, printf_text_clear_to_eol_recolour_and_clipping) {
    kit::start_headless();
    kit::open_window(3, 3, 6, 12, kit::border_single, 0x1F, 0x1F); // 8 columns inside
    // The number is padded to " 1F"; with "h|" that fills 5 of the 8 columns and leaves room for
    // "ove".
    kit::print_text("%3Xh|%s", 0x1F, "overflowing");
    EXPECT_EQ(kit::row_text(4).substr(3, 10), "\xB3 1Fh|ove\xB3");
    kit::set_cursor(0, 2);
    kit::set_text_attr(0x1B);
    // Blanks columns 2 to 7 in 0x1B; the two cells before the cursor keep 0x1F.
    kit::clear_to_eol();
    EXPECT_EQ(kit::row_text(4).substr(4, 8), " 1      ");
    EXPECT_EQ(attrs(4, 4, 8), "1F1F1B1B1B1B1B1B");
    kit::set_cursor(0, 0);
    kit::recolour(20, 0x70);
    EXPECT_EQ(attrs(4, 3, 10), "1F70707070707070701F"); // stops at the border
    EXPECT_EQ(kit::row_text(4).substr(4, 2), " 1");
}

} // namespace
