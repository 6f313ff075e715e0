// Huffman code builder.
//
// The symbols with nonzero counts go into a min-heap ordered by count; the two
// smallest are merged into a new node until one node is left. Symbols are
// recorded in the order they leave the heap ("leaf order"). Depths deeper
// than kMaxCodeLength are first counted as kMaxCodeLength; the Kraft sum then
// exceeds one, and each step moves one code from the longest level to split a
// shorter one until the lengths fit. The lengths are handed out by level,
// longest first, along the leaf order, so the rarest symbols get the longest
// codes. Codes are canonical: by length, then by symbol.
#include <cassert>

#include "modules/compressor_internal.h"

namespace compressor {

namespace {

constexpr int kMaxNodes = 2 * kLiteralLengthSymbols - 1; // 1019: symbols and merged nodes

int heap[kLiteralLengthSymbols + 1]; // places 1 .. heap_size
int heap_size;
uint16_t left[kMaxNodes], right[kMaxNodes];
int leaf_order[kLiteralLengthSymbols];
int leaf_count;
int depth_count[kMaxCodeLength + 1]; // number of symbols of each code length
const uint16_t* weight;              // the counts of the tree being built

// Counts compare as unsigned 16-bit values; the first child wins a tie.
void SiftDown(int i) {
    int x = heap[i];
    while (2 * i <= heap_size) {
        int j = 2 * i;
        if (j < heap_size && weight[heap[j]] > weight[heap[j + 1]]) j++;
        if (weight[x] <= weight[heap[j]]) break;
        heap[i] = heap[j];
        i = j;
    }
    heap[i] = x;
}

void count_depths(int node, int n, int depth) {
    if (node < n) {
        depth_count[depth < kMaxCodeLength ? depth : kMaxCodeLength]++;
        return;
    }
    count_depths(left[node], n, depth + 1);
    count_depths(right[node], n, depth + 1);
}

void limit_lengths() {
    unsigned kraft = 0; // sum of 2^(16 - length), modulo 2^16: 0 when the code is complete
    for (int i = 1; i <= kMaxCodeLength; i++)
        kraft += static_cast<unsigned>(depth_count[i]) << (kMaxCodeLength - i);
    for (kraft &= 0xFFFF; kraft != 0; kraft--) {
        depth_count[kMaxCodeLength]--;
        for (int i = kMaxCodeLength - 1; i >= 1; i--) {
            if (depth_count[i] != 0) {
                depth_count[i]--;
                depth_count[i + 1] += 2;
                break;
            }
        }
    }
}

void assign_lengths(int root, int n, uint8_t* lengths) {
    for (int& c : depth_count)
        c = 0;
    count_depths(root, n, 0);
    limit_lengths();
    int k = 0;
    for (int len = kMaxCodeLength; len >= 1; len--)
        for (int c = depth_count[len]; c > 0; c--)
            lengths[leaf_order[k++]] = static_cast<uint8_t>(len);
    assert(k == leaf_count);
}

void assign_codes(int n, const uint8_t* lengths, uint16_t* codes) {
    uint16_t start[kMaxCodeLength + 2];
    start[1] = 0;
    for (int i = 1; i <= kMaxCodeLength; i++)
        start[i + 1] = static_cast<uint16_t>((start[i] + depth_count[i]) << 1);
    for (int s = 0; s < n; s++)
        if (lengths[s] != 0) codes[s] = start[lengths[s]]++;
}

} // namespace

// IN: counts[0 .. n-1] are the symbol counts; counts has room for n - 1 more
// entries, which receive the counts of the merged nodes.
// OUT: lengths[0 .. n-1] and codes of a canonical prefix code, no length above
// kMaxCodeLength. Returns the root: a node >= n, or, when fewer than two
// symbols occur, the one symbol (0 when none), whose length stays 0.
int BuildCode(int n, uint16_t* counts, uint8_t* lengths, uint16_t* codes) {
    assert(n <= kLiteralLengthSymbols);
    weight = counts;
    heap_size = 0;
    for (int i = 0; i < n; i++) {
        lengths[i] = 0;
        if (counts[i] != 0) heap[++heap_size] = i;
    }
    if (heap_size < 2) {
        int only = heap_size == 1 ? heap[1] : 0;
        codes[only] = 0;
        return only;
    }
    for (int i = heap_size / 2; i >= 1; i--)
        SiftDown(i);
    leaf_count = 0;
    int node = n;
    do {
        int i = heap[1];
        if (i < n) leaf_order[leaf_count++] = i;
        heap[1] = heap[heap_size--];
        SiftDown(1);
        int j = heap[1];
        if (j < n) leaf_order[leaf_count++] = j;
        counts[node] = static_cast<uint16_t>(counts[i] + counts[j]);
        heap[1] = node;
        SiftDown(1);
        left[node] = static_cast<uint16_t>(i);
        right[node] = static_cast<uint16_t>(j);
        node++;
    } while (heap_size > 1);
    int root = node - 1;
    assign_lengths(root, n, lengths);
    assign_codes(n, lengths, codes);
    return root;
}

} // namespace compressor
