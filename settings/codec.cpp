// Decoding and encoding walk one layout table: each row is one setting, given
// by the byte offset of its byte or little-endian word, its first bit, its
// width, and either nothing (plain: value = bits, bits = value masked) or the
// code table that translates between stored code and value. No two rows share
// a bit (checked at compile time), so the order of the rows does not matter and
// a read-modify-write of one row keeps all its neighbours.
#include "settings/codec.h"
#include "settings/state.h"

#include <array>
#include <cstddef>

#include "settings/code_tables.h"

namespace {

enum unit : uint8_t { byte_unit, word_unit };

struct layout_row {
    uint8_t offset; // of the byte, or of the low byte of the word
    uint8_t unit;
    uint8_t first_bit;
    uint8_t width;
    const code_table* codes; // nullptr for a plain field
    uint16_t* value;
    const char* name; // the member of settings_values as written below
};

constexpr decoded_settings& v = settings::state.settings_values;

// A row's value and its name, taken from the same text so that they cannot
// drift apart: VALUE(mem_window[2].page) is &v.mem_window[2].page named
// "mem_window[2].page".
#define VALUE(member) &v.member, #member

constexpr layout_row byte_field(int offset, int first_bit, int width, uint16_t* value,
                                const char* name, const code_table* codes = nullptr) {
    return {uint8_t(offset), byte_unit, uint8_t(first_bit), uint8_t(width), codes, value, name};
}

constexpr layout_row word_field(int offset, int first_bit, int width, uint16_t* value,
                                const char* name) {
    return {uint8_t(offset), word_unit, uint8_t(first_bit), uint8_t(width), nullptr, value, name};
}

// Memory window n at 18 + 6n: base word, size word, then a word of page (bits
// 0-11, across both bytes), data width (12) and a flag (13).
#define MEM_WINDOW(n)                                                                              \
    word_field(18 + 6 * (n), 0, 16, VALUE(mem_window[n].base)),                                    \
        word_field(20 + 6 * (n), 0, 16, VALUE(mem_window[n].size)),                                \
        word_field(22 + 6 * (n), 0, 12, VALUE(mem_window[n].page)),                                \
        word_field(22 + 6 * (n), 12, 1, VALUE(mem_window[n].width)),                               \
        word_field(22 + 6 * (n), 13, 1, VALUE(mem_window[n].flag13))

// I/O window n at 42 + 3n: base word, then a byte of size (bits 0-3), state
// (4), level (5), data width (6) and access (7).
#define IO_WINDOW(n)                                                                               \
    word_field(42 + 3 * (n), 0, 16, VALUE(io_window[n].base)),                                     \
        byte_field(44 + 3 * (n), 0, 4, VALUE(io_window[n].size)),                                  \
        byte_field(44 + 3 * (n), 4, 1, VALUE(io_window[n].state)),                                 \
        byte_field(44 + 3 * (n), 5, 1, VALUE(io_window[n].level)),                                 \
        byte_field(44 + 3 * (n), 6, 1, VALUE(io_window[n].width)),                                 \
        byte_field(44 + 3 * (n), 7, 1, VALUE(io_window[n].access))

// Every setting of the block, bytes 11 to 72.
// clang-format off
constexpr layout_row layout[] = {
    byte_field(11, 0, 4, VALUE(diskette_b), &diskette_codes),
    byte_field(11, 4, 4, VALUE(diskette_a), &diskette_codes),

    byte_field(12, 0, 1, VALUE(primary_master)),
    byte_field(12, 1, 1, VALUE(primary_slave)),
    byte_field(12, 2, 1, VALUE(secondary_master)),
    byte_field(12, 3, 1, VALUE(secondary_slave)),

    byte_field(13, 0, 2, VALUE(key_repeat_delay)),
    byte_field(13, 2, 3, VALUE(key_repeat_rate)),
    byte_field(13, 5, 1, VALUE(key_click)),
    byte_field(13, 6, 2, VALUE(numlock)),

    byte_field(14, 0, 3, VALUE(onboard_rfd)),
    byte_field(14, 3, 2, VALUE(ps2_mouse)),
    byte_field(14, 5, 1, VALUE(skip_memory_test)),

    byte_field(15, 0, 3, VALUE(hd_predelay)),
    byte_field(15, 3, 1, VALUE(summary_screen)),
    byte_field(15, 4, 1, VALUE(floppy_check)),
    byte_field(15, 5, 1, VALUE(isa_graphics)),
    byte_field(15, 6, 1, VALUE(memory_cache)),

    byte_field(16, 0, 3, VALUE(remote_baud)),
    byte_field(16, 3, 1, VALUE(usb_legacy)),
    byte_field(16, 4, 1, VALUE(hidden_16_4)),
    byte_field(16, 5, 1, VALUE(usb_host)),
    byte_field(16, 6, 1, VALUE(boot_drive_order)),
    byte_field(16, 7, 1, VALUE(boot_through_rfd)),

    byte_field(17, 0, 3, VALUE(installed_os)),
    byte_field(17, 3, 1, VALUE(large_disk_mode)),
    byte_field(17, 4, 1, VALUE(hidden_17_4)),
    byte_field(17, 5, 1, VALUE(secured_setup)),

    MEM_WINDOW(0), MEM_WINDOW(1), MEM_WINDOW(2), MEM_WINDOW(3),
    IO_WINDOW(0), IO_WINDOW(1), IO_WINDOW(2), IO_WINDOW(3),

    byte_field(54, 0, 1, VALUE(serial_a_irq)),
    byte_field(54, 1, 2, VALUE(serial_a_base)),
    byte_field(54, 3, 2, VALUE(serial_a)),
    byte_field(55, 0, 1, VALUE(serial_b_irq)),
    byte_field(55, 1, 2, VALUE(serial_b_base)),
    byte_field(55, 3, 2, VALUE(serial_b)),
    byte_field(56, 0, 1, VALUE(infrared_irq)),
    byte_field(56, 1, 2, VALUE(infrared_base), &infrared_codes),
    byte_field(56, 3, 2, VALUE(infrared)),
    byte_field(57, 0, 2, VALUE(hidden_57_0)),
    byte_field(57, 2, 3, VALUE(infrared_mode)),
    byte_field(58, 0, 1, VALUE(parallel_dma)),
    byte_field(58, 1, 1, VALUE(parallel_irq)),
    byte_field(58, 2, 2, VALUE(parallel_base)),
    byte_field(58, 4, 2, VALUE(parallel_mode)),
    byte_field(58, 6, 2, VALUE(parallel)),
    byte_field(59, 0, 2, VALUE(ide_adapter)),
    byte_field(59, 2, 1, VALUE(fdc_base)),
    byte_field(59, 3, 2, VALUE(fdc)),

    byte_field(60, 0, 4, VALUE(pci_irq_line[2])),
    byte_field(60, 4, 4, VALUE(pci_irq_line[1])),
    byte_field(61, 0, 4, VALUE(pci_irq_line[4])),
    byte_field(61, 4, 4, VALUE(pci_irq_line[3])),

    byte_field(62, 0, 1, VALUE(reserve_mem[0])),
    byte_field(62, 1, 1, VALUE(reserve_mem[1])),
    byte_field(62, 2, 1, VALUE(reserve_mem[2])),
    byte_field(62, 3, 1, VALUE(reserve_mem[3])),
    byte_field(62, 4, 1, VALUE(reserve_mem[4])),
    byte_field(62, 5, 1, VALUE(reserve_mem[5])),
    byte_field(62, 6, 1, VALUE(reserve_irq[3])),
    byte_field(62, 7, 1, VALUE(reserve_irq[4])),
    byte_field(63, 0, 1, VALUE(reserve_irq[5])),
    byte_field(63, 1, 1, VALUE(reserve_irq[7])),
    byte_field(63, 2, 1, VALUE(reserve_irq[9])),
    byte_field(63, 3, 1, VALUE(reserve_irq[10])),
    byte_field(63, 4, 1, VALUE(reserve_irq[11])),
    byte_field(63, 5, 1, VALUE(reserve_irq[12])),
    byte_field(63, 6, 1, VALUE(reserve_irq[14])),
    byte_field(63, 7, 1, VALUE(reserve_irq[15])),
    byte_field(64, 0, 1, VALUE(reserve_dma[0])),
    byte_field(64, 1, 1, VALUE(reserve_dma[1])),
    byte_field(64, 2, 1, VALUE(reserve_dma[2])),
    byte_field(64, 3, 1, VALUE(reserve_dma[3])),
    byte_field(64, 4, 1, VALUE(reserve_dma[4])),
    byte_field(64, 5, 1, VALUE(reserve_dma[5])),
    byte_field(64, 6, 1, VALUE(reserve_dma[6])),
    byte_field(64, 7, 1, VALUE(reserve_dma[7])),

    word_field(65, 0, 3, VALUE(hidden_65_0)),
    word_field(65, 3, 1, VALUE(console_after_post)),
    word_field(65, 4, 1, VALUE(console_connection)),
    word_field(65, 5, 2, VALUE(console_flow)),
    word_field(65, 7, 1, VALUE(console_type)),
    word_field(65, 8, 3, VALUE(console_baud)),
    word_field(65, 11, 2, VALUE(console_port)),

    byte_field(67, 0, 3, VALUE(hidden_67_0), &four_choice_codes),
    byte_field(67, 3, 1, VALUE(hidden_67_3)),
    byte_field(67, 4, 1, VALUE(hidden_67_4)),
    byte_field(67, 5, 1, VALUE(hidden_67_5)),
    byte_field(67, 6, 1, VALUE(hidden_67_6)),
    byte_field(67, 7, 1, VALUE(hidden_67_7)),
    byte_field(68, 0, 3, VALUE(hidden_68_0)),
    byte_field(68, 3, 3, VALUE(hidden_68_3)),
    byte_field(68, 6, 1, VALUE(hidden_68_6)),
    byte_field(69, 0, 4, VALUE(hidden_69_0)),
    byte_field(69, 4, 4, VALUE(hidden_69_4)),

    byte_field(70, 0, 8, VALUE(post_port)),
    byte_field(71, 0, 8, VALUE(post_base), &port_address_codes),
    byte_field(72, 0, 8, VALUE(post_baud), &divisor_codes),
};
// clang-format on

#undef VALUE
#undef MEM_WINDOW
#undef IO_WINDOW

constexpr uint16_t field_mask(const layout_row& row) {
    return uint16_t(((1u << row.width) - 1) << row.first_bit);
}

// Every row lies inside bytes 11..72 and its unit, and no two rows share a bit.
constexpr bool layout_is_sound() {
    std::array<uint8_t, settings_block_size> used{};
    for (const layout_row& row : layout) {
        const int bytes = row.unit == word_unit ? 2 : 1;
        if (row.offset < 11 || row.offset + bytes > settings_block_size) return false;
        if (row.first_bit + row.width > 8 * bytes) return false;
        const uint16_t mask = field_mask(row);
        const uint8_t low = uint8_t(mask), high = uint8_t(mask >> 8);
        if ((used[row.offset] & low) || (bytes == 2 && (used[row.offset + 1] & high))) return false;
        used[row.offset] |= low;
        if (bytes == 2) used[row.offset + 1] |= high;
    }
    return true;
}
static_assert(layout_is_sound());

uint16_t read_unit(const layout_row& row) {
    const uint8_t* at = settings::state.settings_block + row.offset;
    return row.unit == word_unit ? uint16_t(at[0] | at[1] << 8) : at[0];
}

void write_unit(const layout_row& row, uint16_t bits) {
    uint8_t* at = settings::state.settings_block + row.offset;
    at[0] = uint8_t(bits);
    if (row.unit == word_unit) at[1] = uint8_t(bits >> 8);
}

uint16_t stored_bits(const layout_row& row) {
    return uint16_t((read_unit(row) & field_mask(row)) >> row.first_bit);
}

void store_bits(const layout_row& row, uint16_t bits) {
    const uint16_t mask = field_mask(row);
    write_unit(row, uint16_t((read_unit(row) & ~mask) | ((bits << row.first_bit) & mask)));
}

void encode_field(const layout_row& row) {
    if (!row.codes) {
        store_bits(row, *row.value);
        return;
    }
    // A value with no code leaves its stored bits as they were: nothing is invented.
    if (*row.value < row.codes->count) store_bits(row, row.codes->code[*row.value]);
}

void decode_field(const layout_row& row) {
    const uint16_t bits = stored_bits(row);
    if (!row.codes) {
        *row.value = bits;
        return;
    }
    decode_code(*row.codes, bits, *row.value);
    if (row.codes->rewritten_on_decode) encode_field(row);
}

} // namespace

