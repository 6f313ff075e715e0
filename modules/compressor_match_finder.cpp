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

// The fields of a node, packed so that one cache line serves a step:
// walking a chain reads a child's parent and next link together.
struct node_fields {   // internal nodes and roots
    uint16_t position; // 15 bits of position plus kPercolateFlag
    uint8_t level;
    uint8_t child_count; // 8-bit on purpose: roots wrap, nobody reads theirs
};
struct child_fields {  // internal nodes and leaves; then the chain heads
    uint16_t parent;   // 0: not in the trie
    uint16_t next;     // chain link; free-list link; forward link of a displaced leaf
    uint16_t previous; // the entry before in the chain: a child or a head
};

node_fields* node; // [kNodeSlots]
// [kChildSlots + kChainHeads]: entry 0 is a sentinel that takes the writes
// meant for "no neighbour"; entry kChildSlots + h is the head of chain h,
// whose next is the chain's first child.
child_fields* link;
int free_node; // head of the free list of internal nodes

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
// change which child is found.
int chain_head(int q, int c) {
    uint32_t key = static_cast<uint32_t>(q) << 8 | static_cast<uint32_t>(c);
    return kChildSlots + static_cast<int>((key * 0x9E3779B1u) >> (32 - kChainHeadBits));
}

// A stored position as a text index: older than pos by 1 .. 8192.
int unwrap(int p) {
    return p >= pos ? p - kWindowSize : p;
}

int child(int q, int c) {
    link[0].parent = static_cast<uint16_t>(q); // stops the walk at the chain's end
    int r = link[chain_head(q, c)].next;
    while (link[r].parent != q)
        r = link[r].next;
    return r;
}

// r becomes the child of q under byte c, at the head of its chain.
void AddChild(int q, int c, int r) {
    int h = chain_head(q, c);
    int t = link[h].next;
    link[h].next = static_cast<uint16_t>(r);
    link[r].previous = static_cast<uint16_t>(h);
    link[r].next = static_cast<uint16_t>(t);
    link[t].previous = static_cast<uint16_t>(r);
    link[r].parent = static_cast<uint16_t>(q);
    node[q].child_count++;
}

// Node fresh takes old's place in its chain and under its parent.
void replace_child(int old, int fresh) {
    int before = link[old].previous;
    int after = link[old].next;
    link[before].next = static_cast<uint16_t>(fresh);
    link[fresh].previous = static_cast<uint16_t>(before);
    link[fresh].next = static_cast<uint16_t>(after);
    link[after].previous = static_cast<uint16_t>(fresh);
    link[fresh].parent = link[old].parent;
}

void unlink_child(int r) {
    int before = link[r].previous;
    int after = link[r].next;
    link[before].next = static_cast<uint16_t>(after);
    link[after].previous = static_cast<uint16_t>(before);
}

// IN: the first matchlen bytes of the strings at pos and at matchpos agree,
// the next byte differs, and old is the node the search stood at. OUT: a new
// internal node at level matchlen holds old and the new leaf pos.
void SplitNode(int old) {
    int n = free_node;
    assert(n != 0 && is_internal(n));
    free_node = link[n].next;
    node[n].child_count = 0;
    replace_child(old, n);
    node[n].level = static_cast<uint8_t>(matchlen);
    node[n].position = static_cast<uint16_t>(pos);
    AddChild(n, text[matchpos + matchlen], old);
    AddChild(n, text[pos + matchlen], pos);
}

// Climbs from the leaf after the previous match source to the deepest node
// whose level is below matchlen; returns that node's child on the path and
// sets q to the node. Positions skipped on the way are marked for percolation.
int shortcut_start(int& q) {
    matchlen--;
    int r = (matchpos + 1) | kRootBase;
    while (link[r].parent == 0)
        r = link[r].next; // displaced by a newer identical string
    q = link[r].parent;
    while (node[q].level >= matchlen) {
        r = q;
        q = link[q].parent;
    }
    int t = q;
    while (node[t].position & kPercolateFlag) {
        node[t].position = static_cast<uint16_t>(pos);
        t = link[t].parent;
    }
    if (is_internal(t)) node[t].position = static_cast<uint16_t>(pos | kPercolateFlag);
    return r;
}

// Brings the positions above r, the node about to be spliced out, up to
// date: the flagged ones and the first unflagged internal node above them
// take the newest of their own position and t's, the latter with the flag.
void percolate_up(int q, int newest) {
    int u;
    while ((u = node[q].position) & kPercolateFlag) {
        u = unwrap(u & ~kPercolateFlag);
        if (u > newest) newest = u;
        node[q].position = static_cast<uint16_t>(newest | kWindowSize);
        q = link[q].parent;
    }
    if (is_internal(q)) {
        u = unwrap(u);
        if (u > newest) newest = u;
        node[q].position = static_cast<uint16_t>(newest | kWindowSize | kPercolateFlag);
    }
}

} // namespace

void AllocateMatchFinder() {
    text = static_cast<uint8_t*>(malloc(kTextSize));
    node = static_cast<node_fields*>(malloc(kNodeSlots * sizeof(node_fields)));
    link = static_cast<child_fields*>(malloc((kChildSlots + kChainHeads) * sizeof(child_fields)));
    if (!text || !node || !link) CompressorAbort("Out of memory.");
}

void ResetMatchFinder() {
    // Cleared on every build so that bytes past the data, which take part in
    // the comparisons of the last positions, do not depend on earlier builds.
    std::fill(text, text + kTextSize, 0);
    for (int b = 0; b < 256; b++)
        node[kRootBase + b] = node_fields{0, 1, 0};
    for (int n = 1; n < kRootBase - 1; n++)
        link[n].next = static_cast<uint16_t>(n + 1);
    link[kRootBase - 1].next = 0;
    free_node = 1;
    for (int leaf = kRootBase; leaf < kChildSlots; leaf++)
        link[leaf].parent = 0;
    for (int h = kChildSlots; h < kChildSlots + kChainHeads; h++)
        link[h].next = 0;
}

namespace {

// Inserts the string at pos; leaves the longest earlier match in matchlen and
// matchpos (matchpos is a text index, older than pos).
[[gnu::always_inline]] inline void insert_position() {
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
            limit = node[r].level;
            matchpos = node[r].position & ~kPercolateFlag;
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
        node[r].position = static_cast<uint16_t>(pos);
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
    link[r].parent = 0;
    link[r].next = static_cast<uint16_t>(pos);
}

// Removes leaf pos, the string kWindowSize bytes back. A node left with one
// child is spliced out; the positions on its path are brought up to date.
[[gnu::always_inline]] inline void delete_position() {
    if (link[pos].parent == 0) return;
    unlink_child(pos);
    int r = link[pos].parent;
    link[pos].parent = 0;
    if (!is_internal(r) || --node[r].child_count > 1) return;
    int t = unwrap(node[r].position & ~kPercolateFlag);
    percolate_up(link[r].parent, t);
    int s = child(r, text[t + node[r].level]);
    assert(s != 0);
    unlink_child(s);
    replace_child(r, s);
    link[r].parent = 0;
    link[r].next = static_cast<uint16_t>(free_node);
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
// compiled into one function, since this runs once per input byte.
void ReplaceOldestString() {
    delete_position();
    insert_position();
}

} // namespace compressor
