// The orderly end of the editor: the working copy closed and deleted, the
// screen and cursor as they were before the start, status 0.
#include "editor/editor.h"
#include "editor/recovery.h"
#include "kit/files/files.h"
#include "kit/screen/screen.h"

void normal_exit() {
    end_recovery(); // saved, or left without saving as the user chose
    // Alt+X can be confirmed in the start-up picker, before this run made a
    // working copy; a "QN____QN.BAK" on disk then belongs to an earlier run.
    if (editor::state.work_file) {
        FILE* closing = editor::state.work_file;
        editor::state.work_file = nullptr;
        if (kit::dos_fclose(closing) != 0) fatal_exit_on(6, working_copy_name);
        kit::dos_remove(working_copy_name);
    }
    // The saved screen paints over every window; closing them first only
    // gives their memory back.
    kit::close_all_windows();
    restore_start_screen();
    restore_start_cursor();
    kit::show_cursor();
    kit::end_process(0);
}