void decode_settings() {
    for (const layout_row& row : layout)
        decode_field(row);
}

void encode_settings() {
    for (const layout_row& row : layout)
        encode_field(row);
}

int block_sum(uint8_t& sum) {
    unsigned total = 0;
    for (uint8_t byte : settings::state.settings_block)
        total += byte;
    sum = uint8_t(total);
    return 0;
}

// Byte 10 is part of the sum, so moving it by the difference (modulo 256)
// brings the sum back to the base exactly.
int compensate_checksum() {
    uint8_t sum;
    block_sum(sum);
    if (sum > settings::state.checksum_base)
        settings::state.settings_block[checksum_byte] -=
            uint8_t(sum - settings::state.checksum_base);
    else if (sum < settings::state.checksum_base)
        settings::state.settings_block[checksum_byte] +=
            uint8_t(settings::state.checksum_base - sum);
    return 0;
}

const char* settings_value_name(const uint16_t* value) {
    for (const layout_row& row : layout)
        if (row.value == value) return row.name;
    return nullptr;
}

bool settings_value_place(const uint16_t* value, value_place& place) {
    for (const layout_row& row : layout)
        if (row.value == value) {
            place = {row.offset, row.unit == word_unit, row.first_bit, row.width,
                     row.codes != nullptr};
            return true;
        }
    return false;
}
