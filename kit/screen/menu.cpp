// Vertical and horizontal menus with quick-select characters and
// before / select / after functions.
#include "kit/screen/state.h"

#include <cctype>
#include <cstring>

namespace kit {

namespace {
struct menu_run {
    const menu_def& def;
    window_handle handle;
    int current;
};
} // namespace

static void run_if(const std::function<void()>& action) {
    if (action) action();
}

// Draws one item, with its quick-select character picked out unless it is
// under the bar (the bar covers the whole text).
static void draw_item(const menu_run& run, int index, bool highlighted) {
    const menu_item& item = run.def.items[index];
    set_cursor(item.row, item.col);
    set_text_attr(highlighted ? run.def.bar_attr : run.def.text_attr);
    put_plain(item.text);
    const char* quick = item.quick ? std::strchr(item.text, item.quick) : nullptr;
    if (quick && !highlighted) {
        set_cursor(item.row, item.col + static_cast<int>(quick - item.text));
        recolour(1, run.def.quick_attr);
    }
}

// The item's actions run with the menu's window active; drawing goes there too.
static void focus(const menu_run& run) {
    activate_window(run.handle);
}

static void move_to(menu_run& run, int target) {
    if (target == run.current) return;
    run_if(run.def.items[run.current].after);
    focus(run);
    draw_item(run, run.current, false);
    run.current = target;
    draw_item(run, run.current, true);
    run_if(run.def.items[run.current].before);
    focus(run);
}

static int quick_target(const menu_def& def, char c) {
    if (c == 0) return -1;
    int wanted = std::tolower(static_cast<unsigned char>(c));
    for (int i = 0; i < def.count; ++i)
        if (def.items[i].quick &&
            std::tolower(static_cast<unsigned char>(def.items[i].quick)) == wanted)
            return i;
    return -1;
}

static void select(menu_run& run) {
    run_if(run.def.items[run.current].select);
    focus(run);
    draw_item(run, run.current, true);
}

// Applies one key; false when the key leaves the menu.
static bool handle_key(menu_run& run, uint16_t key_word) {
    const int last = run.def.count - 1;
    const uint16_t prev = run.def.horizontal ? key::left : key::up;
    const uint16_t next = run.def.horizontal ? key::right : key::down;
    if (key_word == key::esc) return false;
    if (key_word == prev)
        move_to(run, run.current == 0 ? last : run.current - 1);
    else if (key_word == next)
        move_to(run, run.current == last ? 0 : run.current + 1);
    else if (key_word == key::home)
        move_to(run, 0);
    else if (key_word == key::end)
        move_to(run, last);
    else if (key_word == key::enter)
        select(run);
    else if (int target = quick_target(run.def, key_char(key_word)); target >= 0) {
        move_to(run, target);
        select(run);
    }
    return true;
}

int run_menu(const menu_def& def) {
    if (def.count <= 0) return detail::state.status_of_last_op = cannot_open;
    window_handle previous = active_window();
    menu_run run{def,
                 open_window(def.top, def.left, def.bottom, def.right, def.style, def.border_attr,
                             def.interior_attr),
                 def.first >= 0 && def.first < def.count ? def.first : 0};
    if (!run.handle) return last_status();
    for (int i = 0; i < def.count; ++i)
        draw_item(run, i, i == run.current);
    run_if(def.items[run.current].before);
    focus(run);
    while (handle_key(run, read_key(run.def.help))) {
    }
    run_if(def.items[run.current].after);
    focus(run);
    close_window();
    if (previous) activate_window(previous);
    return -1;
}

} // namespace kit
