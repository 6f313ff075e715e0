/*
 * Drives the masked line input and the one-key choice on the headless screen, without a real
 * keyboard. A check starts the back end afresh, opens a window, queues keys and then makes the
 * call, which works through the queue. The keys must be queued beforehand and include one that
 * ends the call, since reading from an empty queue throws. Outcomes are judged by what the call
 * hands back and by the characters and attributes left in the screen's cells.
 */
#include "kit/screen/screen.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace kit::key;

// One run of input_line: its input, then the three outcomes expected. The text in shown may have
// at most 30 characters, as the check pads it to that width.
struct line_case {
    const char* name;
    const char* mask;
    bool up_down;
    const char* typed;          // characters typed first
    std::vector<uint16_t> then; // keys after them
    int result;
    const char* buffer;
    const char* shown; // window row 0 afterwards
};

class masked_input : public testing::TestWithParam<line_case> {};

TEST_P(masked_input, accepts_refuses_and_ends) {
    const line_case& c = GetParam();
    kit::start_headless();
    kit::open_window(9, 20, 11, 64, kit::border_single, 0x4F, 0x4F);
    kit::push_text(c.typed);
    for (uint16_t k : c.then)
        kit::push_keys({k});
    char buf[16];
    // The filler shows that input_line writes the terminator itself: without one the comparison
    // would run on into the x's.
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(kit::input_line(buf, 13, c.mask, c.up_down), c.result);
    EXPECT_STREQ(buf, c.buffer);
    // The border puts window row 0, column 0 at screen row 10, column 21. Thanks to the padding, a
    // character that backspace failed to blank is noticed.
    EXPECT_EQ(kit::row_text(10).substr(21, 30),
              std::string(c.shown) + std::string(30 - strlen(c.shown), ' '));
}

// Refused characters use up no position: "1g2G.fF" under HHHH ends as "12fF", with the letter case
// kept. In the separator case the blank and the m arrive when all twelve positions are full, so
// the limit drops them, not the class.
INSTANTIATE_TEST_SUITE_P(
    kit, masked_input,
    testing::Values(
        line_case{"prompt_shown_and_wildcards_accepted",
                  " 'Output filename: ' WWWWWWWWWWWW",
                  false,
                  "*.B?N",
                  {enter},
                  kit::input_enter,
                  "*.B?N",
                  "Output filename: *.B?N"},
        line_case{"w_refuses_separators",
                  "WWWWWWWWWWWW",
                  false,
                  "a;b,c=d+e<f>g|h/i[j]k\"l m",
                  {enter},
                  kit::input_enter,
                  "abcdefghijkl",
                  "abcdefghijkl"},
        line_case{"f_also_refuses_wildcards_and_keeps_backslash",
                  " 'Logo filename: ' FFFFFFFFFFFF",
                  false,
                  "s*u?b\\logo.BMP",
                  {enter},
                  kit::input_enter,
                  "sub\\logo.BMP",
                  "Logo filename: sub\\logo.BMP"},
        line_case{"positions_limit_the_input",
                  "WWW",
                  false,
                  "abcdef",
                  {enter},
                  kit::input_enter,
                  "abc",
                  "abc"},
        line_case{"backspace_removes_the_last",
                  "WWWW",
                  false,
                  "abc",
                  {backspace, backspace, 'z', enter},
                  kit::input_enter,
                  "az",
                  "az"},
        line_case{"backspace_at_start_does_nothing",
                  "'P: 'WW",
                  false,
                  "",
                  {backspace, 'q', enter},
                  kit::input_enter,
                  "q",
                  "P: q"},
        line_case{"enter_on_empty",
                  " 'Output filename: ' WWWW",
                  false,
                  "",
                  {enter},
                  kit::input_enter,
                  "",
                  "Output filename: "},
        line_case{"esc_empties_the_buffer", "FFFF", false, "ab", {esc}, kit::input_esc, "", "ab"},
        line_case{"down_and_up_are_ignored_without_up_down",
                  "WW",
                  false,
                  "a",
                  {up, down, enter},
                  kit::input_enter,
                  "a",
                  "a"},
        line_case{"hex_accepts_digits_only",
                  "HHHH",
                  true,
                  "1g2G.fF",
                  {enter},
                  kit::input_enter,
                  "12fF",
                  "12fF"},
        line_case{"down_ends_like_enter", "HHH", true, "7", {down}, kit::input_enter, "7", "7"},
        line_case{"up_ends_with_input_up", "HHH", true, "7", {up}, kit::input_up, "7", "7"},
        line_case{"esc_keeps_digits_in_field_entry",
                  "HHH",
                  true,
                  "12",
                  {esc},
                  kit::input_esc,
                  "12",
                  "12"}),
    [](const auto& info) { return std::string(info.param.name); });

// Window cell (2, 10) is screen cell (6, 14). The 7 replaces just the blank before 1Fh, giving
// 71Fh, and takes the new attribute while its neighbour keeps 0x1F.
TEST(masked_input, echoes_in_the_text_attribute_without_clearing_the_field) {
    kit::start_headless();
    kit::open_window(3, 3, 23, 76, kit::border_single_v_double_h, 0x1F, 0x1F);
    kit::set_cursor(2, 10);
    kit::put_plain(" 1Fh");
    kit::set_cursor(2, 10);
    kit::set_text_attr(0x1B);
    kit::push_text("7");
    kit::push_keys({enter});
    char buf[10] = {};
    kit::input_line(buf, sizeof buf, "HHH", true);
    EXPECT_EQ(kit::row_text(6).substr(14, 4), "71Fh");
    EXPECT_EQ(kit::cell_at(6, 14).attr, 0x1B);
    EXPECT_EQ(kit::cell_at(6, 15).attr, 0x1F);
}

struct choice_case {
    std::vector<uint16_t> keys;
    char result;
    // The letter in the answer's cell afterwards; after Esc it is still the prompt's Y.
    char shown;
};

TEST(choose_key, answers_echo_and_ignored_keys) {
    const choice_case cases[] = {
        {{'y'}, 'Y', 'Y'},    {{'n'}, 'N', 'N'}, {{'N'}, 'N', 'N'},
        {{enter}, 'Y', 'Y'},  {{esc}, 0, 'Y'},   {{'q', up, '1', 'n'}, 'N', 'N'},
        {{0x1579}, 'Y', 'Y'}, // y with its scan code
    };
    for (const auto& c : cases) {
        kit::start_headless();
        kit::open_window(9, 28, 13, 51, kit::border_single, 0x4F, 0x4F);
        // Window text starts at screen column 29, so two blanks and the 15 characters of the
        // question put the Y at column 46. The final \b steps back onto it, and the echo
        // overwrites it.
        kit::put_text("\n  Save and Exit? \033AnY\b");
        for (uint16_t k : c.keys)
            kit::push_keys({k});
        EXPECT_EQ(kit::choose_key("YN", 'Y'), c.result);
        EXPECT_EQ(kit::cell_at(11, 46).ch, c.shown);
        EXPECT_EQ(kit::cell_at(11, 46).attr, 0x6E);
    }
}

} // namespace
