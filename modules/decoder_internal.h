// The decoder's parts: the bit reader over the stream, canonical code tables
// and the reading of a block's three tables. Only the decoder's own files
// include this header.
#pragma once

#include "modules/decoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace decoder {

constexpr int literal_symbols = 510;    // 256 literals + match lengths 3..256
constexpr int distance_symbols = 14;    // significant bits of distance - 1: 0..13
constexpr int code_length_symbols = 19; // the alphabet that sends literal/length lengths
constexpr int longest_code = 16;

// A fault found while decoding; thrown inside the decoder, caught by
// decode_module_data, which adds where it was.
struct fault_found {
    data_fault fault;
    const char* table;
};

// Bits of the stream, most significant bit of each byte first.
class bit_reader {
  public:
    bit_reader(const uint8_t* stream, size_t size) : stream_(stream), bits_(size * 8) {}
    // The next n bits (n <= 16) as a number; a fault when fewer are left.
    unsigned bits(int n) {
        if (bits_ - at_ < static_cast<size_t>(n)) throw fault_found{data_fault::stream_cut, ""};
        unsigned value = 0;
        for (int i = 0; i < n; i++, at_++)
            value = value << 1 | (stream_[at_ >> 3] >> (7 - (at_ & 7)) & 1);
        return value;
    }
    size_t bits_read() const { return at_; }

  private:
    const uint8_t* stream_;
    size_t bits_;
    size_t at_ = 0;
};

// A canonical prefix code, or the one symbol of a code of no bits.
class code_table {
  public:
    // The code of `lengths` (0: the symbol has no code); a not_whole_code
    // fault of `table` unless the lengths fill the code space exactly.
    void set_lengths(const uint8_t* lengths, int n, const char* table);
    void set_single(int symbol) { single_ = symbol; }
    int decode(bit_reader& in) const;

  private:
    int single_ = -1;
    uint16_t count_[longest_code + 1] = {}; // codes of each length
    std::vector<uint16_t> sorted_;          // symbols by code length, then by value
};

// A block's three tables, read in stream order.
struct block_tables {
    code_table literals, distances;
};
void read_block_tables(bit_reader& in, block_tables& tables);

} // namespace decoder
