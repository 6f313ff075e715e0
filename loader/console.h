// Console output of the loader: messages, the echo of the target's output and
// the progress marks. Unbuffered in use, so each mark shows as it happens.
#pragma once

#include <cstdio>

extern std::FILE* console_out; // stdout, unless a test collects the output

void console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
