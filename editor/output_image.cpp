// Saving: the output name, the copy of the working copy into the output image
// and the re-encoded settings block written over its place there. The working
// copy itself is never changed by a save.
#include "editor/editor.h"
#include "editor/output_target.h"
#include "kit/kit.h"
#include "settings/codec.h"

#include <cstring>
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
// Returns the target with `output` open on its temporary file, or "" when the
// user leaves the picker. `prompt` is 0 while the prompt window is closed.
std::string ask_output_target(kit::window_handle& prompt, FILE* stream, FILE*& output) {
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
            if (name.empty()) return "";
        } else {
            name = typed;
        }
        std::string target = output_target_for(name.c_str(), stream);
        if (!target.empty() && (output = create_output_temp(target))) return target;
    }
}

// Puts the encoded block over its place in the output, after checking that
// the copy holds the signature where it was found.
void write_block(FILE* output) {
    uint8_t signature[settings_signature_size];
    if (std::fseek(output, block_offset, SEEK_SET) != 0) fatal_exit(7);
    if (std::fread(signature, 1, sizeof signature, output) != sizeof signature) fatal_exit(9);
    if (std::memcmp(signature, settings_signature, sizeof signature) != 0) fatal_exit(8);
    encode_settings();
    compensate_checksum();
    if (std::fseek(output, block_offset, SEEK_SET) != 0) fatal_exit(7);
    if (std::fwrite(settings_block, 1, settings_block_size, output) != settings_block_size)
        fatal_exit(8);
}

} // namespace

int write_output_image(FILE* stream) {
    kit::window_handle prompt = open_name_prompt();
    FILE* output = nullptr;
    std::string target = ask_output_target(prompt, stream, output);
    if (target.empty()) return -1;
    if (std::fseek(stream, 0, SEEK_SET) != 0) fatal_exit(7);
    if (int error = copy_stream(stream, output, 10)) fatal_exit(error);
    write_block(output);
    if (!finish_output(target)) fatal_exit(6);
    if (prompt) kit::close_window();
    return 0;
}

int save_image() {
    int result = write_output_image(work_file);
    if (result != 0) show_error(10);
    return result;
}
