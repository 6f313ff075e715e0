// How the Windows console back end fits the 80x25 screen into the console
// it finds. Plain numbers only, so the rule is tested on every host.
#pragma once

namespace kit::detail {

struct console_extent {
    int columns = 0, rows = 0;
    bool operator==(const console_extent&) const = default;
};

// What the back end does with the console. A console window and buffer of
// at least 80x25 are used as they are (the screen at the window's top
// left); a smaller one is grown to 80 columns and 25 rows in each direction
// that lacks them, when the console can show a window that large, and put
// back at the end; otherwise the console is refused.
struct console_plan {
    bool refused = false;
    bool resized = false;  // the buffer and window are set to `size` at start
    console_extent buffer; // the buffer's size while the editor runs
    console_extent window; // the window's size while the editor runs
};

// buffer and window: the console's sizes at start; largest: the largest
// window the console can show (on the display, with its font).
console_plan plan_console(console_extent buffer, console_extent window, console_extent largest);

} // namespace kit::detail
