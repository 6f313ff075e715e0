/*
 * Translates the codes packed in the settings block into list indexes. The code arrays serve
 * encoding, indexed by value; decoding uses the inverse array where a table has one and otherwise
 * searches the code array.
 */
#include "settings/code_tables.h"

namespace {
// clang-format off
constexpr uint8_t diskette_code[] = {0, 1, 2, 3, 4, 6, 13};
// Codes 9 to 12 decode like 1 to 4, so code 9 gives value 1, which encodes as 1.
constexpr uint8_t diskette_value[16] = {0, 1, 2, 3, 4, 0, 5, 0, 0, 1, 2, 3, 4, 6, 0, 0};

constexpr uint8_t infrared_code[] = {0, 2};
constexpr uint8_t infrared_value[4] = {0, 0, 1, 0};

constexpr uint8_t four_choice_code[] = {0, 1, 2, 4};
// Code 4 gives value 3 and code 7 gives value 1; 3, 5 and 6 fall to 0.
constexpr uint8_t four_choice_value[8] = {0, 1, 2, 0, 3, 0, 0, 1};

// Dividing by 8 makes the address fit a byte: 0x3F8 becomes 0x7F.
constexpr uint8_t port_address_code[] = {0x3F8 / 8, 0x2F8 / 8, 0x3E8 / 8, 0x2E8 / 8};

constexpr uint8_t divisor_code[] = {
    115200 / 1200, 115200 / 2400, 115200 / 9600, 115200 / 19200,
    115200 / 38400, 115200 / 57600, 115200 / 115200};
// clang-format on

template <unsigned n> constexpr uint8_t count_of(const uint8_t (&)[n]) {
    return n;
}
} // namespace

const code_table diskette_codes = {diskette_code, count_of(diskette_code), diskette_value,
                                   unknown_decodes_to_zero, false};
const code_table infrared_codes = {infrared_code, count_of(infrared_code), infrared_value,
                                   unknown_decodes_to_zero, false};
const code_table four_choice_codes = {four_choice_code, count_of(four_choice_code),
                                      four_choice_value, unknown_decodes_to_zero, false};
const code_table port_address_codes = {port_address_code, count_of(port_address_code), nullptr,
                                       unknown_decodes_to_zero, false};
const code_table divisor_codes = {divisor_code, count_of(divisor_code), nullptr,
                                  unknown_keeps_value, true};

// The inverse array is indexed unchecked, so it needs an entry for each code the field's width
// allows: 16 for four bits.
void decode_code(const code_table& table, uint16_t stored, uint16_t& value) {
    if (table.value_of) {
        value = table.value_of[stored];
        return;
    }
    for (uint8_t i = 0; i < table.count; ++i) {
        if (table.code[i] == stored) {
            value = i;
            return;
        }
    }
    if (table.unknown == unknown_decodes_to_zero) value = 0;
}
