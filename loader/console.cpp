/*
 * Sends console output to the run's sink or stream and keeps count of line ends and column as it
 * goes. console_print formats and hands on to console_write, and console_echo prints through it,
 * so the position in loader::state covers them all.
 */
#include "loader/console.h"

#include "loader/state.h"

#include <cstdarg>
#include <string>

void console_write(const char* bytes, size_t length) {
    loader::state_value& s = loader::state;
    if (s.sink)
        s.sink(bytes, length);
    else
        std::fwrite(bytes, 1, length, s.console_out);
    for (size_t i = 0; i < length; ++i) {
        ++s.column;
        if (bytes[i] == '\n') ++s.line_ends, s.column = 0;
    }
    if (length > 0) s.at_line_start = bytes[length - 1] == '\n';
}

void console_print(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) return;
    if (static_cast<size_t>(length) < sizeof small) {
        console_write(small, static_cast<size_t>(length));
        return;
    }
    // The first pass gave the length without the final zero, hence one byte more; a text of 256
    // characters is the first to come here.
    std::string large(static_cast<size_t>(length) + 1, '\0');
    // The first vsnprintf used up args, so it is started again.
    va_start(args, format);
    std::vsnprintf(large.data(), large.size(), format, args);
    va_end(args);
    console_write(large.data(), static_cast<size_t>(length));
}

uint64_t console_line_ends() {
    return loader::state.line_ends;
}

bool console_at_line_start() {
    return loader::state.at_line_start;
}

size_t console_column() {
    return loader::state.column;
}

void console_echo(uint8_t byte) {
    console_print("%c", byte);
    std::string& text = loader::state.record.monitor_text;
    // Past the limit, bytes are still shown but no longer kept.
    if (text.size() < monitor_text_limit) text += static_cast<char>(byte);
}
