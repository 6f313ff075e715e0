// Main-menu entries whose work lies outside the shell.
#include "editor/editor.h"
#include "settings/form.h"

void edit_defaults() {
    setup_bar();
}

// Building a module from the chosen file and placing it in the working copy
// come with the module builder; until then the entries return to the menu.
void add_new_logo() {}
void add_new_video() {}
