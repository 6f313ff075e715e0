// Items and blocks.
//
// Items wait in the item buffer in groups of eight behind a flag byte (bit 7
// for the first item of the group; a set bit marks a match). A literal is its
// byte; a match is length - 3 followed by the coded distance (distance - 1),
// high byte first. When a new group would start with kItemBufferMargin bytes
// or fewer free, the buffered items go out as one block:
//
//   16 bits   item count
//   the code-length code (5-bit size), used to send
//   the literal/length code lengths (9-bit size), then
//   the distance-class code (4-bit size), then
//   the items: literal/length code; for a match the class code of the coded
//   distance d and, for class c > 1, the low c - 1 bits of d.
//
// A table size of 0 says the code has one symbol, coded with no bits.
#include <bit>
#include <cassert>
#include <cstdlib>

#include "modules/compressor.h"
#include "modules/compressor_internal.h"

namespace compressor {

namespace {

uint8_t* item_buffer;
int item_buffer_size;
int fill;            // bytes of the item buffer in use
int flag_place;      // the flag byte of the current group
unsigned group_mask; // the current item's bit in that flag byte; 0 starts a group

// Counts of each alphabet, followed by room for the merged nodes of its tree.
uint16_t literal_counts[2 * kLiteralLengthSymbols - 1];
uint16_t distance_counts[2 * kDistanceClasses - 1];
uint16_t length_code_counts[2 * kCodeLengthSymbols - 1];

uint8_t literal_lengths[kLiteralLengthSymbols];
uint16_t literal_codes[kLiteralLengthSymbols];
// Holds the code-length code first, then the distance-class code of a block.
uint8_t table_lengths[kCodeLengthSymbols];
uint16_t table_codes[kCodeLengthSymbols];

// Zero runs of literal/length code lengths are sent with three symbols of the
// code-length code.
constexpr int kOneZero = 0;    // one zero length
constexpr int kShortRun = 1;   // 3 .. 18 zeros, count - 3 in 4 bits
constexpr int kLongRun = 2;    // 20 or more zeros, count - 20 in 9 bits
constexpr int kLengthBias = 2; // length k is code-length symbol k + 2

// Number of significant bits of a coded distance: its class.
int distance_class(unsigned d) {
    return static_cast<int>(std::bit_width(d));
}

// Number of literal/length code lengths to send: trailing zeros dropped.
int literal_table_size() {
    int n = kLiteralLengthSymbols;
    while (n > 0 && literal_lengths[n - 1] == 0)
        n--;
    return n;
}

int zero_run(int i, int n) {
    int start = i;
    while (i < n && literal_lengths[i] == 0)
        i++;
    return i - start;
}

void CountLengthCodes() {
    for (int i = 0; i < kCodeLengthSymbols; i++)
        length_code_counts[i] = 0;
    int n = literal_table_size();
    for (int i = 0; i < n;) {
        int k = literal_lengths[i];
        if (k != 0) {
            length_code_counts[k + kLengthBias]++;
            i++;
            continue;
        }
        int run = zero_run(i, n);
        i += run;
        if (run <= 2) {
            length_code_counts[kOneZero] += static_cast<uint16_t>(run);
        } else if (run <= 18) {
            length_code_counts[kShortRun]++;
        } else if (run == 19) {
            length_code_counts[kOneZero]++;
            length_code_counts[kShortRun]++;
        } else {
            length_code_counts[kLongRun]++;
        }
    }
}

void put_table_code(int symbol) {
    PutBits(table_lengths[symbol], table_codes[symbol]);
}

void WriteLiteralLengths() {
    int n = literal_table_size();
    PutBits(9, n);
    for (int i = 0; i < n;) {
        int k = literal_lengths[i];
        if (k != 0) {
            put_table_code(k + kLengthBias);
            i++;
            continue;
        }
        int run = zero_run(i, n);
        i += run;
        if (run <= 2) {
            for (int r = 0; r < run; r++)
                put_table_code(kOneZero);
        } else if (run <= 18) {
            put_table_code(kShortRun);
            PutBits(4, run - 3);
        } else if (run == 19) {
            put_table_code(kOneZero);
            put_table_code(kShortRun);
            PutBits(4, 15);
        } else {
            put_table_code(kLongRun);
            PutBits(9, run - 20);
        }
    }
}

// Sends the first n lengths of the shared table in `bits`-bit size form. After
// entry number `special` (-1: never) a 2-bit count says how many zero lengths
// at entries 3 to 5 follow and are not sent.
void WriteCodeLengths(int n, int bits, int special) {
    while (n > 0 && table_lengths[n - 1] == 0)
        n--;
    PutBits(bits, n);
    for (int i = 0; i < n;) {
        int k = table_lengths[i++];
        if (k <= 6)
            PutBits(3, k);
        else
            PutBits(k - 3, (1u << (k - 3)) - 2); // k - 7 more ones than 111, then 0
        if (i == special) {
            while (i < 6 && table_lengths[i] == 0)
                i++;
            PutBits(2, (i - 3) & 3);
        }
    }
}

void write_literal_table() {
    CountLengthCodes();
    int root = BuildCode(kCodeLengthSymbols, length_code_counts, table_lengths, table_codes);
    if (root >= kCodeLengthSymbols) {
        WriteCodeLengths(kCodeLengthSymbols, 5, 3);
    } else {
        PutBits(5, 0);
        PutBits(5, root);
    }
    WriteLiteralLengths();
}

void write_distance_table() {
    int root = BuildCode(kDistanceClasses, distance_counts, table_lengths, table_codes);
    if (root >= kDistanceClasses) {
        WriteCodeLengths(kDistanceClasses, 4, -1);
    } else {
        PutBits(4, 0);
        PutBits(4, root);
    }
}

void write_items(int count) {
    const uint8_t* p = item_buffer;
    unsigned flags = 0;
    for (int i = 0; i < count; i++) {
        if (i % 8 == 0)
            flags = *p++;
        else
            flags <<= 1;
        if (flags & 0x80) {
            int symbol = *p++ + 256;
            PutBits(literal_lengths[symbol], literal_codes[symbol]);
            unsigned d = static_cast<unsigned>(p[0] << 8 | p[1]);
            p += 2;
            int c = distance_class(d);
            put_table_code(c);
            if (c > 1) PutBits(c - 1, d);
        } else {
            int symbol = *p++;
            PutBits(literal_lengths[symbol], literal_codes[symbol]);
        }
    }
    assert(p == item_buffer + fill);
}

void clear_counts() {
    for (int i = 0; i < kLiteralLengthSymbols; i++)
        literal_counts[i] = 0;
    for (int i = 0; i < kDistanceClasses; i++)
        distance_counts[i] = 0;
}

} // namespace

// Takes the largest item buffer the heap gives, 16384 bytes down to 4096 in
// steps of a tenth; smaller buffers only move the block ends.
bool AllocateItemBuffer() {
    if (item_buffer) return true;
    for (int size = kItemBufferSize; size >= kItemBufferMinimum; size = size / 10 * 9) {
        item_buffer = static_cast<uint8_t*>(malloc(size));
        if (item_buffer) {
            item_buffer_size = size;
            return true;
        }
    }
    return false;
}

void ResetBlockWriter() {
    clear_counts();
    group_mask = 0;
    fill = 0;
}

// IN: symbol < 256 is a literal byte; else a match of length symbol - 253
// with coded distance `distance` (0 .. 8191).
void BufferItem(int symbol, unsigned distance) {
    assert(symbol >= 0 && symbol < kLiteralLengthSymbols && distance < kWindowSize);
    group_mask >>= 1;
    if (group_mask == 0) {
        group_mask = 0x80;
        if (fill >= item_buffer_size - kItemBufferMargin) {
            FlushBlock();
            fill = 0;
        }
        flag_place = fill;
        item_buffer[fill++] = 0;
    }
    item_buffer[fill++] = static_cast<uint8_t>(symbol);
    literal_counts[symbol]++;
    if (symbol >= 256) {
        item_buffer[flag_place] |= static_cast<uint8_t>(group_mask);
        item_buffer[fill++] = static_cast<uint8_t>(distance >> 8);
        item_buffer[fill++] = static_cast<uint8_t>(distance);
        distance_counts[distance_class(distance)]++;
    }
}

// Sends the buffered items as one block and clears the counts.
void FlushBlock() {
    int root = BuildCode(kLiteralLengthSymbols, literal_counts, literal_lengths, literal_codes);
    int count = literal_counts[root];
    PutBits(16, count);
    if (root >= kLiteralLengthSymbols) {
        write_literal_table();
    } else {
        PutBits(5, 0);
        PutBits(5, 0);
        PutBits(9, 0);
        PutBits(9, root);
    }
    write_distance_table();
    write_items(count);
    clear_counts();
}

} // namespace compressor
