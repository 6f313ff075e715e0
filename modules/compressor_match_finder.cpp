// Match finder: a Patricia trie over the strings that start at the window
// positions, each cut to kMaxMatch bytes.
//
// An internal node holds its level (the length of the prefix all strings below
// it share) and a recent position of a string below it, which a search that
// ends at the node reports as the match source. The trie thus gives the
// longest match at each position without scanning the window.
//
// Insertion usually starts from scratch at the root of the first byte. When
// the previous position matched at least 4 bytes, the string at pos shares
// matchlen - 1 bytes with the one after the previous match source, so the
// search climbs up from that string's leaf instead. The nodes it skips then
// still hold old positions; they are marked with the percolate flag and
// brought up to date by the next insertion that passes (InsertPosition) or by
// the deletion that finds them (DeletePosition).
//
// Children hang in chains: the child of q under byte c is the first node of
// chain q + 16 * c whose parent is q. Stored positions are never adjusted when
// the window slides; a stored position p >= pos stands for p - 8192.
#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "modules/compressor.h"
#include "modules/compressor_internal.h"

namespace compressor {

uint8_t* text;
int pos;
int matchpos;
int16_t matchlen;

namespace {

uint8_t* level;       // [kNodeSlots]
uint8_t* child_count; // [kNodeSlots], 8-bit on purpose: roots wrap, nobody reads theirs
uint16_t* position;   // [kNodeSlots], 15 bits of position plus kPercolateFlag
uint16_t* parent;     // [kChildSlots]
uint16_t* previous;   // [kChildSlots], back links of the chains
uint16_t* next;       // [kChildSlots + kChainHeads]: free list, chains, forward links
int free_node;        // head of the free list of internal nodes

bool is_leaf(int node) {
    return node >= kRootBase;
} // for children
bool is_internal(int node) {
    return node < kRootBase;
} // for parents, node != 0

int chain_head(int q, int c) {
    return kChildSlots + q + 16 * c;
}

// A stored position as a text index: older than pos by 1 .. 8192.
int unwrap(int p) {
    return p >= pos ? p - kWindowSize : p;
}

int child(int q, int c) {
    int r = next[chain_head(q, c)];
    while (r != 0 && parent[r] != q)
        r = next[r];
    return r;
}

// r becomes the child of q under byte c, at the head of its chain.
void AddChild(int q, int c, int r) {
    int h = chain_head(q, c);
    int t = next[h];
    next[h] = r;
    previous[r] = static_cast<uint16_t>(h);
    next[r] = static_cast<uint16_t>(t);
    if (t != 0) previous[t] = static_cast<uint16_t>(r);
    parent[r] = static_cast<uint16_t>(q);
    child_count[q]++;
}

// Node fresh takes old's place in its chain and under its parent.
void replace_child(int old, int fresh) {
    int before = previous[old];
    int after = next[old];
    next[before] = static_cast<uint16_t>(fresh);
    previous[fresh] = static_cast<uint16_t>(before);
    next[fresh] = static_cast<uint16_t>(after);
    if (after != 0) previous[after] = static_cast<uint16_t>(fresh);
    parent[fresh] = parent[old];
}

void unlink_child(int r) {
    int before = previous[r];
    int after = next[r];
    next[before] = static_cast<uint16_t>(after);
    if (after != 0) previous[after] = static_cast<uint16_t>(before);
}

// IN: the first matchlen bytes of the strings at pos and at matchpos agree,
// the next byte differs, and old is the node the search stood at. OUT: a new
// internal node at level matchlen holds old and the new leaf pos.
void SplitNode(int old) {
    int n = free_node;
    assert(n != 0 && is_internal(n));
    free_node = next[n];
    child_count[n] = 0;
    replace_child(old, n);
    level[n] = static_cast<uint8_t>(matchlen);
    position[n] = static_cast<uint16_t>(pos);
    AddChild(n, text[matchpos + matchlen], old);
    AddChild(n, text[pos + matchlen], pos);
}

// Climbs from the leaf after the previous match source to the deepest node
// whose level is below matchlen; returns that node's child on the path and
// sets q to the node. Positions skipped on the way are marked for percolation.
int shortcut_start(int& q) {
    matchlen--;
    int r = (matchpos + 1) | kRootBase;
    while (parent[r] == 0)
        r = next[r]; // displaced by a newer identical string
    q = parent[r];
    while (level[q] >= matchlen) {
        r = q;
        q = parent[q];
    }
    int t = q;
    while (position[t] & kPercolateFlag) {
        position[t] = static_cast<uint16_t>(pos);
        t = parent[t];
    }
    if (is_internal(t)) position[t] = static_cast<uint16_t>(pos | kPercolateFlag);
    return r;
}

} // namespace

void AllocateMatchFinder() {
    text = static_cast<uint8_t*>(malloc(kTextSize));
    level = static_cast<uint8_t*>(malloc(kNodeSlots));
    child_count = static_cast<uint8_t*>(malloc(kNodeSlots));
    position = static_cast<uint16_t*>(malloc(kNodeSlots * sizeof(uint16_t)));
    parent = static_cast<uint16_t*>(malloc(kChildSlots * sizeof(uint16_t)));
    previous = static_cast<uint16_t*>(malloc(kChildSlots * sizeof(uint16_t)));
    next = static_cast<uint16_t*>(malloc((kChildSlots + kChainHeads) * sizeof(uint16_t)));
    if (!text || !level || !child_count || !position || !parent || !previous || !next)
        CompressorAbort("Out of memory.");
}

void ResetMatchFinder() {
    // Cleared on every build so that bytes past the data, which take part in
    // the comparisons of the last positions, do not depend on earlier builds.
    std::fill(text, text + kTextSize, 0);
    for (int b = 0; b < 256; b++) {
        level[kRootBase + b] = 1;
        position[kRootBase + b] = 0;
        child_count[kRootBase + b] = 0;
    }
    for (int n = 1; n < kRootBase - 1; n++)
        next[n] = static_cast<uint16_t>(n + 1);
    next[kRootBase - 1] = 0;
    free_node = 1;
    std::fill(parent + kRootBase, parent + kChildSlots, 0);
    std::fill(next + kChildSlots, next + kChildSlots + kChainHeads, 0);
}

// Inserts the string at pos; leaves the longest earlier match in matchlen and
// matchpos (matchpos is a text index, older than pos).
void InsertPosition() {
    int q, r;
    if (matchlen >= 4) {
        r = shortcut_start(q);
    } else {
        q = kRootBase + text[pos];
        r = child(q, text[pos + 1]);
        if (r == 0) {
            AddChild(q, text[pos + 1], pos);
            matchlen = 1;
            return;
        }
        matchlen = 2;
    }
    for (;;) {
        int limit;
        if (is_leaf(r)) {
            limit = kMaxMatch;
            matchpos = r;
        } else {
            limit = level[r];
            matchpos = position[r] & ~kPercolateFlag;
        }
        if (matchpos >= pos) matchpos -= kWindowSize;
        const uint8_t* t1 = text + pos;
        const uint8_t* t2 = text + matchpos;
        while (matchlen < limit) {
            if (t1[matchlen] != t2[matchlen]) {
                SplitNode(r);
                return;
            }
            matchlen++;
        }
        if (matchlen >= kMaxMatch) break;
        position[r] = static_cast<uint16_t>(pos);
        q = r;
        r = child(q, text[pos + matchlen]);
        if (r == 0) {
            AddChild(q, text[pos + matchlen], pos);
            return;
        }
        matchlen++;
    }
    // Leaf r holds the same kMaxMatch bytes: the new leaf displaces it.
    replace_child(r, pos);
    parent[r] = 0;
    next[r] = static_cast<uint16_t>(pos);
}

// Removes leaf pos, the string kWindowSize bytes back. A node left with one
// child is spliced out; the positions on its path are brought up to date.
void DeletePosition() {
    if (parent[pos] == 0) return;
    unlink_child(pos);
    int r = parent[pos];
    parent[pos] = 0;
    if (!is_internal(r) || --child_count[r] > 1) return;
    int t = unwrap(position[r] & ~kPercolateFlag);
    int newest = t;
    int q = parent[r];
    int u;
    while ((u = position[q]) & kPercolateFlag) {
        u = unwrap(u & ~kPercolateFlag);
        if (u > newest) newest = u;
        position[q] = static_cast<uint16_t>(newest | kWindowSize);
        q = parent[q];
    }
    if (is_internal(q)) {
        u = unwrap(u);
        if (u > newest) newest = u;
        position[q] = static_cast<uint16_t>(newest | kWindowSize | kPercolateFlag);
    }
    int s = child(r, text[t + level[r]]);
    assert(s != 0);
    unlink_child(s);
    replace_child(r, s);
    parent[r] = 0;
    next[r] = static_cast<uint16_t>(free_node);
    free_node = r;
}

} // namespace compressor
