#include "settings/codec.h"
#include "settings/state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

using block = std::array<uint8_t, settings_block_size>;

block current_block() {
    block b;
    std::memcpy(b.data(), settings::state.settings_block, b.size());
    return b;
}

void load_block(const block& b) {
    std::memcpy(settings::state.settings_block, b.data(), b.size());
}

// Adds the bytes without block_sum, so a mistake there cannot hide in the expected results. Only
// the low 8 bits are kept: 0xFF + 0x02 gives 1.
uint8_t sum_of(const block& b) {
    unsigned total = 0;
    for (uint8_t byte : b)
        total += byte;
    return uint8_t(total);
}

// A block as the editor reads it: decoded, with the checksum base taken.
void read_block(const block& b) {
    load_block(b);
    decode_settings();
    block_sum(settings::state.checksum_base);
}

// A block as the editor writes it.
block write_block() {
    encode_settings();
    // Encoding has to come first: the difference to make up is known only when the setting bytes
    // have their final values.
    compensate_checksum();
    return current_block();
}

// Every setting 0, every code canonical: what a read and write leaves unchanged.
block quiet_block() {
    block b{};
    std::memcpy(b.data(), settings_signature, settings_signature_size);
    b[71] = 0x7F; // 3F8
    b[72] = 96;   // 1200 baud
    return b;
}

// The bits no setting owns, byte by byte: bytes 0-10 whole, then the spare
// bits between and above the fields of bytes 11-72.
block untouched_mask() {
    block m{};
    for (int i = 0; i <= 10; ++i)
        m[i] = 0xFF;
    m[12] = 0xF0;
    m[14] = 0xC0;
    m[15] = 0x80;
    m[17] = 0xC0;
    // Each of these words holds a 12-bit page, the width in bit 12 and a flag in bit 13. That
    // leaves bits 14-15, the top two of the upper byte.
    for (int at : {22, 28, 34, 40})
        m[at + 1] = 0xC0;
    for (int at : {54, 55, 56, 57, 59})
        m[at] = 0xE0;
    m[66] = 0xE0;
    m[68] = 0x80;
    return m;
}

// Fills every value with random bits; the record holds nothing but uint16_t.
void randomise_values(std::mt19937& rng) {
    static_assert(sizeof(decoded_settings) % sizeof(uint16_t) == 0);
    std::vector<uint16_t> words(sizeof(decoded_settings) / sizeof(uint16_t));
    for (uint16_t& w : words)
        w = uint16_t(rng());
    std::memcpy(&settings::state.settings_values, words.data(), sizeof(decoded_settings));
}

// Coded fields get random codes too, including ones that encoding does not produce, so a read and
// write may change this block. Tests that need the bytes back unchanged use canonical_block.
block random_block(std::mt19937& rng) {
    block b;
    for (uint8_t& byte : b)
        byte = uint8_t(rng());
    std::memcpy(b.data(), settings_signature, settings_signature_size);
    return b;
}

class codec : public ::testing::Test {
  protected:
    void SetUp() override {
        settings::reset_state();
        load_block(quiet_block());
    }
};

// One coded field: how each stored code decodes, and the code each value is
// written back as.
struct coded_field {
    const char* name;
    int offset;
    // Counted from bit 0, the lowest bit of the byte: 4 for diskette A, the upper nibble of byte
    // 11.
    int first_bit;
    int width;
    // Points into settings_values, and stays valid when a test assigns a whole new record, because
    // that overwrites the members in place.
    uint16_t* value;
    std::map<int, int> decodes; // stored code -> value
    int otherwise;              // value of a code not in `decodes`; -1 keeps the value
    std::vector<int> code_of;   // value -> stored code
};

