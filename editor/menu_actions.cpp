// Main-menu entries whose work lies outside the shell.
#include "editor/editor.h"
#include "settings/form/form.h"

void edit_defaults() {
    setup_bar();
}

void (*logo_menu_action)() = nullptr;
void (*video_menu_action)() = nullptr;

void run_action(void (*action)()) {
    if (action) action();
}
