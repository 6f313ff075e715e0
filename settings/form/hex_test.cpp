#include "settings/form/form.h"

#include <gtest/gtest.h>

namespace {

struct hex_case {
    const char* text;
    uint16_t value;
};

TEST(parse_hex, reads_digits_up_to_the_first_character_below_zero) {
    const hex_case cases[] = {
        {"", 0},
        {"7", 7},
        {"1f", 0x1F},
        {"1F", 0x1F},
        {"fff", 0xFFF},
        {"FFFF", 0xFFFF},
        {"aBcD", 0xABCD},
        {"12 4", 0x12},
        {"12345", 0x2345},     // wraps in 16 bits
        {"0123456789", 0xE55}, // ten digits and no end: the fixed value
        {"000000000A", 0xE55},
    };
    for (const hex_case& c : cases)
        EXPECT_EQ(parse_hex(c.text), c.value) << '"' << c.text << '"';
}

TEST(is_hex_digit, looks_at_the_first_character_only) {
    for (const char* text : {"0", "9", "A", "F", "a", "f", "1zz"})
        EXPECT_EQ(is_hex_digit(text), 1) << text;
    for (const char* text : {"", " 1", "/", ":", "@", "G", "`", "g", "z1"})
        EXPECT_EQ(is_hex_digit(text), 0) << text;
}

} // namespace
