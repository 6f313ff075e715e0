// The main menu's "Add New Logo" and "Add New Video": the prompt for a file
// name (or the file picker), the "PLEASE WAIT" window while the module is
// built and placed into the editor's working copy, and the fatal exit on any
// error; a build that stopped ends the program at once with the stop's status
// and line (module_file.h). The work itself is place_logo_module / place_video_module
// (module_file.h); these add only the screens.
//
// May call: kit/ (windows, input, picker), the module builder and what the
// editor hands each action.
#pragma once

#include <cstdio>

// What an action needs of the editor: its working copy, the stream the
// module is placed into, and its fatal exit, with the file concerned
// (nullptr: none) and the reason to name on its line; must not return.
struct module_action_hooks {
    FILE* image;
    void (*fatal)(int error, const char* file, const char* reason);
};

void add_new_logo(const module_action_hooks& hooks);
void add_new_video(const module_action_hooks& hooks);
