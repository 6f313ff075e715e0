// Terminal modes and signals of the terminal back end. The handlers do only
// what a signal handler may do: put the saved modes back, write bytes
// prepared beforehand (the give-back bytes, the ending file), and end or stop
// the process.
#pragma once

#include <string>

namespace kit::detail {

// Remembers the modes the process found the terminal in; false when
// standard input is no terminal.
bool save_shell_modes();
// Ctrl+C becomes a byte for the key reader (0x03) instead of SIGINT; Ctrl+Z
// (suspend) and Ctrl-\ (quit) stay signals. Call once curses has set its
// modes: the result is remembered as the program's modes.
void take_ctrl_c_as_key();
// Puts the shell's modes back; the handlers have nothing to give back after it.
void restore_shell_modes();
// The bytes that give the screen back (attributes off, cursor shown, the
// terminal's own screen back), written by the handlers; prepared outside any
// handler, and replaced whenever they change (the bottom row moves with the size).
void set_give_back_bytes(const std::string& bytes);
// SIGINT, SIGTERM, SIGHUP and SIGQUIT give the terminal back, write the
// ending file (kit::set_ending_file) and end the process with status 128 +
// the signal's number. SIGTSTP gives it back and
// stops the process; once continued, the program's modes are set again and
// resumed() reports it. SIGWINCH is reported by resized(). Both also make
// wake_fd() readable, so a wait on it cannot miss them.
void catch_signals();
// The process has begun to end with a status of its own choosing: from here
// SIGINT, SIGTERM, SIGHUP and SIGQUIT are ignored, so that
// a Ctrl+C typed once the terminal is given back cannot turn a finished exit
// into status 130.
void ignore_ending_signals();
// True once after each stop and continue: the screen must be drawn anew.
bool resumed();
// True once after each change of the terminal's size.
bool resized();
// Readable after a stop and continue or a change of size; -1 before catch_signals.
int wake_fd();
// Empties wake_fd(), before the flags are read.
void clear_wake();

} // namespace kit::detail
