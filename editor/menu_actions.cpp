// Main-menu entries whose work lies outside the shell.
#include "editor/editor.h"
#include "settings/form/form.h"

void edit_defaults() {
    setup_bar(editor::state.actions.form_fatal);
}

void run_action(void (*action)()) {
    if (action) action();
}
