// The screen and hardware cursor as they were before the editor drew anything;
// both exits give them back.
#include "editor/editor.h"
#include "kit/screen/screen.h"

namespace {
kit::cell* saved_screen = nullptr;
int saved_cursor_row = 0, saved_cursor_col = 0;
} // namespace

void save_start_screen() {
    kit::get_hw_cursor(saved_cursor_row, saved_cursor_col);
    delete[] saved_screen; // a copy of an earlier start in the same process
    saved_screen = kit::save_screen();
    if (!saved_screen) fatal_exit(0);
}

void restore_start_screen() {
    if (!saved_screen) return; // the save failed at start-up: nothing to put back
    kit::restore_screen(saved_screen);
    delete[] saved_screen;
    saved_screen = nullptr;
}

void restore_start_cursor() {
    kit::set_hw_cursor(saved_cursor_row, saved_cursor_col);
}
