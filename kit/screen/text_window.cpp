// Windows of text over the screen: the changes of a run, a notice. They take
// their keys from the back end directly, as the key help does: no hot key
// or help runs inside them.
#include "kit/screen/popup.h"

#include <algorithm>
#include <cstring>

namespace kit {
using namespace detail;

namespace {

constexpr uint8_t window_attr = 0x70; // black on light grey, as the key help
constexpr int widest = screen_cols - 6;
constexpr int most_rows = screen_rows - 8; // of text, below the title and above the closing line
constexpr const char* scrolling_line =
    "Up, Down, PgUp, PgDn: more. Any other key closes this window.";

struct text_window {
    const std::vector<std::string>& lines;
    int rows, width, first = 0;
};

void draw_lines(const text_window& w) {
    for (int row = 0; row < w.rows; ++row) {
        set_cursor(row, 1);
        clear_to_eol();
        set_cursor(row, 1);
        size_t index = static_cast<size_t>(w.first) + static_cast<size_t>(row);
        if (index < w.lines.size()) put_plain(w.lines[index].substr(0, w.width).c_str());
    }
}

// The first line shown after a scrolling key; -1 for a key that closes
// (every key when the lines fit).
int scrolled(const text_window& w, uint16_t key_word) {
    const int last_first = static_cast<int>(w.lines.size()) - w.rows;
    if (last_first <= 0) return -1;
    int first = w.first;
    switch (key_word) {
    case key::up:
        first -= 1;
        break;
    case key::down:
        first += 1;
        break;
    case key::page_up:
        first -= w.rows;
        break;
    case key::page_down:
        first += w.rows;
        break;
    case key::home:
        first = 0;
        break;
    case key::end:
        first = last_first;
        break;
    default:
        return -1;
    }
    return std::clamp(first, 0, last_first);
}

} // namespace

void show_text_window(const char* title, const std::vector<std::string>& lines) {
    const bool scrolls = static_cast<int>(lines.size()) > most_rows;
    const char* closing = scrolls ? scrolling_line : closing_line;
    int width = static_cast<int>(std::strlen(closing));
    for (const std::string& line : lines)
        width = std::max(width, static_cast<int>(line.size()));
    text_window w{lines, std::min(static_cast<int>(lines.size()), most_rows),
                  std::min(width, widest)};
    popup_return back;
    if (!open_popup(w.width, w.rows, title, window_attr, closing, back))
        return; // nothing shown rather than no screen
    for (;;) {
        draw_lines(w);
        state.current.show();
        int first = scrolled(w, state.current.read_key());
        if (first < 0) break;
        w.first = first;
    }
    close_popup(back);
}

void show_notice(const char* text) {
    show_text_window("", {text});
}

} // namespace kit
