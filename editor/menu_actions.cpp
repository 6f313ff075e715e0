// Main-menu entries whose work lies outside the shell.
#include "editor/editor.h"
#include "settings/form.h"

void edit_defaults() {
    setup_bar();
}
