#include "settings/pages.h"
#include "settings/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "settings/codec.h"
#include "settings/field_text.h"
#include "settings/option_lists.h"

namespace {

bool in_settings_values(const uint16_t* value) {
    const auto* first = reinterpret_cast<const uint8_t*>(&settings::state.settings_values);
    const auto* at = reinterpret_cast<const uint8_t*>(value);
    return at >= first && at < first + sizeof settings::state.settings_values;
}

// Visits the pages in menu order and their records in table order. A callback that returns early,
// also through a failed ASSERT, ends only its own call, and the walk goes on with the next field.
template <class each> void for_each_field(each f) {
    for (const setup_page& page : setup_pages)
        for (int i = 0; i < page.count; ++i)
            f(page, page.fields[i]);
}

TEST(pages, titles_counts_and_clear_rest_in_bar_order) {
    struct page_case {
        const char* title;
        const field_record* fields;
        int count, clear_rest, hex_digits;
    };
    // The counts are written out as numbers instead of using the constants of pages.h, so that a
    // changed constant shows up here.
    const page_case expected[] = {
        {"Main", main_fields, 14, 1, 0},
        {"Advanced", advanced_fields, 15, 1, 0},
        {"IO Devices", io_devices_fields, 18, 1, 0},
        {"PCI", pci_fields, 29, 0, 0},
        {"Memory Windows", memory_windows_fields, 20, 0, 3},
        {"IO Windows", io_windows_fields, 28, 0, 4},
        {"Debug", debug_fields, 9, 1, 0},
    };
    for (int i = 0; i < setup_page_count; ++i) {
        const setup_page& page = setup_pages[i];
        EXPECT_STREQ(page.title, expected[i].title);
        // Compares the address, so a page must point to its own table and not to one with equal
        // contents.
        EXPECT_EQ(page.fields, expected[i].fields) << page.title;
        EXPECT_EQ(page.count, expected[i].count) << page.title;
        EXPECT_EQ(page.clear_rest, expected[i].clear_rest) << page.title;
        EXPECT_EQ(page.hex_digits, expected[i].hex_digits) << page.title;
    }
}

TEST(pages, editable_fields_point_into_the_settings_and_text_fields_nowhere) {
    std::set<const uint16_t*> bound;
    for_each_field([&](const setup_page& page, const field_record& f) {
        ASSERT_NE(f.label, nullptr) << page.title;
        const std::string where = std::string(page.title) + " \"" + f.label + "\"";
        switch (f.kind) {
        case option_field:
            EXPECT_NE(f.options, nullptr) << where;
            break;
        case hex_field:
            EXPECT_EQ(f.options, nullptr) << where;
            // A page with 0 hex digits would leave a hex field no digit to type.
            EXPECT_NE(page.hex_digits, 0) << where << " on a page without hex digits";
            break;
        case text_field:
            EXPECT_EQ(f.options, nullptr) << where;
            EXPECT_EQ(f.value, nullptr) << where;
            // Text fields leave here because the checks after the switch need a value, and theirs
            // is null.
            return;
        default:
            ADD_FAILURE() << where << " has kind " << int(f.kind);
            return;
        }
        EXPECT_TRUE(in_settings_values(f.value)) << where;
        // insert reports false for an address already in the set, which means two fields would
        // edit the same value.
        EXPECT_TRUE(bound.insert(f.value).second) << where << " shares its value";
    });
}

TEST(pages, the_fields_use_all_thirty_eight_lists_each_ended_by_null) {
    std::set<const char* const*> used;
    for_each_field([&](const setup_page&, const field_record& f) {
        if (f.options) used.insert(f.options);
    });
    // The set holds addresses, so two lists with equal texts would count as two. A list that no
    // field uses makes the number fall short.
    EXPECT_EQ(used.size(), 38u);
    // Lengths by declaration: each list's texts then the ending nullptr.
    EXPECT_EQ(option_count(opts_diskette) + 1, int(std::size(opts_diskette)));
    // option_count leaves out the ending nullptr: 16 texts here against an array of 17.
    EXPECT_EQ(option_count(opts_pci_irq) + 1, int(std::size(opts_pci_irq)));
    EXPECT_EQ(option_count(opts_size) + 1, int(std::size(opts_size)));
    EXPECT_EQ(option_count(opts_post_baud) + 1, int(std::size(opts_post_baud)));
}

// Decoding every value of every byte of the block gives, for each option
// field, only indices of its list, apart from the stored codes that are known
// to name no entry.
TEST(pages, every_decoded_value_names_an_entry_of_its_list) {
    decoded_settings& v = settings::state.settings_values;
    struct unnamed {
        const uint16_t* value;
        int first; // values from here on name no entry
    };
    const unnamed known[] = {
        {&v.diskette_a, 6}, {&v.diskette_b, 6},   {&v.numlock, 3},       {&v.onboard_rfd, 5},
        {&v.ps2_mouse, 3},  {&v.installed_os, 2}, {&v.infrared_mode, 2}, {&v.parallel_base, 3},
        {&v.fdc, 3},        {&v.console_flow, 3}, {&v.console_port, 3},  {&v.post_port, 3},
    };
    std::set<const uint16_t*> seen_unnamed;
    for (int offset = 11; offset < settings_block_size; ++offset) {
        for (int byte = 0; byte < 256; ++byte) {
            std::memset(settings::state.settings_block, 0, sizeof settings::state.settings_block);
            settings::state.settings_block[offset] = uint8_t(byte);
            decode_settings();
            for_each_field([&](const setup_page& page, const field_record& f) {
                if (f.kind != option_field || *f.value < option_count(f.options)) return;
                const unnamed* k =
                    std::find_if(std::begin(known), std::end(known),
                                 [&](const unnamed& u) { return u.value == f.value; });
                ASSERT_TRUE(k != std::end(known) && *f.value >= k->first)
                    << page.title << " \"" << f.label << "\" decodes to " << *f.value;
                seen_unnamed.insert(f.value);
            });
        }
    }
    EXPECT_EQ(seen_unnamed.size(), std::size(known)) << "an unnamed value never showed up";
}

// Whatever the user picks or types comes back after a save and a reload.
TEST(pages, every_choice_survives_encoding_and_decoding) {
    for_each_field([&](const setup_page& page, const field_record& f) {
        if (f.kind == text_field) return;
        const int values = f.kind == option_field ? option_count(f.options) : 1;
        for (int i = 0; i < values; ++i) {
            const uint16_t chosen =
                f.kind == option_field ? uint16_t(i) : uint16_t((1u << 4 * page.hex_digits) - 1);
            settings::state.settings_values = {};
            std::memset(settings::state.settings_block, 0, sizeof settings::state.settings_block);
            *f.value = chosen;
            encode_settings();
            settings::state.settings_values = {};
            decode_settings();
            EXPECT_EQ(*f.value, chosen) << page.title << " \"" << f.label << "\"";
        }
    });
}

// A few rows and lists checked letter for letter, blanks included.
TEST(pages, sample_rows_and_texts_are_exact) {
    decoded_settings& v = settings::state.settings_values;
    struct row_case {
        const field_record& field;
        int row, label_col, value_col;
        const char* label;
        const char* const* options;
        const uint16_t* value;
    };
    const row_case rows[] = {
        {main_fields[0], 1, 13, 43, "Legacy Diskette A:", opts_diskette, &v.diskette_a},
        {main_fields[1], 2, 13, 43, "Legacy Diskette B:", opts_diskette, &v.diskette_b},
        {advanced_fields[9], 11, 13, 43, " Console Baud Rate", opts_console_baud, &v.console_baud},
        {advanced_fields[14], 17, 13, 43, "Remote Management Baud Rate:", opts_remote_baud,
         &v.remote_baud},
        {io_devices_fields[1], 2, 13, 43, " Base I/O Address:", opts_com_base, &v.serial_a_base},
        {io_devices_fields[8], 9, 13, 43, " Base I/O Address:", opts_ir_base, &v.infrared_base},
        {pci_fields[1], 2, 13, 46, "PCI IRQ line 1:", opts_pci_irq, &v.pci_irq_line[1]},
        {pci_fields[16], 18, 3, 18, "DMA 3:", opts_available_reserved, &v.reserve_dma[3]},
        {pci_fields[17], 7, 38, 53, "D400 - D7FF:", opts_available_reserved, &v.reserve_mem[3]},
        {pci_fields[28], 18, 38, 53, "DMA 7:", opts_available_reserved, &v.reserve_dma[7]},
        {memory_windows_fields[1], 2, 3, 22, "  Window Size:", nullptr, &v.mem_window[0].size},
        {memory_windows_fields[2], 3, 3, 22, "  Window Base:", nullptr, &v.mem_window[0].base},
        {memory_windows_fields[3], 4, 3, 22, "  Window Page:", nullptr, &v.mem_window[0].page},
        {memory_windows_fields[4], 5, 3, 22, "  Data width:", opts_width_16_8,
         &v.mem_window[0].width},
        {memory_windows_fields[15], 8, 38, 0, "Memory Window - mem_cs3", nullptr, nullptr},
        {io_windows_fields[25], 13, 38, 57, "  Data width:", opts_width_8_16,
         &v.io_window[3].width},
        {debug_fields[5], 10, 20, 39, "  Baud Rate:", opts_post_baud, &v.post_baud},
        {debug_fields[6], 11, 20, 39, "  Base Address:", opts_com_base, &v.post_base},
        {debug_fields[7], 14, 14, 0, "Port selected for Post Codes should be set to ", nullptr,
         nullptr},
    };
    for (const row_case& c : rows) {
        EXPECT_EQ(c.field.row, c.row) << c.label;
        EXPECT_EQ(c.field.label_col, c.label_col) << c.label;
        if (c.value) {
            EXPECT_EQ(c.field.value_col, c.value_col) << c.label;
        }
        EXPECT_STREQ(c.field.label, c.label);
        EXPECT_EQ(c.field.options, c.options) << c.label;
        EXPECT_EQ(c.field.value, c.value) << c.label;
    }

    struct text_case {
        const char* const* list;
        int index;
        const char* text;
    };
    const text_case texts[] = {
        {opts_disabled_enabled, 1, "Enabled "}, {opts_available_reserved, 1, "Reserved "},
        {opts_width_8_16, 0, "8-bits "},        {opts_width_16_8, 1, "8-bits "},
        {opts_access, 1, "Read-only "},         {opts_level, 0, "Active Low "},
        {opts_pci_irq, 2, "! Invalid !"},       {opts_pci_irq, 8, "! Invalid !"},
        {opts_pci_irq, 13, "! Invalid !"},      {opts_pci_irq, 15, "15"},
        {opts_post_baud, 6, "115.2K"},          {opts_com_select, 2, "On-board COM B"},
    };
    for (const text_case& t : texts)
        EXPECT_STREQ(t.list[t.index], t.text);
}

// The diskette labels show the block's nibbles the other way round: A above B,
// A in the high nibble.
TEST(pages, diskette_a_is_the_high_nibble) {
    std::memset(settings::state.settings_block, 0, sizeof settings::state.settings_block);
    settings::state.settings_block[11] = 0x41;
    decode_settings();
    EXPECT_EQ(*main_fields[0].value, 4); // "Legacy Diskette A:" 1.44 MB
    EXPECT_EQ(*main_fields[1].value, 1); // "Legacy Diskette B:" 360 KB
}

} // namespace
