// The main menu's "Add New Logo" and "Add New Video": the prompt for a file
// name (or the file picker), the "PLEASE WAIT" window while the module is
// built and placed into the editor's working copy, and the fatal exit on any
// error; a build that stopped ends the program at once with the stop's status
// and line (module_file.h). The work itself is place_logo_module / place_video_module
// (module_file.h); these add only the screens.
//
// May call: kit/ (windows, input, picker) and the two hooks below, which the
// editor sets at start-up.
#pragma once

#include <cstdio>

// The editor's working copy, the stream the actions write into.
extern FILE* const* module_work_file;
// The editor's fatal exit, with the file concerned (nullptr: none) and the
// reason to name on its line; must not return. By default the process just
// ends with the error number as its status.
extern void (*module_fatal)(int error, const char* file, const char* reason);

void add_new_logo();
void add_new_video();
