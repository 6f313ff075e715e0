// The one-line picker of option fields: a borderless window over the value that
// shows one option at a time.
#include "settings/form/form.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstring>

namespace {

// Next option after `shown` whose first character is `c` (letters in either
// case), searching to the end and then from the start; `shown` when none is.
int search_option(const char* const* options, int count, int shown, char c) {
    auto lower = [](char ch) { return std::tolower(static_cast<unsigned char>(ch)); };
    for (int step = 1; step <= count; ++step) {
        int i = (shown + step) % count;
        if (lower(options[i][0]) == lower(c)) return i;
    }
    return shown;
}

void show_option(const char* text) {
    kit::set_cursor(0, 0);
    kit::put_plain(text);
    kit::clear_to_eol();
}

// Runs the keys until one ends the picker; returns the index shown then.
int pick(const char* const* options, int count, int shown, int& status) {
    for (;;) {
        show_option(options[shown]);
        uint16_t k = kit::read_key(kit::key_help::field_picker);
        switch (k) {
        case kit::key::enter:
        case kit::key::down:
            status = form_next;
            return shown;
        case kit::key::up:
            status = form_prev;
            return shown;
        case kit::key::esc:
            status = form_leave;
            return shown;
        case kit::key::left:
            shown = std::max(shown - 1, 0);
            break;
        case kit::key::right:
            shown = std::min(shown + 1, count - 1);
            break;
        case kit::key::home:
            shown = 0;
            break;
        case kit::key::end:
            shown = count - 1;
            break;
        default:
            if (kit::key_char(k) != 0)
                shown = search_option(options, count, shown, kit::key_char(k));
        }
    }
}

} // namespace

int field_picker(int row, int col, uint8_t attr, const char* const* options, int start,
                 int& status) {
    if (kit::active_window() == 0) {
        status = kit::no_window_open;
        return -1;
    }
    int count = option_count(options);
    assert(count > 0);
    int top, left;
    kit::window_origin(top, left);
    int width = std::max(longest_option(options), 1);
    if (!kit::open_window(top + row, left + col, top + row, left + col + width - 1,
                          kit::border_none, attr, attr)) {
        status = kit::last_status();
        return -1;
    }
    int chosen = pick(options, count, start >= 0 && start < count ? start : 0, status);
    kit::close_window();
    kit::set_cursor(row, col);
    kit::set_text_attr(attr);
    kit::put_plain(options[chosen]);
    return chosen;
}
