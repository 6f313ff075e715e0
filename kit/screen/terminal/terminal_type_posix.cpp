#include "kit/screen/terminal/terminal_type.h"

#include <cstdint>
#include <curses.h>
#include <term.h> // after curses.h; its capability macros stay in this file
#include <unistd.h>

namespace kit::detail {

terminal_type look_up_terminal_type() {
    int found = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &found) != OK) return terminal_type::unknown;
    // tigetstr's answer for a name that is no string capability is (char*)-1.
    const char* cup = tigetstr("cup");
    bool addressing = cup && reinterpret_cast<std::uintptr_t>(cup) != UINTPTR_MAX;
    del_curterm(cur_term);
    return addressing ? terminal_type::usable : terminal_type::no_cursor_addressing;
}

} // namespace kit::detail
