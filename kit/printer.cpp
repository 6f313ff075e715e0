// The printer device: a text file appended to, named by BIOSEDIT_PRN or
// "BIOSEDIT.PRN" in the current directory.
#include "kit/kit.h"

#include <cstdarg>
#include <cstdlib>
#include <string>

namespace kit {

static const char* printer_path() {
    const char* path = std::getenv("BIOSEDIT_PRN");
    return path && *path ? path : "BIOSEDIT.PRN";
}

int printer_print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length < 0) return -1;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    va_start(args, format);
    vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.pop_back();

    std::string device; // what the printer gets: CR before each LF
    for (char c : text) {
        if (c == '\n') device += '\r';
        device += c;
    }
    FILE* printer = std::fopen(printer_path(), "ab");
    if (!printer) return -1;
    size_t written = std::fwrite(device.data(), 1, device.size(), printer);
    bool failed = std::fclose(printer) != 0 || written != device.size();
    return failed ? -1 : length;
}

} // namespace kit