const std::vector<coded_field>& coded_fields() {
    // Nibble 13 of a diskette decodes to 6, which no list entry names; it is
    // written back as 13.
    // clang-format off
    static const std::vector<coded_field> fields = {
        {"diskette B", 11, 0, 4, &settings::state.settings_values.diskette_b,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {6, 5}, {7, 0},
          {8, 0}, {9, 1}, {10, 2}, {11, 3}, {12, 4}, {13, 6}, {14, 0}, {15, 0}},
         0, {0, 1, 2, 3, 4, 6, 13}},
        {"diskette A", 11, 4, 4, &settings::state.settings_values.diskette_a,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {6, 5}, {7, 0},
          {8, 0}, {9, 1}, {10, 2}, {11, 3}, {12, 4}, {13, 6}, {14, 0}, {15, 0}},
         0, {0, 1, 2, 3, 4, 6, 13}},
        {"infrared base", 56, 1, 2, &settings::state.settings_values.infrared_base,
         {{0, 0}, {1, 0}, {2, 1}, {3, 0}},
         0, {0, 2}},
        {"four-choice", 67, 0, 3, &settings::state.settings_values.hidden_67_0,
         {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 3}, {5, 0}, {6, 0}, {7, 1}},
         0, {0, 1, 2, 4}},
        {"port address", 71, 0, 8, &settings::state.settings_values.post_base,
         {{0x7F, 0}, {0x5F, 1}, {0x7D, 2}, {0x5D, 3}},
         0, {0x7F, 0x5F, 0x7D, 0x5D}},
        {"divisor", 72, 0, 8, &settings::state.settings_values.post_baud,
         {{96, 0}, {48, 1}, {12, 2}, {6, 3}, {3, 4}, {2, 5}, {1, 6}},
         -1, {96, 48, 12, 6, 3, 2, 1}},
    };
    // clang-format on
    return fields;
}

int bits_of(const coded_field& f) {
    return (settings::state.settings_block[f.offset] >> f.first_bit) & ((1 << f.width) - 1);
}

TEST_F(codec, every_stored_code_decodes_by_its_table_and_is_written_back_as_its_values_code) {
    // It must also be an index into the divisor's code_of, since the kept value is encoded again:
    // 4 is written as divisor 3.
    constexpr uint16_t earlier = 4; // what a code that keeps the value must leave
    for (const coded_field& f : coded_fields()) {
        for (int code = 0; code < (1 << f.width); ++code) {
            // Starting from the quiet block for each code keeps the rewrite of the previous round
            // out of this one.
            block b = quiet_block();
            b[f.offset] = uint8_t(code << f.first_bit);
            load_block(b);
            *f.value = earlier;
            decode_settings();
            const auto known = f.decodes.find(code);
            // A listed code gives its table value. For an unlisted one, a negative `otherwise`
            // means decoding leaves the value alone: divisor 5 expects 4, port address 0 expects
            // 0.
            const int expected = known != f.decodes.end() ? known->second
                                 : f.otherwise < 0        ? earlier
                                                          : f.otherwise;
            ASSERT_EQ(*f.value, expected) << f.name << " code " << code;
            encode_settings();
            EXPECT_EQ(bits_of(f), f.code_of[expected]) << f.name << " code " << code;
        }
    }
}

TEST_F(codec, every_value_of_a_code_table_is_stored_as_its_code) {
    for (const coded_field& f : coded_fields()) {
        for (size_t value = 0; value < f.code_of.size(); ++value) {
            *f.value = uint16_t(value);
            // Encoding comes before decoding here, so the value has to reach the block by its code
            // and return from it. Values left by fields tested earlier do not matter, as bits_of
            // isolates this field.
            encode_settings();
            EXPECT_EQ(bits_of(f), f.code_of[value]) << f.name << " value " << value;
            decode_settings();
            EXPECT_EQ(*f.value, value) << f.name;
        }
    }
}

