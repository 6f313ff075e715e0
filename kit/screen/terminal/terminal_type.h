// What the terminal back end can make of the terminal type in TERM, asked of
// the terminfo data base before curses takes the terminal.
#pragma once

namespace kit::detail {

enum class terminal_type { unknown, no_cursor_addressing, usable };

// Looks the type up on its own and lets go of it again: newterm keeps memory
// it took for a type it does not know, and would take the terminal for one
// that cannot move the cursor.
terminal_type look_up_terminal_type();

} // namespace kit::detail
