#include "settings/field_text.h"

#include <gtest/gtest.h>

#include "settings/option_lists.h"

namespace {

// Shared by all the fields below, so a test must set it before using any of them.
uint16_t value;
const field_record disk{option_field, 1, 13, 43, "Legacy Diskette A:", opts_diskette, &value};
const field_record pci_irq{option_field, 2, 13, 46, "PCI IRQ line 1:", opts_pci_irq, &value};
const field_record state{option_field, 2, 3, 22, "  Window State:", opts_disabled_enabled, &value};
const field_record hex{hex_field, 2, 3, 22, "  Window Size:", nullptr, &value};

TEST(field_text, values_read_as_the_page_draws_them) {
    const struct {
        const field_record* field;
        // Matters for the hex field only; option rows pass 0.
        int digits;
        uint16_t value;
        const char* text;
    } cases[] = {
        {&disk, 0, 4, "1.44 MB"},   {&disk, 0, 6, "???"}, // nibble 13: no entry
        {&state, 0, 1, "Enabled "}, {&state, 0, 0xFFFF, "???"}, {&hex, 3, 0x1F, " 1Fh"},
        {&hex, 4, 0x1F, "  1Fh"},   {&hex, 3, 0xABCD, "ABCDh"}, {&hex, 4, 0, "   0h"},
    };
    for (const auto& c : cases) {
        value = c.value;
        EXPECT_EQ(value_text(*c.field, c.digits), c.text) << c.field->label << " " << c.value;
    }
}

TEST(field_text, typed_text_becomes_the_value_or_is_refused) {
    const struct {
        const field_record* field;
        int digits;
        uint16_t current;
        const char* text;
        value_text_status status;
        uint16_t value;
    } cases[] = {
        // options: their text, ignoring case and surrounding blanks
        {&disk, 0, 0, "1.44 MB", value_taken, 4},
        {&disk, 0, 0, "  2.88 mb\t", value_taken, 5},
        {&state, 0, 0, "enabled", value_taken, 1},
        {&state, 0, 0, "Enabled ", value_taken, 1},
        {&state, 0, 0, "Enable", value_not_in_list, 0},
        {&state, 0, 0, "1", value_not_in_list, 0},
        {&state, 0, 0, "", value_not_in_list, 0},
        {&state, 0, 0, "???", value_not_in_list, 0},
        // what the field shows keeps its value: "???", and the one of equal texts
        {&disk, 0, 6, "???", value_taken, 6},
        {&pci_irq, 0, 8, "! invalid !", value_taken, 8},
        {&pci_irq, 0, 0, "! Invalid !", value_taken, 2},
        {&pci_irq, 0, 0, "14", value_taken, 14},
        // hex: 1F, 1Fh, 0x1F within the page's digits
        {&hex, 3, 0, "1F", value_taken, 0x1F},
        {&hex, 3, 0, " 1fh ", value_taken, 0x1F},
        {&hex, 3, 0, "0x1F", value_taken, 0x1F},
        {&hex, 3, 0, "0X1fH", value_not_hex, 0},
        {&hex, 3, 0, "FFF", value_taken, 0xFFF},
        {&hex, 3, 0, "0FFF", value_out_of_range, 0}, // leading zeros count as digits
        {&hex, 4, 0, "0x0FFF", value_taken, 0xFFF},
        {&hex, 3, 0, "1000", value_out_of_range, 0},
        {&hex, 4, 0, "FFFF", value_taken, 0xFFFF},
        {&hex, 4, 0, "10000", value_out_of_range, 0},
        {&hex, 4, 0, "123456789", value_out_of_range, 0},
        {&hex, 3, 0xABCD, "ABCDh", value_taken, 0xABCD}, // shown, so taken back
        {&hex, 3, 0xABCD, "0ABCD", value_out_of_range, 0},
        {&hex, 3, 0xABCD, "ABCE", value_out_of_range, 0},
        {&hex, 3, 0, "h", value_not_hex, 0},
        {&hex, 3, 0, "0x", value_not_hex, 0},
        {&hex, 3, 0, "", value_not_hex, 0},
        {&hex, 3, 0, "1G", value_not_hex, 0},
        {&hex, 3, 0, "-1", value_not_hex, 0},
        {&hex, 3, 0, "1 F", value_not_hex, 0},
    };
    for (const auto& c : cases) {
        value = c.current;
        uint16_t got = 0;
        EXPECT_EQ(parse_value_text(*c.field, c.digits, c.text, got), c.status)
            << c.field->label << " '" << c.text << "'";
        if (c.status == value_taken) {
            EXPECT_EQ(got, c.value) << "'" << c.text << "'";
        }
        EXPECT_EQ(value, c.current) << "the field's value itself is not changed";
    }
}

} // namespace
