// Console output of the loader: messages, the echo of the target's output and
// the progress marks on standard output, unbuffered in use so that each mark
// shows as it happens; the run's own last line on standard error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The streams are the run's (loader::state): standard output and standard
// error unless a test collects them or a station takes them.
void console_print(const char* format, ...) __attribute__((format(PRINTF_FORMAT, 1, 2)));
void console_write(const char* bytes, size_t length);

// What the console stream has shown so far, for the decoration of a terminal:
// how many line ends ("\n"), and whether its last byte ended a line (true
// before the first byte).
uint64_t console_line_ends();
bool console_at_line_start();
size_t console_column(); // bytes since the last line end

// Echoes one byte the target sent ("%c") and keeps it in the run's record.
void console_echo(uint8_t byte);
