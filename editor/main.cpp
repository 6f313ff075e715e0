// biosedit [source-image]: the firmware image editor on the terminal. The one
// argument is the image, except the exact words --help and --version (a file
// of that name is opened as ./--help).
#include "editor/changes.h"
#include "editor/editor.h"
#include "kit/screen/screen.h"
#include "modules/actions/module_actions.h"
#include "modules/module_file.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* help_text =
    "usage: biosedit [IMAGE]\n"
    "       biosedit --help | --version\n"
    "Edits the setup defaults, boot logo and video firmware of a firmware image on\n"
    "an 80x25 terminal. It works on the copy QN____QN.BAK in the current directory\n"
    "and writes an image only when you save, under the name you give.\n"
    "Without IMAGE (or with two or more arguments) it starts with a file picker.\n"
    "Module builder messages go to the file in BIOSEDIT_PRN (default BIOSEDIT.PRN).\n"
    "Exit status: 0 normal exit, the error number shown (25 for error 0), 26 the\n"
    "terminal refused, 128 + N ended by signal N. See biosedit(1).\n";

// A module action that returned has placed its module: its header in the
// working copy gives the sizes the changes window shows.
void note_module(const module_area& area, const char* name) {
    uint8_t raw[module_header_size];
    if (!editor::state.work_file || !read_module_header(editor::state.work_file, area.offset, raw))
        return;
    module_header_fields header = decode_module_header(raw);
    note_module_replaced({name, header.expanded_size, header.compressed_size});
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(help_text, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("biosedit %s\n", PROGRAM_VERSION);
        return 0;
    }
    kit::start_terminal();
    // The logo and video actions write into the working copy and end through
    // the editor's fatal exit, as every error of the editor does; so does a
    // setup page that cannot open.
    const editor_actions actions = {
        .add_new_logo =
            [] {
                add_new_logo({editor::state.work_file, fatal_exit_on});
                note_module(logo_area, "Logo");
            },
        .add_new_video =
            [] {
                add_new_video({editor::state.work_file, fatal_exit_on});
                note_module(video_area, "Video");
            },
        .form_fatal = fatal_exit,
    };
    run_editor(argc, argv, actions);
}