// A value with no code (only a fault elsewhere could put one there) leaves the
// stored code as it was read.
TEST_F(codec, a_value_outside_its_code_table_leaves_the_stored_code) {
    std::mt19937 rng(7);
    const block original = random_block(rng);
    load_block(original);
    for (const coded_field& f : coded_fields())
        *f.value = uint16_t(f.code_of.size() + 3);
    settings::state.settings_values.diskette_a = 0xFFFF;
    encode_settings();
    for (const coded_field& f : coded_fields())
        EXPECT_EQ(settings::state.settings_block[f.offset] >> f.first_bit & ((1 << f.width) - 1),
                  original[f.offset] >> f.first_bit & ((1 << f.width) - 1))
            << f.name;
}

TEST_F(codec, divisor_outside_its_table_is_replaced_while_decoding) {
    block b = quiet_block();
    b[72] = 5;
    read_block(b); // first read: post_baud was 0
    EXPECT_EQ(settings::state.settings_values.post_baud, 0);
    EXPECT_EQ(settings::state.settings_block[72], 96);
    EXPECT_EQ(settings::state.checksum_base, uint8_t(sum_of(b) - 5 + 96))
        << "base taken after the rewrite";
    const block written = write_block();
    EXPECT_EQ(written[72], 96);
    EXPECT_EQ(written[checksum_byte], b[checksum_byte]) << "no compensation for the rewrite";

    settings::state.settings_values.post_baud = 4; // the user chose 38.4K, then reloads
    read_block(b);
    EXPECT_EQ(settings::state.settings_values.post_baud, 4);
    EXPECT_EQ(settings::state.settings_block[72], 3);
}

// Whatever the block's sum lies above or below the base, by 1 to 255, byte
// 10 alone makes up the difference.
TEST_F(codec, the_checksum_byte_makes_up_every_difference) {
    const block b = quiet_block();
    for (int difference = 0; difference < 256; ++difference) {
        load_block(b);
        settings::state.checksum_base = uint8_t(sum_of(b) + difference);
        compensate_checksum();
        block compensated = current_block();
        EXPECT_EQ(sum_of(compensated), settings::state.checksum_base) << difference;
        compensated[checksum_byte] = b[checksum_byte];
        EXPECT_EQ(compensated, b) << difference;
    }
}

TEST_F(codec, diskette_byte_reads_by_nibble_and_the_checksum_byte_makes_up_the_difference) {
    block b = quiet_block();
    b[11] = 0x95;
    b[72] = 1;
    b[checksum_byte] = 0x20;
    read_block(b);
    EXPECT_EQ(settings::state.settings_values.diskette_a, 1); // 360 KB
    EXPECT_EQ(settings::state.settings_values.diskette_b, 0); // NONE
    const block written = write_block();
    EXPECT_EQ(written[11], 0x10);
    EXPECT_EQ(written[checksum_byte], 0x20 + 0x85);
    EXPECT_EQ(sum_of(written), sum_of(b));
}

