#include "kit/screen/scan_codes.h"

#include <cctype>
#include <cstring>

namespace kit::detail {

// Each row: the characters of one key (unshifted then shifted) and its scan code.
struct scan_row {
    const char* chars;
    uint8_t scan;
};
constexpr scan_row scan_table[] = {
    {"1!", 0x02},  {"2@", 0x03}, {"3#", 0x04}, {"4$", 0x05}, {"5%", 0x06},  {"6^", 0x07},
    {"7&", 0x08},  {"8*", 0x09}, {"9(", 0x0A}, {"0)", 0x0B}, {"-_", 0x0C},  {"=+", 0x0D},
    {"qQ", 0x10},  {"wW", 0x11}, {"eE", 0x12}, {"rR", 0x13}, {"tT", 0x14},  {"yY", 0x15},
    {"uU", 0x16},  {"iI", 0x17}, {"oO", 0x18}, {"pP", 0x19}, {"[{", 0x1A},  {"]}", 0x1B},
    {"aA", 0x1E},  {"sS", 0x1F}, {"dD", 0x20}, {"fF", 0x21}, {"gG", 0x22},  {"hH", 0x23},
    {"jJ", 0x24},  {"kK", 0x25}, {"lL", 0x26}, {";:", 0x27}, {"'\"", 0x28}, {"`~", 0x29},
    {"\\|", 0x2B}, {"zZ", 0x2C}, {"xX", 0x2D}, {"cC", 0x2E}, {"vV", 0x2F},  {"bB", 0x30},
    {"nN", 0x31},  {"mM", 0x32}, {",<", 0x33}, {".>", 0x34}, {"/?", 0x35},  {" ", 0x39},
};

uint8_t scan_code(char c) {
    if (c == '\0') return 0;
    for (const auto& row : scan_table)
        if (std::strchr(row.chars, c)) return row.scan;
    return 0;
}

uint16_t char_key(char c) {
    auto code = static_cast<uint8_t>(c);
    if (code >= 1 && code <= 26) // Ctrl+letter
        return static_cast<uint16_t>(scan_code(static_cast<char>('a' + code - 1)) << 8 | code);
    return static_cast<uint16_t>(scan_code(c) << 8 | code);
}

uint16_t alt_key(char c) {
    return static_cast<uint16_t>(scan_code(static_cast<char>(std::tolower(c))) << 8);
}

} // namespace kit::detail
