// F3 in the main menu and on the setup pages: asks for a text and opens the
// page of the first setting whose label or bioscfg key holds it, ignoring
// case, with that setting the current field; Enter alone at the next F3
// finds the next one. Nothing found: a short notice, the screen as it was.
//
// May call: kit/ (windows, line input, notices, keys put ahead), settings/
// (setting keys, the setup bar).
#pragma once

#include <string>

// The index in setting_keys() of the first setting after index `after`
// (-1: from the first), in page order and on from the first again, whose
// label or key holds `text` ignoring case and the blanks around it; -1 when
// none does (or the text is empty).
int find_setting(const std::string& text, int after);

// The hot key's function.
void find_a_setting();
