// The compressor's parts and the state they share. Only the compressor's own
// files include this header; the module builder sees compressor.h alone.
//
// Node numbers of the match finder (16 bits each, 0 means "none"):
//   1 .. 8191        internal nodes, taken from a free list
//   8192 + b         the root of all strings that begin with byte b
//   8192 .. 16383    leaves: the window position at which a string was inserted
// Roots only ever appear as parents and leaves only as children, so the two
// ranges may overlap.
#pragma once

#include "modules/state.h"

#include <cassert>
#include <cstdint>
#include <cstdio>

namespace compressor {

constexpr int kWindowSize = 8192;                      // greatest distance back to a match source
constexpr int kMaxMatch = 256;                         // longest match, bytes
constexpr int kThreshold = 3;                          // shortest match coded as a match
constexpr int kTextSize = 2 * kWindowSize + kMaxMatch; // 16640: window plus look-ahead
constexpr int kFirstRead = kWindowSize + kMaxMatch;    // 8448 bytes read at 8192 first

constexpr int kLiteralLengthSymbols = 510; // 256 literals + lengths 3..256
constexpr int kDistanceClasses = 14;       // significant bits of distance - 1: 0..13
constexpr int kCodeLengthSymbols = 19;     // alphabet that sends literal/length lengths
constexpr int kMaxCodeLength = 16;

constexpr int kRootBase = kWindowSize;           // root of byte b is kRootBase + b
constexpr int kChildSlots = 2 * kWindowSize;     // 16384: internal nodes and leaves
constexpr int kChainHeadBits = 16;               // chains of children, hashed by (node, byte)
constexpr int kChainHeads = 1 << kChainHeadBits; // four per child: most chains hold one
constexpr uint16_t kPercolateFlag = 0x8000;

constexpr int kItemBufferSize = 16384;   // tried first
constexpr int kItemBufferMinimum = 4096; // below this the compressor gives up
constexpr int kItemBufferMargin = 24;    // a group starts below it: flag byte + 8 matches fit

// Window and match finder (compressor_match_finder.cpp)
// The window's text, pos, matchpos and matchlen: modules::state.compressor.
// Both allocate what they have not yet; false when the heap has not enough.
bool AllocateMatchFinder();
void ResetMatchFinder();
void InsertPosition();
void DeletePosition();
void ReplaceOldestString(); // DeletePosition, then InsertPosition
// n times: pos += 1, then ReplaceOldestString. IN: pos + n < 16384.
void ReplaceOldestStrings(int n);

// Huffman code builder (compressor_huffman.cpp)
int BuildCode(int n, uint16_t* counts, uint8_t* lengths, uint16_t* codes);

// Items and blocks (compressor_block_writer.cpp)
bool AllocateItemBuffer();
void ResetBlockWriter();
void BufferItem(int symbol, unsigned distance);
void FlushBlock();

// Bit writer (compressor_bit_writer.cpp). Bits gather in a 64-bit
// accumulator and leave it as whole bytes once kEmitBits or more are pending;
// PutBits is inline because the block writer calls it for every item.
constexpr int kEmitBits = 48; // room for one more call of 16 bits in 64
// Its pending_bits and pending_count: modules::state.compressor.
void ResetBitWriter(FILE* stream);
void EmitBytes();
void FlushBitWriter();

// Writes the low n bits of x (n <= 16). Bits above pending_count in the
// accumulator are stale and shift out unread.
inline void PutBits(int n, unsigned x) {
    assert(n >= 0 && n <= 16);
    modules::compressor_state& shared = modules::state.compressor;
    shared.pending_bits = shared.pending_bits << n | (x & ((1u << n) - 1));
    shared.pending_count += n;
    if (shared.pending_count >= kEmitBits) EmitBytes();
}

} // namespace compressor
