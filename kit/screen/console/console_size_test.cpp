// The console's sizes at start and what the Windows console back end does
// with them.
#include "kit/screen/console/console_size.h"

#include <gtest/gtest.h>

namespace {

using kit::detail::console_extent;
using kit::detail::console_plan;

// One console at start and the plan expected for it, filled by position from the braces of a row.
struct size_case {
    const char* name;
    // All three have the same type, so swapped values still compile; the order is that of
    // plan_console's parameters.
    console_extent buffer, window, largest;
    bool refused, resized;
    // Left as {} in the rows that are refused, where they are not compared.
    console_extent run_buffer, run_window;
};

class console_size : public testing::TestWithParam<size_case> {};

// Each row checks both directions on their own: a 60x30 window over a 60x300 buffer becomes 80x30
// over 80x300, the widths raised and the heights kept.
TEST_P(console_size, plan) {
    const size_case& c = GetParam();
    console_plan plan = kit::detail::plan_console(c.buffer, c.window, c.largest);
    EXPECT_EQ(plan.refused, c.refused);
    // A refused plan still carries the sizes it would have needed: an 80x20 window with a largest
    // of 100x24 gives resized true and a window of 80x25, while its row says false and {}.
    // Comparing further would fail.
    if (c.refused) return;
    // True when either size changes: an 80x20 window over an 80x300 buffer counts, though the
    // buffer stays as it is.
    EXPECT_EQ(plan.resized, c.resized);
    // Guards the scrollback as well: a buffer of 120x9001 must come back unchanged, not cut down
    // to the window.
    EXPECT_EQ(plan.buffer, c.run_buffer);
    EXPECT_EQ(plan.window, c.run_window);
}

// name, buffer, window, largest window, refused, resized, buffer and window while running
INSTANTIATE_TEST_SUITE_P(
    kit, console_size,
    testing::Values(
        size_case{"exactly_80x25", {80, 25}, {80, 25}, {80, 25}, false, false, {80, 25}, {80, 25}},
        size_case{"larger_window_and_tall_buffer_kept",
                  {120, 9001},
                  {120, 30},
                  {240, 63},
                  false,
                  false,
                  {120, 9001},
                  {120, 30}},
        size_case{"short_window_over_a_tall_buffer_grows_the_window_only",
                  {80, 300},
                  {80, 20},
                  {160, 50},
                  false,
                  true,
                  {80, 300},
                  {80, 25}},
        size_case{"narrow_window_and_buffer_grow_in_width",
                  {60, 300},
                  {60, 30},
                  {160, 50},
                  false,
                  true,
                  {80, 300},
                  {80, 30}},
        size_case{"small_in_both_grows_in_both",
                  {40, 10},
                  {40, 10},
                  {80, 25},
                  false,
                  true,
                  {80, 25},
                  {80, 25}},
        size_case{"window_the_display_cannot_show_refused",
                  {80, 300},
                  {80, 20},
                  {100, 24},
                  true,
                  false,
                  {},
                  {}},
        size_case{
            "too_narrow_a_display_refused", {60, 25}, {60, 25}, {79, 50}, true, false, {}, {}},
        size_case{"a_console_of_a_terminal_that_cannot_grow_refused",
                  {70, 20},
                  {70, 20},
                  {70, 20},
                  true,
                  false,
                  {},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
