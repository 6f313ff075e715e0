#include "kit/screen/popup.h"

namespace kit::detail {

bool open_popup(int width, int rows, const char* title, uint8_t attr, const char* closing,
                popup_return& back) {
    const int inner_width = width + 2, inner_height = rows + 2;
    const int top = (screen_rows - inner_height - 2) / 2;
    const int left = (screen_cols - inner_width - 2) / 2;
    back = {state.hw_cursor, active_window()};
    if (!open_window(top, left, top + inner_height + 1, left + inner_width + 1, border_single, attr,
                     attr))
        return false;
    shadow_window();
    title_window(title, attr);
    set_cursor(inner_height - 1, 1);
    put_plain(closing);
    state.hw_cursor.hidden = true;
    return true;
}

void close_popup(const popup_return& back) {
    close_window();
    if (back.active) activate_window(back.active);
    state.hw_cursor = back.cursor;
}

} // namespace kit::detail
