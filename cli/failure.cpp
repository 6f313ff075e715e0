/*
 * Shortens and escapes text for messages, so that quoted user input can neither flood nor break up
 * the one line shown.
 */
#include "cli/failure.h"

#include <cstdio>

namespace {

constexpr size_t longest_quoted = 64;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

} // namespace

std::string quoted_part(std::string_view text) {
    // A text of 64 bytes comes back whole; one of 65 becomes its first 64 and "...", 67 in all.
    if (text.size() <= longest_quoted) return std::string(text);
    return std::string(text.substr(0, longest_quoted)) + "...";
}

std::string one_line(std::string_view message) {
    std::string line;
    for (size_t i = 0; i < message.size(); ++i) {
        // Unsigned, since a UTF-8 byte such as 0xC3 is negative where char is signed and would
        // pass the c < 0x20 test.
        const unsigned char c = static_cast<unsigned char>(message[i]);
        if (message.substr(i, byte_order_mark.size()) == byte_order_mark) {
            line += "\\uFEFF";
            // The loop's own ++i steps past the mark's last byte.
            i += byte_order_mark.size() - 1;
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\t') {
            line += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            line += escaped;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}
