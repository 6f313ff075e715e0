// biosedit [source-image]: the firmware image editor on the terminal. The one
// argument is the image, except the exact words --help and --version (a file
// of that name is opened as ./--help).
#include "editor/editor.h"
#include "kit/kit.h"
#include "modules/module_actions.h"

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
    // the editor's fatal exit, as every error of the editor does.
    logo_menu_action = add_new_logo;
    video_menu_action = add_new_video;
    module_fatal = fatal_exit;
    module_work_file = &work_file;
    run_editor(argc, argv);
}
