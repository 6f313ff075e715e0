/*
 * Computes, from plain numbers and without touching the console, the sizes that hold the screen,
 * and whether the console can reach them.
 */
#include "kit/screen/console/console_size.h"

#include "kit/screen/screen.h"

#include <algorithm>

namespace kit::detail {

console_plan plan_console(console_extent buffer, console_extent window, console_extent largest) {
    console_plan plan;
    plan.window = {std::max(window.columns, screen_cols), std::max(window.rows, screen_rows)};
    // Based on the planned window, because a buffer may not be smaller than its window.
    plan.buffer = {std::max(buffer.columns, plan.window.columns),
                   std::max(buffer.rows, plan.window.rows)};
    plan.resized = plan.window != window || plan.buffer != buffer;
    // Only a window that must grow is held against the largest.
    if (plan.window != window &&
        (largest.columns < plan.window.columns || largest.rows < plan.window.rows))
        plan.refused = true;
    return plan;
}

} // namespace kit::detail
