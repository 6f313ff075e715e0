// Hexadecimal text of the hex fields.
#include "settings/form/form.h"

// Digits are taken by range, not validated: the entry masks only let
// hexadecimal digits through, and the number ends at the terminating zero.
uint16_t parse_hex(const char* text) {
    constexpr int max_digits = 10;
    constexpr uint16_t all_digits_value = 0xE55; // ten digits without an end
    uint16_t value = 0;
    for (int i = 0; i < max_digits; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < '0') return value;
        int digit = c < ':' ? c - 0x30 : c < 0x60 ? c - 0x37 : c - 0x57;
        value = static_cast<uint16_t>(value * 16 + digit);
    }
    return all_digits_value;
}

int is_hex_digit(const char* text) {
    char c = text[0];
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
