// F2 in the main menu and on the setup pages: a window of every setting that
// differs from the image as opened (by page: label, old value -> new value, as
// the pages show them) and of the logo or video replaced in this run, with
// their sizes; it scrolls when long, says so when nothing changed, and any
// other key closes it, the screen as it was.
//
// May call: kit/ (the text window), the editor's changes.
#pragma once

#include <string>
#include <vector>

// The window's lines.
std::vector<std::string> changes_lines();

// The hot key's function.
void show_changes();
