// The file picker: one column of names in a window, directories first (with
// ".." on top below the root), then the files matching the pattern, each
// group sorted by name ignoring case. The list scrolls to keep the bar in view.
#include "kit/files/dos_names.h"
#include "kit/screen/state.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace kit {

namespace {
using entry = detail::directory_entry;

struct picker_run {
    const picker_def& def;
    std::string dir; // absolute, no trailing '/' except for the root
    std::vector<entry> entries;
    int current = 0, first_shown = 0;
};
} // namespace

static std::string join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

static std::string parent_of(const std::string& dir) {
    size_t slash = dir.rfind('/');
    return slash == 0 ? "/" : dir.substr(0, slash);
}

static bool by_name(const entry& a, const entry& b) {
    auto before = [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    };
    if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                     before))
        return true;
    if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                     before))
        return false;
    return a.name < b.name; // names that differ in case alone
}

// Lists dir into run.entries; false when the directory cannot be read.
static bool list(picker_run& run, const std::string& dir) {
    std::vector<entry> all, dirs, files;
    if (!detail::read_directory(dir, all)) return false;
    for (entry& e : all) {
        if (e.directory)
            dirs.push_back(e);
        else if (detail::matches(run.def.pattern, e.name.c_str()))
            files.push_back(e);
    }
    std::sort(dirs.begin(), dirs.end(), by_name);
    std::sort(files.begin(), files.end(), by_name);
    run.entries.clear();
    if (dir != "/") run.entries.push_back({"..", true});
    run.entries.insert(run.entries.end(), dirs.begin(), dirs.end());
    run.entries.insert(run.entries.end(), files.begin(), files.end());
    run.dir = dir;
    run.current = run.first_shown = 0;
    return true;
}

// The title: the directory and pattern, cut at the left when too long.
static void draw_title(const picker_run& run) {
    const detail::window& w = *detail::state.active;
    std::string title = join(run.dir, run.def.pattern);
    size_t room = static_cast<size_t>(w.right - w.left - 3);
    if (title.size() > room) title = "..." + title.substr(title.size() - room + 3);
    // Redraw the top border first so a shorter title leaves no remains.
    if (w.style != border_none)
        for (int col = w.left + 1; col < w.right; ++col)
            detail::state.screen[w.top][col].ch = w.style == border_single ? 0xC4 : 0xCD;
    title_window((" " + title + " ").c_str(), w.border_attr);
}

static void draw_list(picker_run& run) {
    const int rows = detail::interior_height(*detail::state.active);
    const int width = detail::interior_width(*detail::state.active);
    if (run.current < run.first_shown) run.first_shown = run.current;
    if (run.current >= run.first_shown + rows) run.first_shown = run.current - rows + 1;
    for (int row = 0; row < rows; ++row) {
        int index = run.first_shown + row;
        std::string text;
        if (index < static_cast<int>(run.entries.size())) {
            const entry& e = run.entries[index];
            text = " " + e.name + (e.directory && e.name != ".." ? "/" : "");
        }
        text.resize(static_cast<size_t>(width), ' ');
        set_cursor(row, 0);
        set_text_attr(index == run.current ? run.def.bar_attr : run.def.attr);
        put_plain(text.c_str());
    }
    set_cursor(run.current - run.first_shown, 0);
}

// Moves the bar or descends for one key; true with `chosen` set when done.
static bool handle_key(picker_run& run, uint16_t key_word, std::string& chosen) {
    const int last = static_cast<int>(run.entries.size()) - 1;
    const int page = detail::interior_height(*detail::state.active);
    if (key_word == key::esc) {
        chosen.clear();
        return true;
    }
    if (key_word == key::up && run.current > 0)
        --run.current;
    else if (key_word == key::down && run.current < last)
        ++run.current;
    else if (key_word == key::home)
        run.current = 0;
    else if (key_word == key::end)
        run.current = std::max(last, 0);
    else if (key_word == key::page_up)
        run.current = std::max(run.current - page, 0);
    else if (key_word == key::page_down)
        run.current = std::max(std::min(run.current + page, last), 0);
    else if (key_word == key::enter && last >= 0) {
        const entry& e = run.entries[run.current];
        if (!e.directory) {
            chosen = join(run.dir, e.name);
            return true;
        }
        std::string target = e.name == ".." ? parent_of(run.dir) : join(run.dir, e.name);
        if (list(run, target)) draw_title(run);
    }
    return false;
}

std::string pick_file(const picker_def& def) {
    picker_run run{def, "", {}};
    if (!list(run, detail::current_directory()) || run.entries.empty()) return "";
    window_handle previous = active_window();
    window_handle handle =
        open_window(def.top, def.left, def.bottom, def.right, def.style, def.attr, def.attr);
    if (!handle) return "";
    if (def.on_open) def.on_open();
    activate_window(handle);
    draw_title(run);
    std::string chosen;
    do
        draw_list(run);
    while (!handle_key(run, read_key(def.help), chosen));
    activate_window(handle);
    close_window();
    if (previous) activate_window(previous);
    return chosen;
}

} // namespace kit
