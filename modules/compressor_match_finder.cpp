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
// Stored positions are never adjusted when the window slides; a stored
// position p >= pos stands for p - 8192.
//
// Storage. Children hang in doubly linked chains found by hashing (node,
// byte): the child of q under byte c is the first node of chain (q, c) whose
// parent is q. The chains are short, so a lookup mostly reads one head and one
// child. The fields a search step reads together share a record: a climb or a
// percolation reads a node's parent with its level or position. How children
// are stored does not change which child is found: the output depends on the
// trie alone.
#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "modules/compressor.h"
#include "modules/compressor_internal.h"

namespace compressor {

namespace {

// The state this file shares with the compressor's others (compressor_internal.h).
modules::compressor_state& shared = modules::state.compressor;

// Per node number: parent for internal nodes and leaves, the rest for
// internal nodes and roots. A leaf and a root of the same number use disjoint
// fields, so they share a record.
struct node_fields {
    uint16_t parent;   // 0: not in the trie
    uint16_t position; // 15 bits of position plus kPercolateFlag
    uint8_t level;
    uint8_t child_count; // 8-bit on purpose: roots wrap, nobody reads theirs
    uint16_t child_xor;  // XOR of the children's numbers: the child, when only one is left
};
node_fields* node; // [kChildSlots]; record 0 is the chain walk's sentinel

// The chain links, in one space of 16-bit slots so that a back link names a
// child's next field and a chain head alike:
//   slot[r]               next of child r: chain link, free-list link, or the
//                         forward link of a displaced leaf
//   slot[kHeadSlot + h]   first child of chain h
// Slot 0 takes the writes meant for "no neighbour".
constexpr int kHeadSlot = kChildSlots;
uint16_t* slot;      // [kHeadSlot + kChainHeads]
uint32_t* back_link; // [kChildSlots]: the slot that holds the link to child r
int free_node;       // head of the free list of internal nodes

uint16_t& parent(int r) {
    return node[r].parent;
}
uint16_t& next(int r) {
    return slot[r];
}

// For a child: a leaf, else an internal node.
bool is_leaf(int n) {
    return n >= kRootBase;
}
// For a parent: an internal node, else a root.
bool is_internal(int n) {
    return n < kRootBase;
}

// Children of every node hang in hashed chains, short enough that a lookup
// mostly reads one head and one child; how children are stored does not
// change which child is found. The node's hash takes the byte in its top
// bits by XOR: the children of one node never share a chain (a walk tests
// the parent alone), and the byte, which a search step learns last, costs no
// multiplication on its way.
int chain_head(int q, int c) {
    uint32_t node_hash = (static_cast<uint32_t>(q) * 0x9E3779B1u) >> (32 - kChainHeadBits);
    return kHeadSlot +
           static_cast<int>(node_hash ^ static_cast<uint32_t>(c) << (kChainHeadBits - 8));
}

// A stored position as a text index: older than pos by 1 .. 8192.
int unwrap(int p) {
    return p >= shared.pos ? p - kWindowSize : p;
}

int child(int q, int c) {
    parent(0) = static_cast<uint16_t>(q); // stops the walk at the chain's end
    int r = slot[chain_head(q, c)];
    while (parent(r) != q)
        r = next(r);
    return r;
}

// r becomes the child of q under byte c, at the head of its chain.
[[gnu::always_inline]] inline void AddChild(int q, int c, int r) {
    int h = chain_head(q, c);
    int t = slot[h];
    slot[h] = static_cast<uint16_t>(r);
    back_link[r] = static_cast<uint32_t>(h);
    next(r) = static_cast<uint16_t>(t);
    back_link[t] = static_cast<uint32_t>(r);
    parent(r) = static_cast<uint16_t>(q);
    node[q].child_count++;
    node[q].child_xor ^= static_cast<uint16_t>(r);
}

// Node fresh takes old's place in its chain and under its parent.
[[gnu::always_inline]] inline void replace_child(int old, int fresh) {
    uint32_t before = back_link[old];
    int after = next(old);
    slot[before] = static_cast<uint16_t>(fresh);
    back_link[fresh] = before;
    next(fresh) = static_cast<uint16_t>(after);
    back_link[after] = static_cast<uint32_t>(fresh);
    int q = parent(old);
    parent(fresh) = static_cast<uint16_t>(q);
    node[q].child_xor ^= static_cast<uint16_t>(old ^ fresh);
}

[[gnu::always_inline]] inline void unlink_child(int r) {
    uint32_t before = back_link[r];
    int after = next(r);
    slot[before] = static_cast<uint16_t>(after);
    back_link[after] = before;
}

// IN: the first matchlen bytes of the strings at pos and at matchpos agree,
// the next byte differs, and old is the node the search stood at. OUT: a new
// internal node at level matchlen holds old and the new leaf pos.
[[gnu::always_inline]] inline void SplitNode(int old) {
    int n = free_node;
    assert(n != 0 && is_internal(n));
    free_node = next(n);
    node[n].child_count = 0;
    node[n].child_xor = 0;
    replace_child(old, n);
    node[n].level = static_cast<uint8_t>(shared.matchlen);
    node[n].position = static_cast<uint16_t>(shared.pos);
    AddChild(n, shared.text[shared.matchpos + shared.matchlen], old);
    AddChild(n, shared.text[shared.pos + shared.matchlen], shared.pos);
}

// Climbs from the leaf after the previous match source to the deepest node
// whose level is below matchlen; returns that node's child on the path and
// sets q to the node. Positions skipped on the way are marked for percolation.
[[gnu::always_inline]] inline int shortcut_start(int& q) {
    shared.matchlen--;
    int r = (shared.matchpos + 1) | kRootBase;
    while (parent(r) == 0)
        r = next(r); // displaced by a newer identical string
    q = parent(r);
    while (node[q].level >= shared.matchlen) {
        r = q;
        q = parent(q);
    }
    int t = q;
    while (node[t].position & kPercolateFlag) {
        node[t].position = static_cast<uint16_t>(shared.pos);
        t = parent(t);
    }
    if (is_internal(t)) node[t].position = static_cast<uint16_t>(shared.pos | kPercolateFlag);
    return r;
}

// Before a node is spliced out, hands its position up: from q, its parent,
// each flagged node takes the newest position seen so far on the way
// (starting with `newest`, the spliced node's) and loses its flag; the first
// unflagged internal node above them takes it too and gets the flag.
[[gnu::always_inline]] inline void percolate_up(int q, int newest) {
    int u;
    while ((u = node[q].position) & kPercolateFlag) {
        u = unwrap(u & ~kPercolateFlag);
        if (u > newest) newest = u;
        node[q].position = static_cast<uint16_t>(newest | kWindowSize);
        q = parent(q);
    }
    if (is_internal(q)) {
        u = unwrap(u);
        if (u > newest) newest = u;
        node[q].position = static_cast<uint16_t>(newest | kWindowSize | kPercolateFlag);
    }
}

} // namespace

bool AllocateMatchFinder() {
    if (!shared.text) shared.text = static_cast<uint8_t*>(malloc(kTextSize));
    if (!node) node = static_cast<node_fields*>(malloc(kChildSlots * sizeof(node_fields)));
    if (!slot) slot = static_cast<uint16_t*>(malloc((kHeadSlot + kChainHeads) * sizeof(uint16_t)));
    if (!back_link) back_link = static_cast<uint32_t*>(malloc(kChildSlots * sizeof(uint32_t)));
    return shared.text && node && slot && back_link;
}

void ResetMatchFinder() {
    // Cleared on every build so that bytes past the data, which take part in
    // the comparisons of the last positions, do not depend on earlier builds.
    std::fill(shared.text, shared.text + kTextSize, 0);
    for (int b = 0; b < 256; b++)
        node[kRootBase + b] = node_fields{0, 0, 1, 0, 0};
    for (int n = 1; n < kRootBase - 1; n++)
        next(n) = static_cast<uint16_t>(n + 1);
    next(kRootBase - 1) = 0;
    free_node = 1;
    for (int leaf = kRootBase; leaf < kChildSlots; leaf++)
        parent(leaf) = 0;
    std::fill(slot + kHeadSlot, slot + kHeadSlot + kChainHeads, 0);
}

namespace {

// Inserts the string at pos; leaves the longest earlier match in matchlen and
// matchpos (matchpos is a text index, older than pos).
[[gnu::always_inline]] inline void insert_position() {
    int q, r;
    if (shared.matchlen >= 4) {
        r = shortcut_start(q);
    } else {
        q = kRootBase + shared.text[shared.pos];
        r = child(q, shared.text[shared.pos + 1]);
        if (r == 0) {
            AddChild(q, shared.text[shared.pos + 1], shared.pos);
            shared.matchlen = 1;
            return;
        }
        shared.matchlen = 2;
    }
    for (;;) {
        int limit;
        if (is_leaf(r)) {
            limit = kMaxMatch;
            shared.matchpos = r;
        } else {
            limit = node[r].level;
            shared.matchpos = node[r].position & ~kPercolateFlag;
        }
        if (shared.matchpos >= shared.pos) shared.matchpos -= kWindowSize;
        const uint8_t* t1 = shared.text + shared.pos;
        const uint8_t* t2 = shared.text + shared.matchpos;
        while (shared.matchlen < limit) {
            if (t1[shared.matchlen] != t2[shared.matchlen]) {
                SplitNode(r);
                return;
            }
            shared.matchlen++;
        }
        if (shared.matchlen >= kMaxMatch) break;
        node[r].position = static_cast<uint16_t>(shared.pos);
        q = r;
        r = child(q, shared.text[shared.pos + shared.matchlen]);
        if (r == 0) {
            AddChild(q, shared.text[shared.pos + shared.matchlen], shared.pos);
            return;
        }
        shared.matchlen++;
    }
    // Leaf r holds the same kMaxMatch bytes: the new leaf displaces it.
    replace_child(r, shared.pos);
    parent(r) = 0;
    next(r) = static_cast<uint16_t>(shared.pos);
}

// Removes leaf pos, the string kWindowSize bytes back. A node left with one
// child is spliced out; the positions on its path are brought up to date.
[[gnu::always_inline]] inline void delete_position() {
    if (parent(shared.pos) == 0) return;
    unlink_child(shared.pos);
    int r = parent(shared.pos);
    parent(shared.pos) = 0;
    node[r].child_xor ^= static_cast<uint16_t>(shared.pos);
    if (!is_internal(r) || --node[r].child_count > 1) return;
    int t = unwrap(node[r].position & ~kPercolateFlag);
    percolate_up(parent(r), t);
    // r's only remaining child: the one under the byte at t + level(r)
    int s = node[r].child_xor;
    assert(s != 0 && s == child(r, shared.text[t + node[r].level]));
    unlink_child(s);
    replace_child(r, s);
    parent(r) = 0;
    next(r) = static_cast<uint16_t>(free_node);
    free_node = r;
}

} // namespace

void InsertPosition() {
    insert_position();
}

void DeletePosition() {
    delete_position();
}

// One step of the window: the oldest string out, the one at pos in; both
// compiled into one function with every helper inlined, since this runs once
// per input byte.
void ReplaceOldestString() {
    delete_position();
    insert_position();
}

void ReplaceOldestStrings(int n) {
    for (; n > 0; n--) {
        shared.pos++;
        delete_position();
        insert_position();
    }
}

} // namespace compressor