// Plain fields: the value is the bits, and encoding masks the value to the field.
TEST_F(codec, plain_fields_sit_where_the_layout_puts_them) {
    struct plain_case {
        const char* name;
        uint16_t* value;
        uint16_t set;
        uint16_t read_back; // the value decoding gives from what was written
        std::vector<std::pair<int, uint8_t>> bytes; // offset -> expected byte
    };
    decoded_settings& v = settings::state.settings_values;
    const plain_case cases[] = {
        {"mem page spans its word", &v.mem_window[1].page, 0xABC, 0xABC, {{28, 0xBC}, {29, 0x0A}}},
        {"page: 12 bits", &v.mem_window[3].page, 0xFFFF, 0xFFF, {{40, 0xFF}, {41, 0x0F}}},
        {"mem width is bit 12", &v.mem_window[0].width, 1, 1, {{22, 0}, {23, 0x10}}},
        {"mem flag is bit 13", &v.mem_window[2].flag13, 1, 1, {{35, 0x20}}},
        {"mem base whole word", &v.mem_window[0].base, 0xFEDC, 0xFEDC, {{18, 0xDC}, {19, 0xFE}}},
        {"mem size whole word", &v.mem_window[3].size, 0x1234, 0x1234, {{38, 0x34}, {39, 0x12}}},
        {"io base, odd offset", &v.io_window[1].base, 0xBEEF, 0xBEEF, {{45, 0xEF}, {46, 0xBE}}},
        {"io size low nibble", &v.io_window[3].size, 15, 15, {{53, 0x0F}}},
        {"io access bit 7", &v.io_window[2].access, 1, 1, {{50, 0x80}}},
        {"io width bit 6", &v.io_window[0].width, 1, 1, {{44, 0x40}}},
        {"pci line 2 low nibble", &v.pci_irq_line[2], 0xB, 0xB, {{60, 0x0B}}},
        {"pci line 1 high nibble", &v.pci_irq_line[1], 0xB, 0xB, {{60, 0xB0}}},
        {"pci line 3 high nibble", &v.pci_irq_line[3], 9, 9, {{61, 0x90}}},
        {"irq 4 in byte 62", &v.reserve_irq[4], 1, 1, {{62, 0x80}}},
        {"irq 7 in byte 63", &v.reserve_irq[7], 1, 1, {{63, 0x02}}},
        {"irq 15 in byte 63", &v.reserve_irq[15], 1, 1, {{63, 0x80}}},
        {"dma 6", &v.reserve_dma[6], 1, 1, {{64, 0x40}}},
        {"console baud bits 8-10", &v.console_baud, 7, 7, {{65, 0}, {66, 0x07}}},
        {"console type bit 7", &v.console_type, 1, 1, {{65, 0x80}, {66, 0}}},
        {"console port bits 11-12", &v.console_port, 3, 3, {{66, 0x18}}},
        {"numlock masked to 2 bits", &v.numlock, 0x1FE, 0x2, {{13, 0x80}}},
        {"post port whole byte", &v.post_port, 0x1C8, 0xC8, {{70, 0xC8}}},
        {"fdc", &v.fdc, 2, 2, {{59, 0x10}}},
        {"parallel", &v.parallel, 3, 3, {{58, 0xC0}}},
        {"infrared mode", &v.infrared_mode, 7, 7, {{57, 0x1C}}},
    };
    for (const plain_case& c : cases) {
        settings::reset_state();
        load_block(quiet_block());
        *c.value = c.set;
        encode_settings();
        for (auto [offset, byte] : c.bytes)
            EXPECT_EQ(settings::state.settings_block[offset], byte) << c.name;
        decode_settings();
        EXPECT_EQ(*c.value, c.read_back) << c.name;
    }
}

TEST_F(codec, untouched_bits_keep_their_values_whatever_the_settings) {
    std::mt19937 rng(1);
    const block mask = untouched_mask();
    for (int round = 0; round < 200; ++round) {
        const block original = random_block(rng);
        load_block(original);
        // Values out of range are included, so a field that is not masked on encoding would spill
        // into the spare bits and be caught.
        randomise_values(rng);
        encode_settings();
        const block written = current_block();
        for (int i = 0; i < settings_block_size; ++i)
            ASSERT_EQ(written[i] & mask[i], original[i] & mask[i]) << "byte " << i;
    }
}

TEST_F(codec, every_setting_bit_is_written_from_the_values) {
    // All ones in every plain value reach every bit that is neither untouched
    // nor coded (the coded fields' codes do not set all of their bits).
    block skip = untouched_mask();
    for (const coded_field& f : coded_fields())
        skip[f.offset] |= uint8_t(((1 << f.width) - 1) << f.first_bit);
    load_block(quiet_block());
    std::memset(&settings::state.settings_values, 0xFF, sizeof settings::state.settings_values);
    encode_settings();
    for (int i = 11; i < settings_block_size; ++i)
        EXPECT_EQ(settings::state.settings_block[i] | skip[i], 0xFF) << "byte " << i;
}

