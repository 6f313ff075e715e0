// Saving: the output name asked until one can be written, then the shared
// output path (settings/image.h) copies the working copy into the output
// image and writes the re-encoded settings block over its place there. The
// working copy itself is never changed by a save.
#include "editor/editor.h"
#include "kit/screen/screen.h"
#include "settings/image.h"

#include <cstdio>
#include <string>

namespace {

constexpr uint8_t prompt_attr = 0x4F; // bright white on red
constexpr const char* output_name_mask = " 'Output filename: ' WWWWWWWWWWWW";
constexpr int output_name_size = 12 + 1;

kit::window_handle open_name_prompt() {
    kit::window_handle prompt =
        kit::open_window(9, 20, 11, 64, kit::border_single, prompt_attr, prompt_attr);
    if (!prompt) fatal_exit(0);
    kit::shadow_window();
    return prompt;
}

// Asks until a name can be written, with the prompt window open when it asks.
// Returns true with `output` open on its temporary file, or false when the
// user leaves the picker. `prompt` is 0 while the prompt window is closed.
bool ask_output(kit::window_handle& prompt, FILE* stream, output_file& output) {
    for (;;) {
        if (!prompt) prompt = open_name_prompt();
        kit::activate_window(prompt);
        kit::set_cursor(0, 0);
        kit::clear_to_eol(); // a refused name does not stand in the field asked anew
        kit::set_cursor(0, 0);
        char typed[output_name_size] = {};
        std::string name;
        if (kit::input_line(typed, sizeof typed, output_name_mask) == kit::input_esc ||
            typed[0] == '\0') {
            kit::close_window();
            prompt = 0;
            name = pick_any_file();
            if (name.empty()) return false;
        } else {
            name = typed;
        }
        output_target target;
        if (check_output_name(name.c_str(), stream, target) == output_ok &&
            open_output(target, output) == 0)
            return true;
    }
}

} // namespace

int write_output_image(FILE* stream) {
    kit::window_handle prompt = open_name_prompt();
    output_file output;
    if (!ask_output(prompt, stream, output)) return -1;
    if (int error = write_output(stream, editor::state.block_offset, output)) {
        // A read of the working copy, or a step on the output file.
        const char* file = std::ferror(stream) ? working_copy_name : output.target.path.c_str();
        fatal_exit_on(error, file);
    }
    note_file_written(output.target.path);
    if (prompt) kit::close_window();
    return 0;
}

int save_image() {
    int result = write_output_image(editor::state.work_file);
    if (result != 0) show_error(10);
    return result;
}
