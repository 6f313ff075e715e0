// The code tables of the coded settings: the translation between the code
// stored in the block and the value kept in `settings_values`.
#pragma once

#include <cstdint>

enum unknown_code : uint8_t {
    unknown_decodes_to_zero, // a code outside the table gives value 0
    unknown_keeps_value,     // a code outside the table leaves the value as it was
};

struct code_table {
    const uint8_t* code; // value -> stored code, `count` entries
    uint8_t count;
    // Stored code -> value for every code the field can hold; nullptr where the
    // value is found by searching `code` (the whole-byte fields).
    const uint8_t* value_of;
    uint8_t unknown; // unknown_code, used when value_of is nullptr
    // Decoding writes the value's code straight back, replacing an unknown one.
    bool rewritten_on_decode;
};

// Bits 0-3 and 4-7 of byte 11. Nibble 13 decodes to 6, a value past the end of
// the diskette list; it is encoded back as 13 so that a drive setting the
// editor cannot name is written back exactly as it was read.
extern const code_table diskette_codes;
// Bits 1-2 of byte 56: the serial ports' address numbering, of which only
// 3F8 (0) and 3E8 (2) can be chosen.
extern const code_table infrared_codes;
// Bits 0-2 of byte 67.
extern const code_table four_choice_codes;
// Byte 71: the port's I/O base address divided by 8.
extern const code_table port_address_codes;
// Byte 72: 115200 divided by the baud rate.
extern const code_table divisor_codes;

void decode_code(const code_table& table, uint16_t stored, uint16_t& value);
