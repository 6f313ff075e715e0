#include "kit/screen/screen.h"
#include "kit/screen/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace kit::key;
using kit_test::attrs;

std::string log_text;

kit::menu_item item(const char* text, int row, int col, char quick, const char* name) {
    std::string n = name;
    return {text,
            row,
            col,
            quick,
            0,
            [n] { log_text += "b" + n + " "; },
            [n] { log_text += "s" + n + " "; },
            [n] { log_text += "a" + n + " "; }};
}

// The main menu's entries (vertical) and a bar of three titles (horizontal).
const std::vector<kit::menu_item> vertical = {
    item("Edit Defaults", 1, 1, 'E', "1"), item("Load Original Values", 3, 1, 'O', "2"),
    item("Save and Exit", 8, 1, 'x', "3"), item("Quit Without Saving", 9, 1, 'Q', "4")};
const std::vector<kit::menu_item> horizontal = {item("Main", 0, 3, 'M', "1"),
                                                item("Memory Windows", 0, 9, 'e', "2"),
                                                item("Debug", 0, 25, 'D', "3")};

kit::menu_def menu_of(const std::vector<kit::menu_item>& items, bool is_horizontal) {
    if (is_horizontal)
        return {0,    3,    2,    76, kit::border_single, 0x1F, 0x1B, 0x1F,
                0x1E, 0x71, true, 0,  items.data(),       3};
    return {5,    29,   15,    50, kit::border_none, 0x1F, 0x1B, 0x1F,
            0x1E, 0x7F, false, 0,  items.data(),     4};
}

struct menu_case {
    const char* name;
    bool horizontal;
    std::vector<uint16_t> keys; // Esc is added at the end
    const char* log;
};

class menu_keys : public testing::TestWithParam<menu_case> {};

TEST_P(menu_keys, move_select_and_actions) {
    const menu_case& c = GetParam();
    kit::start_headless();
    log_text.clear();
    for (uint16_t k : c.keys)
        kit::push_keys({k});
    kit::push_keys({esc});
    EXPECT_EQ(kit::run_menu(menu_of(c.horizontal ? horizontal : vertical, c.horizontal)), -1);
    EXPECT_EQ(log_text, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    kit, menu_keys,
    testing::Values(
        menu_case{"opens_on_first_and_esc_runs_after", false, {}, "b1 a1 "},
        menu_case{"down_and_enter", false, {down, enter}, "b1 a1 b2 s2 a2 "},
        menu_case{"wraps_both_ways", false, {up, down}, "b1 a1 b4 a4 b1 a1 "},
        menu_case{"home_and_end", false, {end, home, home}, "b1 a1 b4 a4 b1 a1 "},
        menu_case{"left_right_do_nothing_vertically", false, {left, right}, "b1 a1 "},
        menu_case{"quick_select_either_case",
                  false,
                  {'X', 'o', 0x1071},
                  "b1 a1 b3 s3 a3 b2 s2 a2 b4 s4 a4 "},
        menu_case{"quick_select_on_current", false, {'e'}, "b1 s1 a1 "},
        menu_case{"unknown_keys_ignored", false, {'z', 0x3B00}, "b1 a1 "},
        menu_case{"bar_wraps_left_to_last", true, {left, right}, "b1 a1 b3 a3 b1 a1 "},
        menu_case{"up_down_do_nothing_on_bar", true, {up, down}, "b1 a1 "},
        menu_case{"bar_quick_select_second_letter", true, {'E', enter}, "b1 a1 b2 s2 s2 a2 "}),
    [](const auto& info) { return std::string(info.param.name); });

// The bar covers the text under it; other items show their quick-select
// character (first exact occurrence) in the quick attribute.
TEST(menu, looks_and_window_handling) {
    kit::start_headless();
    kit::window_handle frame = kit::open_window(4, 28, 16, 51, kit::border_double, 0x1F, 0x1F);
    kit::menu_item looked[2] = {};
    std::string seen;
    looked[0] = {"Edit Defaults", 1, 1, 'E', 55, {}, {}, {}};
    looked[1] = {"Save and Exit",
                 8,
                 1,
                 'x',
                 59,
                 {},
                 [&] {
                     seen = kit::row_text(6).substr(30, 13) + "|" + attrs(6, 30, 2) + "|" +
                            attrs(13, 30, 13);
                 },
                 {}};
    kit::push_keys({'x', esc});
    kit::menu_def def = {5,    29,   15,    50, kit::border_none, 0x1F, 0x1B, 0x1F,
                         0x1E, 0x7F, false, 0,  looked,           2};
    EXPECT_EQ(kit::run_menu(def), -1);
    std::string bar;
    for (int i = 0; i < 13; ++i)
        bar += "7F";
    EXPECT_EQ(seen, "Edit Defaults|1E1F|" + bar);
    EXPECT_EQ(kit::active_window(), frame);
    EXPECT_EQ(kit::row_text(6).substr(30, 13), "             "); // the menu area is closed
}

} // namespace
