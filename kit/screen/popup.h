// The kit's own windows over a screen (the key help, the windows of text):
// centred, bordered, shadowed and titled, with a closing line at the foot.
#pragma once

#include "kit/screen/state.h"

namespace kit::detail {

constexpr const char* closing_line = "Any key closes this window.";

// What a popup gives back when it closes: the window and cursor that were
// active before it opened.
struct popup_return {
    hw_cursor_state cursor;
    window_handle active;
};

// Opens the window around an inside of width columns and rows of text, with a
// blank column each side and a blank row and the closing line below, and
// hides the cursor; false, with nothing shown, when it cannot open.
bool open_popup(int width, int rows, const char* title, uint8_t attr, const char* closing,
                popup_return& back);
void close_popup(const popup_return& back);

} // namespace kit::detail
