#include <gtest/gtest.h>

#include <vector>

#include "modules/compressor_internal.h"

using compressor::BuildCode;

namespace {

struct code {
    int root;
    std::vector<int> lengths;
    std::vector<int> codes;
};

code build(std::vector<uint16_t> counts) {
    int n = static_cast<int>(counts.size());
    counts.resize(2 * n - 1);
    std::vector<uint8_t> lengths(n);
    std::vector<uint16_t> codes(n, 0xFFFF);
    code c;
    c.root = BuildCode(n, counts.data(), lengths.data(), codes.data());
    c.lengths.assign(lengths.begin(), lengths.end());
    c.codes.assign(codes.begin(), codes.end());
    return c;
}

TEST(build_code, one_or_no_symbol_is_the_root_with_length_zero) {
    code one = build({0, 0, 7, 0});
    EXPECT_EQ(one.root, 2);
    EXPECT_EQ(one.lengths, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(one.codes[2], 0);

    code none = build({0, 0, 0});
    EXPECT_EQ(none.root, 0);
    EXPECT_EQ(none.codes[0], 0);
}

TEST(build_code, ties_follow_the_heap_and_codes_are_canonical) {
    // Equal counts: symbol 0 leaves the heap first; symbol 2, moved to the top
    // in its place, second. They get the longer codes, assigned by symbol.
    code c = build({1, 1, 1});
    EXPECT_EQ(c.root, 4);
    EXPECT_EQ(c.lengths, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(c.codes, (std::vector<int>{0b10, 0b0, 0b11}));
}

// Counts 1, 1, 2, 3, 5, ... make a tree 19 levels deep. Depths past 16 count
// as 16 (one 15, five 16: sum 3 over 2^16); three steps then move codes down
// until the sum is exactly 2^16, leaving one code of each length 1..13, one
// of 15 and six of 16 for the six rarest symbols.
TEST(build_code, limits_fibonacci_counts_to_sixteen_bits) {
    std::vector<uint16_t> counts = {1, 1};
    while (counts.size() < 20)
        counts.push_back(counts[counts.size() - 1] + counts[counts.size() - 2]);
    code c = build(counts);
    std::vector<int> expected = {16, 16, 16, 16, 16, 16, 15};
    for (int len = 13; len >= 1; len--)
        expected.push_back(len);
    EXPECT_EQ(c.lengths, expected);
    EXPECT_EQ(c.root, 2 * 20 - 2);

    // The codes are the canonical ones of those lengths: prefix-free and complete.
    unsigned long kraft = 0;
    for (size_t i = 0; i < counts.size(); i++)
        kraft += 1ul << (16 - c.lengths[i]);
    EXPECT_EQ(kraft, 1ul << 16);
    EXPECT_EQ(c.codes[19], 0);     // the one 1-bit code
    EXPECT_EQ(c.codes[0], 0xFFFA); // the first of the six 16-bit codes
    EXPECT_EQ(c.codes[5], 0xFFFF);
}

} // namespace