// Canonical codes: those that encoding produces.
block canonical_block(std::mt19937& rng) {
    block b = random_block(rng);
    const uint8_t disk[] = {0, 1, 2, 3, 4, 6};
    b[11] = uint8_t(disk[rng() % 6] << 4 | disk[rng() % 6]);
    // Only bits 1-2 are replaced, by code 0 or code 2 (2 << 1 is 0x04); the rest of the byte stays
    // random.
    b[56] = uint8_t((b[56] & ~0x06) | (rng() % 2 ? 0x04 : 0));
    const uint8_t four[] = {0, 1, 2, 4};
    b[67] = uint8_t((b[67] & ~0x07) | four[rng() % 4]);
    const uint8_t ports[] = {0x7F, 0x5F, 0x7D, 0x5D};
    b[71] = ports[rng() % 4];
    const uint8_t divisors[] = {96, 48, 12, 6, 3, 2, 1};
    b[72] = divisors[rng() % 7];
    return b;
}

TEST_F(codec, a_block_with_canonical_codes_is_written_back_byte_for_byte) {
    std::mt19937 rng(2);
    for (int round = 0; round < 200; ++round) {
        const block original = canonical_block(rng);
        read_block(original);
        ASSERT_EQ(write_block(), original) << "round " << round;
    }
}

// The first write may change codes and the checksum byte. The second must change nothing, which
// shows that each code written decodes to the value it came from.
TEST_F(codec, any_block_is_canonical_after_one_read_and_write) {
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        read_block(random_block(rng));
        const block once = write_block();
        read_block(once);
        ASSERT_EQ(write_block(), once) << "round " << round;
    }
}

TEST_F(codec, block_sum_adds_all_bytes_modulo_256) {
    block b{};
    b.fill(0xFF);
    load_block(b);
    // A nonzero start shows that block_sum sets its argument instead of adding to it: 73 * 0xFF is
    // 183 modulo 256, and adding would give 184.
    uint8_t sum = 1;
    EXPECT_EQ(block_sum(sum), 0);
    EXPECT_EQ(sum, uint8_t(73 * 0xFF));
    b.fill(0);
    b[0] = 1;
    b[72] = 2;
    load_block(b);
    block_sum(sum);
    EXPECT_EQ(sum, 3);
}

// After an edit the sum is restored, and only byte 10 and the edited bits differ.
TEST_F(codec, compensation_restores_the_sum_after_an_edit) {
    struct edit_case {
        const char* name;
        uint8_t byte10;
        void (*edit)();
        int offset; // the byte the edit changes
    };
    // The block below holds summary screen on, memory window 2 base 0x1234,
    // diskette A 360 KB and 1200 baud before the edit.
    const edit_case cases[] = {
        {"sum down 8, byte 10 wraps past 255", 0xFC,
         [] { settings::state.settings_values.summary_screen = 0; }, 15},
        {"sum up 0x1B8, byte 10 wraps below 0", 0x00,
         [] { settings::state.settings_values.mem_window[2].base = 0xFFFF; }, 30},
        {"sum up 0x50", 0x80, [] { settings::state.settings_values.diskette_a = 5; }, 11},
        {"sum down 95", 0x10, [] { settings::state.settings_values.post_baud = 6; }, 72},
        {"no edit", 0x33, [] {}, -1},
    };
    std::mt19937 rng(4);
    for (const edit_case& c : cases) {
        block original = canonical_block(rng);
        original[checksum_byte] = c.byte10;
        original[15] |= 0x08;
        original[30] = 0x34;
        original[31] = 0x12;
        original[11] = 0x12;
        original[72] = 96;
        read_block(original);
        c.edit();
        const block written = write_block();
        EXPECT_EQ(sum_of(written), sum_of(original)) << c.name;
        for (int i = 0; i < settings_block_size; ++i) {
            const bool edited = i == c.offset || (c.offset == 30 && i == 31);
            if (i != checksum_byte && !edited) {
                EXPECT_EQ(written[i], original[i]) << c.name << " byte " << i;
            }
        }
        if (c.offset < 0) {
            EXPECT_EQ(written[checksum_byte], c.byte10) << c.name;
        } else {
            EXPECT_NE(written[c.offset], original[c.offset]) << c.name;
        }
    }
}

} // namespace
