// The three tables at the head of each block: the code-length code, the
// literal/length code sent with it, and the distance code. Each is either a
// table size and lengths, or a size of 0 and the one symbol of a code of no
// bits. Lengths are turned into canonical codes (shorter codes first, equal
// lengths in symbol order), as the compressor builds them.
#include "modules/decoder_internal.h"

#include <algorithm>
#include <iterator>

namespace decoder {

namespace {

[[noreturn]] void fault(data_fault what, const char* table) {
    throw fault_found{what, table};
}

// The one symbol of a size-0 table, in as many bits as the size field.
void read_single(bit_reader& in, code_table& code, int bits, int alphabet, const char* table) {
    const int symbol = static_cast<int>(in.bits(bits));
    if (symbol >= alphabet) fault(data_fault::symbol_out_of_range, table);
    code.set_single(symbol);
}

// Lengths of the code-length and distance tables: 3 bits each, 7 and up as
// 111 and one more 1 bit per step; after the third entry of the code-length
// table a 2-bit count of zero lengths (`zeros_after`, 0 for none).
void read_short_lengths(bit_reader& in, code_table& code, int size_bits, int alphabet,
                        int zeros_after, const char* table) {
    const int n = static_cast<int>(in.bits(size_bits));
    if (n == 0) return read_single(in, code, size_bits, alphabet, table);
    if (n > alphabet) fault(data_fault::table_too_large, table);
    uint8_t lengths[code_length_symbols] = {};
    for (int i = 0; i < n;) {
        unsigned k = in.bits(3);
        if (k == 7)
            while (in.bits(1))
                if (++k > longest_code) fault(data_fault::length_too_long, table);
        lengths[i++] = static_cast<uint8_t>(k);
        if (i == zeros_after) {
            i += static_cast<int>(in.bits(2));
            if (i > n) fault(data_fault::zeros_past_table, table);
        }
    }
    code.set_lengths(lengths, n, table);
}

// Literal/length lengths, each a symbol of the code-length code: 0 one zero
// length, 1 and 4 bits r: r + 3 zeros, 2 and 9 bits r: r + 20 zeros, k >= 3
// the length k - 2.
void read_literal_lengths(bit_reader& in, const code_table& length_code, code_table& code) {
    static const char* const table = "literal/length";
    const int n = static_cast<int>(in.bits(9));
    if (n == 0) return read_single(in, code, 9, literal_symbols, table);
    if (n > literal_symbols) fault(data_fault::table_too_large, table);
    uint8_t lengths[literal_symbols] = {};
    for (int i = 0; i < n;) {
        const int c = length_code.decode(in);
        if (c > 2) {
            if (c - 2 > longest_code) fault(data_fault::length_too_long, table);
            lengths[i++] = static_cast<uint8_t>(c - 2);
            continue;
        }
        i += c == 0   ? 1
             : c == 1 ? static_cast<int>(in.bits(4)) + 3
                      : static_cast<int>(in.bits(9)) + 20;
        if (i > n) fault(data_fault::zeros_past_table, table);
    }
    code.set_lengths(lengths, n, table);
}

} // namespace

void code_table::set_lengths(const uint8_t* lengths, int n, const char* table) {
    single_ = -1;
    std::fill(std::begin(count_), std::end(count_), 0);
    uint32_t space = 0; // code space taken, in units of a 16-bit code
    for (int s = 0; s < n; s++)
        if (lengths[s]) {
            count_[lengths[s]]++;
            space += 1u << (longest_code - lengths[s]);
        }
    if (space != 1u << longest_code) fault(data_fault::not_whole_code, table);
    sorted_.clear();
    for (int length = 1; length <= longest_code; length++)
        for (int s = 0; s < n; s++)
            if (lengths[s] == length) sorted_.push_back(static_cast<uint16_t>(s));
}

// Canonical decoding: the codes of one length are consecutive numbers, and
// the first code of length L + 1 follows the last of length L, shifted.
int code_table::decode(bit_reader& in) const {
    if (single_ >= 0) return single_;
    unsigned code = 0, first = 0, index = 0;
    for (int length = 1; length <= longest_code; length++) {
        code |= in.bits(1);
        if (code - first < count_[length]) return sorted_[index + code - first];
        index += count_[length];
        first = (first + count_[length]) << 1;
        code <<= 1;
    }
    return sorted_.back(); // not reached: a whole code has a symbol for every 16 bits
}

void read_block_tables(bit_reader& in, block_tables& tables) {
    code_table length_code;
    read_short_lengths(in, length_code, 5, code_length_symbols, 3, "code-length");
    read_literal_lengths(in, length_code, tables.literals);
    read_short_lengths(in, tables.distances, 4, distance_symbols, 0, "distance");
}

} // namespace decoder
