// Module data decoder. The method, as a decoder reads it:
//
// The stream is a sequence of blocks. Each block opens with its item count
// (16 bits) and three tables (decoder_tables.cpp); then come its items: a
// literal/length symbol each, 0-255 a byte, 256-509 a match of symbol - 253
// bytes, followed by a distance class c (the significant bits of distance - 1)
// and, for c > 1, the low c - 1 bits of distance - 1. A match copies from
// that far back in what was decoded so far, over an 8192-byte window.
//
// Exactness is checked as it goes: each table when it is read, the expanded
// size against every item, and after the block that completes the data, the
// padding bits, the stream's end at the stored size and the closing byte.
#include "modules/decoder.h"

#include "modules/decoder_internal.h"

#include <algorithm>

using namespace decoder;

namespace {

constexpr uint8_t window_fill = 0x20; // what a match before the first byte copies

uint32_t size_field(const uint8_t* data) {
    return data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
}

// Copies a match of `length` bytes from `distance` back.
void copy_match(std::vector<uint8_t>& out, unsigned length, unsigned distance) {
    for (unsigned i = 0; i < length; i++) {
        const size_t at = out.size();
        out.push_back(at >= distance ? out[at - distance] : window_fill);
    }
}

// One block's items onto `out`, none past `expanded_size`.
void decode_block(bit_reader& in, std::vector<uint8_t>& out, uint32_t expanded_size) {
    unsigned items = in.bits(16);
    block_tables tables;
    read_block_tables(in, tables);
    for (; items > 0; items--) {
        if (out.size() >= expanded_size) throw fault_found{data_fault::past_expanded_size, ""};
        const int symbol = tables.literals.decode(in);
        if (symbol < 256) {
            out.push_back(static_cast<uint8_t>(symbol));
            continue;
        }
        const unsigned length = static_cast<unsigned>(symbol) - 253;
        const int c = tables.distances.decode(in);
        const unsigned coded = c <= 1 ? c : (1u << (c - 1)) | in.bits(c - 1);
        if (out.size() + length > expanded_size)
            throw fault_found{data_fault::past_expanded_size, ""};
        copy_match(out, length, coded + 1);
    }
}

// After the last block: zero bits to the byte's end, then no more stream.
void check_end(bit_reader& in, size_t stream_size) {
    const int padding = static_cast<int>((8 - in.bits_read() % 8) % 8);
    if (in.bits(padding) != 0) throw fault_found{data_fault::padding_not_zero, ""};
    if (in.bits_read() / 8 != stream_size) throw fault_found{data_fault::bytes_after_stream, ""};
}

} // namespace

data_check decode_module_data(const uint8_t* data, size_t size, std::vector<uint8_t>& expanded) {
    expanded.clear();
    data_check check;
    if (size == 0) return check;
    if (size < 5) return {data_fault::too_short, 0, 0, ""};
    const uint32_t expanded_size = size_field(data);
    // Reserved up to what the stream could plausibly hold, not what the size field claims.
    expanded.reserve(std::min<size_t>(expanded_size, size * 64));
    bit_reader in(data + 4, size - 5);
    try {
        do { // at least one block: an empty input's stream is one block of no items
            check.block++;
            decode_block(in, expanded, expanded_size);
        } while (expanded.size() < expanded_size);
        check.block = 0;
        check_end(in, size - 5);
    } catch (const fault_found& f) {
        check.fault = f.fault;
        check.table = f.table;
        check.offset = static_cast<uint32_t>(4 + std::min(in.bits_read() / 8, size - 5));
        return check;
    }
    if (data[size - 1] != 0) return {data_fault::closing_byte_nonzero, uint32_t(size - 1), 0, ""};
    return check;
}

std::string describe(const data_check& check) {
    std::string where = "byte " + std::to_string(check.offset);
    if (check.block) where += ", block " + std::to_string(check.block);
    const std::string table = check.table;
    switch (check.fault) {
    case data_fault::none:
        return "exact";
    case data_fault::too_short:
        return where + ": fewer than 5 bytes of module data (size field, stream, closing byte)";
    case data_fault::table_too_large:
        return where + ": the " + table + " table is larger than its alphabet";
    case data_fault::symbol_out_of_range:
        return where + ": the " + table + " table's one symbol is outside its alphabet";
    case data_fault::length_too_long:
        return where + ": a " + table + " code length is above 16";
    case data_fault::zeros_past_table:
        return where + ": a run of zero " + table + " lengths goes past the table's end";
    case data_fault::not_whole_code:
        return where + ": the " + table + " code lengths are not a whole prefix code";
    case data_fault::stream_cut:
        return where + ": the stream ends before the expanded size is reached";
    case data_fault::past_expanded_size:
        return where + ": the data goes on past the expanded size";
    case data_fault::padding_not_zero:
        return where + ": the bits after the last code are not zero";
    case data_fault::bytes_after_stream:
        return where + ": the stream goes on after the expanded size is reached";
    case data_fault::closing_byte_nonzero:
        return where + ": the closing byte is not zero";
    }
    return where;
}
