// The module data decoder: module data (compressor.h) back to the bytes it
// was made from, with the answer to whether the data is exact.
//
// Exact module data is what a sound -lh5- encoder writes and nothing else:
// every code-length table of every block a whole prefix code (no bit pattern
// left without a symbol, none claimed twice), every table within its
// alphabet, the expanded size reached exactly at the end of a block, the
// stream ending there (zero bits to its last byte) at the stored size, and
// the closing zero byte. Decoders that read on past any of these turn a
// damaged module into garbage without a word; this one stops at the first and
// says what and where.
//
// Module data of no bytes (the builder's module of an empty input) is exact
// and expands to nothing. A match may reach back before the first byte: the
// window starts as blanks (0x20), as -lh5- decoders start it.
//
// May call: the C++ standard library only (no screen, no host).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class data_fault {
    none,
    too_short,            // fewer than the 5 bytes of size field and closing byte
    table_too_large,      // a table's size is above its alphabet
    symbol_out_of_range,  // a one-symbol table names no symbol of its alphabet
    length_too_long,      // a code length above 16
    zeros_past_table,     // a run of zero lengths goes past the table's size
    not_whole_code,       // a table's lengths are not a whole prefix code
    stream_cut,           // the stream ends before the expanded size is reached
    past_expanded_size,   // a block's items go on past the expanded size
    padding_not_zero,     // bits after the last code and before the byte's end are set
    bytes_after_stream,   // stream bytes follow the block that completes the data
    closing_byte_nonzero, // the byte after the stream is not 0x00
};

struct data_check {
    data_fault fault = data_fault::none;
    uint32_t offset = 0;    // byte of the module data at which the fault was found
    int block = 0;          // its block, counted from 1; 0 when after the blocks
    const char* table = ""; // for a table's fault: "code-length", "literal/length", "distance"
    bool exact() const { return fault == data_fault::none; }
};

// Decodes `size` bytes of module data into `expanded` (what was decoded up to
// a fault, or all of it).
data_check decode_module_data(const uint8_t* data, size_t size, std::vector<uint8_t>& expanded);

// The fault as a phrase: "byte 130, block 1: the distance code lengths are not
// a whole prefix code"; "exact" for none.
std::string describe(const data_check& check);
