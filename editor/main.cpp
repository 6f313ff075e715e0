// biosedit [source-image]: the firmware image editor on the terminal.
#include "editor/editor.h"
#include "kit/kit.h"
#include "modules/module_actions.h"

int main(int argc, char** argv) {
    kit::start_terminal();
    // The logo and video actions write into the working copy and end through
    // the editor's fatal exit, as every error of the editor does.
    logo_menu_action = add_new_logo;
    video_menu_action = add_new_video;
    module_fatal = fatal_exit;
    module_work_file = &work_file;
    run_editor(argc, argv);
}
