// The printer device: a text file appended to, named by BIOSEDIT_PRN or
// "BIOSEDIT.PRN" in the current directory.
#include "kit/files/dos_names.h"
#include "kit/files/files.h"

#include <cstdarg>
#include <cstdlib>
#include <functional>
#include <string>

namespace kit {

static const char* printer_path() {
    const char* path = std::getenv("BIOSEDIT_PRN");
    return path && *path ? path : "BIOSEDIT.PRN";
}

// A printer that is not ready loses the text: a FIFO without a reader would
// otherwise hold the program, its terminal and all.
static bool send_to_printer(const std::string& device) {
    FILE* printer = detail::open_append_no_wait(printer_path());
    if (!printer) return false;
    size_t written = std::fwrite(device.data(), 1, device.size(), printer);
    return std::fclose(printer) == 0 && written == device.size();
}

static std::function<void(const std::string&)> redirected; // see redirect_printer

void redirect_printer(std::function<void(const std::string& text)> sink) {
    redirected = std::move(sink);
}

bool printer_write(const std::string& text) {
    std::string device; // what the printer gets: CR before each LF
    for (char c : text) {
        if (c == '\n') device += '\r';
        device += c;
    }
    return send_to_printer(device);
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

    if (redirected) {
        redirected(text);
        return length;
    }
    return printer_write(text) ? length : -1;
}

} // namespace kit
