// The one key reader behind every wait of the kit, with the hot-key list and
// the key help.
#include "kit/screen/state.h"

namespace kit {
using namespace detail;

static hot_key_list hot_keys;
static void (*key_wait_hook)() = nullptr;

void detail::reset_hot_keys() {
    hot_keys = {};
    key_wait_hook = nullptr;
}

void set_key_wait_hook(void (*hook)()) {
    key_wait_hook = hook;
}

hot_key_list replace_hot_keys(hot_key_list list) {
    hot_key_list old = hot_keys;
    hot_keys = list;
    return old;
}

static const hot_key* bound(uint16_t key_word) {
    for (int i = 0; i < hot_keys.count; ++i)
        if (hot_keys.keys[i].key == key_word) return &hot_keys.keys[i];
    return nullptr;
}

// Runs a hot key's function, then puts the cursor back where and how it was
// and makes the interrupted wait's window active again if it is still open.
static void run_hot_key(const hot_key& hot) {
    hw_cursor_state saved = hw_cursor;
    window_handle was_active = active_window();
    hot.run();
    if (was_active && active_window() != was_active) activate_window(was_active);
    hw_cursor = saved;
}

uint16_t read_key(key_help help) {
    for (;;) {
        if (key_wait_hook) key_wait_hook();
        current.show();
        uint16_t key_word = current.read_key();
        if (const hot_key* hot = bound(key_word)) {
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
    return current.key_waiting();
}

void discard_keys() {
    current.discard_keys();
}

} // namespace kit
