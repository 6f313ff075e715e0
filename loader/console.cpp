#include "loader/console.h"

#include <cstdarg>

std::FILE* console_out = stdout;
std::FILE* console_report = stderr;

void console_print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(console_out, format, args);
    va_end(args);
}
