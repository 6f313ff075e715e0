// The settings block and its codec.
//
// The firmware image carries the board's setup defaults in one packed record of
// 73 bytes, the settings block, which opens with "BCPOEM". This file owns what
// those bytes mean: where every setting lies, how each packed field becomes an
// editable 16-bit value of `settings_values` and back, and the checksum rule
// that keeps the block's 8-bit byte sum unchanged when the edited block is
// written. The editor's block I/O decides when each operation runs: decode and
// `block_sum` into `checksum_base` after a read; encode and
// `compensate_checksum` before a write.
//
// The codec cannot fail: every stored byte decodes, and every value is reduced
// to its field on encoding. Bits that belong to no setting are never read or
// written.
//
// May call: the C++ standard library only.
#pragma once

#include <cstdint>

constexpr int settings_block_size = 73;
constexpr char settings_signature[] = "BCPOEM";
constexpr int settings_signature_size = 6;
constexpr int checksum_byte = 10; // offset of the byte `compensate_checksum` adjusts

struct mem_window_values {
    uint16_t base;   // whole word
    uint16_t size;   // whole word
    uint16_t page;   // 12 bits
    uint16_t width;  // 0 16 bits, 1 8 bits
    uint16_t flag13; // not interpreted
};

struct io_window_values {
    uint16_t base;   // whole word
    uint16_t size;   // window size minus 1
    uint16_t state;  // 0 Disabled, 1 Enabled
    uint16_t level;  // 0 Active Low, 1 Active High
    uint16_t width;  // 0 8 bits, 1 16 bits (the opposite sense of a memory window's)
    uint16_t access; // 0 Read/Write, 1 Read-only
};

// One unsigned 16-bit value per setting: an option list index, or the number
// itself for hexadecimal settings. All zero at start-up.
struct decoded_settings {
    uint16_t diskette_b, diskette_a;
    uint16_t primary_master, primary_slave, secondary_master, secondary_slave;
    uint16_t key_repeat_delay, key_repeat_rate, key_click, numlock;
    uint16_t onboard_rfd, ps2_mouse, skip_memory_test;
    uint16_t hd_predelay, summary_screen, floppy_check, isa_graphics, memory_cache;
    uint16_t remote_baud, usb_legacy, hidden_16_4, usb_host, boot_drive_order, boot_through_rfd;
    uint16_t installed_os, large_disk_mode, hidden_17_4, secured_setup;
    mem_window_values mem_window[4];
    io_window_values io_window[4];
    uint16_t serial_a_irq, serial_a_base, serial_a;
    uint16_t serial_b_irq, serial_b_base, serial_b;
    uint16_t infrared_irq, infrared_base, infrared, hidden_57_0, infrared_mode;
    uint16_t parallel_dma, parallel_irq, parallel_base, parallel_mode, parallel;
    uint16_t ide_adapter, fdc_base, fdc;
    // Indexed by the line, IRQ or channel number they name; the entries no
    // setting uses (pci_irq_line[0], reserve_irq[0-2, 6, 8, 13]) stay 0.
    uint16_t pci_irq_line[5];
    uint16_t reserve_mem[6];
    uint16_t reserve_irq[16];
    uint16_t reserve_dma[8];
    uint16_t hidden_65_0, console_after_post, console_connection, console_flow, console_type,
        console_baud, console_port;
    uint16_t hidden_67_0, hidden_67_3, hidden_67_4, hidden_67_5, hidden_67_6, hidden_67_7;
    uint16_t hidden_68_0, hidden_68_3, hidden_68_6, hidden_69_0, hidden_69_4;
    uint16_t post_port, post_base, post_baud;
};

// settings_block, settings_values and checksum_base are members of
// settings::state (settings/state.h).

// Fills every value of `settings_values` from `settings_block`. Also rewrites
// byte 72 with the divisor of `post_baud`, so an unknown divisor is replaced.
void decode_settings();

// Writes every value of `settings_values` into its bits of `settings_block`,
// keeping every other bit. Touches bytes 11 to 72 only.
void encode_settings();

// Stores the 8-bit sum of all 73 bytes of `settings_block` in `sum`; returns 0.
int block_sum(uint8_t& sum);

// Adjusts byte 10 so that the block's 8-bit sum equals `checksum_base`; returns 0.
int compensate_checksum();

// The name of a value of `settings_values` as its member is written, for
// example "summary_screen", "pci_irq_line[2]" or "mem_window[2].page";
// nullptr when `value` is none of them.
const char* settings_value_name(const uint16_t* value);

// Where a value of `settings_values` lives in the block.
struct value_place {
    int offset;    // of its byte, or of the low byte of its little-endian word
    bool word;     // a word (bytes offset and offset + 1), else a byte
    int first_bit; // in that byte or word
    int width;     // bits
    bool coded;    // stored as a code of a table, not as the value itself
};
// false when `value` is none of them.
bool settings_value_place(const uint16_t* value, value_place& place);
