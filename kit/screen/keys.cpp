// The one key reader behind every wait of the kit, with the hot-key list,
// the keys put ahead and the key help.
#include "kit/screen/state.h"

#include <deque>

namespace kit {
using namespace detail;

static hot_key_list hot_keys;
static void (*key_wait_hook)() = nullptr;
static std::deque<uint16_t> keys_ahead;

void detail::reset_hot_keys() {
    hot_keys = {};
    key_wait_hook = nullptr;
    keys_ahead.clear();
    set_help_note({});
}

void set_key_wait_hook(void (*hook)()) {
    key_wait_hook = hook;
}

hot_key_list replace_hot_keys(hot_key_list list) {
    hot_key_list old = hot_keys;
    hot_keys = list;
    return old;
}

void put_keys_ahead(std::initializer_list<uint16_t> keys) {
    keys_ahead.insert(keys_ahead.end(), keys);
}

bool detail::works_in(const hot_key& hot, key_help help_screen) {
    return hot.screens == 0 || (hot.screens & screen_bit(help_screen)) != 0;
}

static const hot_key* bound(uint16_t key_word, key_help screen) {
    for (int i = 0; i < hot_keys.count; ++i)
        if (hot_keys.keys[i].key == key_word && works_in(hot_keys.keys[i], screen))
            return &hot_keys.keys[i];
    return nullptr;
}

// Runs a hot key's function, then puts the cursor back where and how it was
// and makes the interrupted wait's window active again if it is still open.
static void run_hot_key(const hot_key& hot) {
    hw_cursor_state saved = state.hw_cursor;
    window_handle was_active = active_window();
    hot.run();
    if (was_active && active_window() != was_active) activate_window(was_active);
    state.hw_cursor = saved;
}

uint16_t read_key(key_help help) {
    for (;;) {
        if (key_wait_hook) key_wait_hook();
        if (!keys_ahead.empty()) {
            uint16_t key_word = keys_ahead.front();
            keys_ahead.pop_front();
            return key_word;
        }
        state.current.show();
        uint16_t key_word = state.current.read_key();
        if (const hot_key* hot = bound(key_word, help)) {
            run_hot_key(*hot);
            continue;
        }
        if (key_word == key::f1 && help != key_help::none) {
            show_key_help(help, hot_keys);
            continue;
        }
        return key_word;
    }
}

bool key_waiting() {
    return !keys_ahead.empty() || state.current.key_waiting();
}

// Only what was typed: the keys put ahead are the program's own.
void discard_keys() {
    state.current.discard_keys();
}

} // namespace kit
