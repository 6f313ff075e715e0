// "Add New Logo" and "Add New Video": ask for a file, then build and place its
// module with the wait window on screen.
#include "modules/actions/module_actions.h"
#include "kit/files/files.h"
#include "kit/screen/screen.h"
#include "modules/module_builder.h"
#include "modules/module_file.h"
#include "modules/state.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string stop_line;

void write_stop_line() {
    std::fputs(stop_line.c_str(), stderr);
}

// A build that stopped ends the program at once, as the firmware tools always
// have: the terminal given back first, so that the stop's line on standard
// error stays on view after it; no file removed, no error window.
[[noreturn]] void end_at_once(const module_stop& stop) {
    stop_line = stop.line;
    std::atexit(write_stop_line); // runs after end_process has given the terminal back
    kit::end_process(stop.status);
}

constexpr uint8_t window_attr = 0x4F;                  // bright white on red
constexpr uint8_t picker_attr = 0x1F, bar_attr = 0x70; // bright white on blue; black on grey
constexpr int name_size = 80;                          // the name buffer, its zero byte included

struct action {
    const char* mask;    // the prompt and its 12 file-name positions
    const char* pattern; // of the file picker
    const module_area& area;
    int (*place)(const char* input_name, FILE* image);
};

const action logo_action = {" 'Logo filename: ' FFFFFFFFFFFF", "*.BMP", logo_area,
                            place_logo_module};
const action video_action = {" 'Video filename: ' FFFFFFFFFFFF", "*.*", video_area,
                             place_video_module};

[[noreturn]] void fail(const module_action_hooks& hooks, int error, const char* file = nullptr,
                       const char* reason = "") {
    hooks.fatal(error, file, reason);
    kit::end_process(error); // a hook that returned
}

// Why an input did not open for update, errno as its open left it: a
// read-only file puzzles without the mode the tools ask for.
std::string why_not_opened(const char* input_name) {
    int reason = errno;
    std::string name;
    if (ExpandReference(input_name, name) &&
        kit::dos_status(name.c_str()).type == kit::file_special)
        return "not a regular file"; // a FIFO or a device opens, and is refused after

    std::string why = reason != 0 ? std::strerror(reason) : "cannot be opened";
    if (reason == EACCES || reason == EPERM || reason == EROFS)
        why += " (the file is opened for reading and writing)";
    return why;
}

// The name typed at the prompt or, after Esc or an empty name, chosen in the
// picker; the prompt window is closed when it returns.
void ask_name(const action& what, const module_action_hooks& hooks, char (&name)[name_size]) {
    std::memset(name, 0, sizeof name);
    kit::window_handle prompt =
        kit::open_window(9, 20, 11, 64, kit::border_single, window_attr, window_attr);
    if (!prompt) fail(hooks, 0);
    kit::shadow_window();
    kit::activate_window(prompt);
    kit::set_cursor(0, 0);
    kit::show_cursor(); // only while the name is typed
    int end = kit::input_line(name, sizeof name, what.mask);
    kit::hide_cursor();
    kit::close_window();
    if (end != kit::input_esc && name[0] != '\0') return;
    kit::picker_def picker{
        3, 9, 20, 66, kit::border_single, picker_attr, bar_attr, what.pattern, [] {
            kit::shadow_window();
        }};
    std::string chosen = kit::pick_file(picker);
    if (chosen.empty())
        fail(hooks, what.area.select_error, nullptr, "no file chosen in the file picker");
    // A path that does not fit the name buffer cannot be built from.
    if (chosen.size() >= sizeof name) {
        kit::printer_print("ERROR: Input filename longer than %d characters: %s\n", name_size - 1,
                           chosen.c_str());
        fail(hooks, 11);
    }
    std::memcpy(name, chosen.c_str(), chosen.size() + 1);
}

void run(const action& what, const module_action_hooks& hooks) {
    char name[name_size];
    ask_name(what, hooks, name);
    errno = 0;
    if (!module_input_opens(name))
        fail(hooks, what.area.select_error, name, why_not_opened(name).c_str());
    kit::window_handle wait =
        kit::open_window(5, 25, 11, 55, kit::border_single_v_double_h, window_attr, window_attr);
    if (!wait) fail(hooks, 0);
    kit::put_centred(2, window_attr, "PLEASE WAIT");
    kit::hide_cursor();
    if (!hooks.image) fail(hooks, 0); // no working copy yet
    int error = what.place(name, hooks.image);
    if (error == module_stopped) end_at_once(modules::state.stop);
    if (error != 0) fail(hooks, error);
    kit::close_window();
}

} // namespace

void add_new_logo(const module_action_hooks& hooks) {
    run(logo_action, hooks);
}

void add_new_video(const module_action_hooks& hooks) {
    run(video_action, hooks);
}
