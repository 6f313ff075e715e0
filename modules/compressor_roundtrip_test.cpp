// Every input must come back from an independent -lh5- decoder (liblhasa).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <queue>
#include <string>

#include "modules/compressor_test_support.h"

namespace {

// Deterministic pseudo-random numbers, so each input is the same on every run.
struct lcg {
    uint32_t state;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

bytes random_bytes(size_t n, uint32_t seed) {
    lcg r{seed};
    bytes out(n);
    for (auto& b : out)
        b = static_cast<uint8_t>(r.next());
    return out;
}

bytes text(size_t n) {
    static const char* words[] = {"the ",      "module ", "data ",       "of ",     "a ",
                                  "logo ",     "is ",     "compressed ", "window ", "match ",
                                  "block ",    "and ",    "code ",       "length ", "tree\n",
                                  "firmware ", "setup ",  "video "};
    lcg r{7};
    bytes out;
    while (out.size() < n) {
        std::string w = words[r.next() % (sizeof words / sizeof *words)];
        if (r.next() % 9 == 0) w = std::to_string(r.next() % 10000) + " ";
        out.insert(out.end(), w.begin(), w.end());
    }
    out.resize(n);
    return out;
}

// Text and binary mixed: text, random and structured records by turns.
bytes mixed(size_t n) {
    bytes out;
    lcg r{99};
    while (out.size() < n) {
        bytes part =
            r.next() % 2 ? text(1 + r.next() % 3000) : random_bytes(1 + r.next() % 500, r.next());
        for (int i = 0; i < 40; i++)
            part.push_back(static_cast<uint8_t>(i * (out.size() & 7)));
        out.insert(out.end(), part.begin(), part.end());
    }
    out.resize(n);
    return out;
}

void put16(bytes& b, unsigned v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// An 8-bit palette BMP of 320 x 200: gradients, bands and a circle.
bytes bmp() {
    const int w = 320, h = 200, palette = 256 * 4, header = 14 + 40;
    bytes b = {'B', 'M'};
    put32(b, header + palette + w * h);
    put32(b, 0);
    put32(b, header + palette);
    put32(b, 40);
    put32(b, w);
    put32(b, h);
    put16(b, 1);
    put16(b, 8);
    for (uint32_t v : {0u, uint32_t(w * h), 2835u, 2835u, 256u, 0u})
        put32(b, v);
    for (int i = 0; i < 256; i++)
        put32(b, static_cast<uint32_t>(i | (255 - i) << 8 | (i / 2) << 16));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int dx = x - 160, dy = y - 100;
            int c = dx * dx + dy * dy < 60 * 60 ? 200 + (x + y) % 7 : (y / 25) * 16 + x / 40;
            b.push_back(static_cast<uint8_t>(c));
        }
    return b;
}

// Literals only, with counts 1, 1, 2, 3, 5, ... for fifteen symbols and 422
// for 28 more: their code tree is deeper than 16 levels. No three bytes repeat
// within 8192 of each other, so nothing matches, every byte is a literal, and
// all 13 412 of them fit one block. Built greedily: a symbol drawn by its
// remaining count, redrawn while it would repeat a recent three-byte string.
constexpr int kChainSymbols = 15, kOtherSymbols = 28, kSymbols = kChainSymbols + kOtherSymbols;
constexpr int kApart = 8192; // a three-byte string recurs only further back than this

bytes deep_code_literals() {
    std::vector<int> left = {1, 1};
    while (left.size() < kChainSymbols)
        left.push_back(left[left.size() - 1] + left[left.size() - 2]);
    left.resize(kSymbols, 422);
    int total = 0;
    for (int c : left)
        total += c;
    std::vector<int> out;
    std::vector<int> seen(kSymbols * kSymbols * kSymbols, -kApart - 1); // string -> position
    auto string_of = [&](int s) {
        size_t i = out.size();
        return (out[i - 2] * kSymbols + out[i - 1]) * kSymbols + s;
    };
    auto fresh = [&](int s) {
        return out.size() < 2 || static_cast<int>(out.size()) - 2 - seen[string_of(s)] > kApart;
    };
    lcg r{11};
    while (static_cast<int>(out.size()) < total) {
        int remaining = 0;
        for (int c : left)
            remaining += std::max(c, 0);
        int t = -1;
        for (int attempt = 0; attempt < 200 && t < 0 && remaining > 0; attempt++) {
            int pick = static_cast<int>(r.next() % static_cast<uint32_t>(remaining));
            int s = 0;
            while ((pick -= std::max(left[s], 0)) >= 0)
                s++;
            if (fresh(s)) t = s;
        }
        for (int s = kSymbols - 1; t < 0; s--) // stuck: one of the frequent ones
            if (fresh(s)) t = s;
        if (out.size() >= 2) seen[string_of(t)] = static_cast<int>(out.size()) - 2;
        out.push_back(t);
        left[t]--;
    }
    bytes data;
    for (int s : out)
        data.push_back(static_cast<uint8_t>('!' + s));
    return data;
}

// Depth of a Huffman tree over the nonzero counts (ties by arrival).
int huffman_depth(const std::vector<int>& counts) {
    using entry = std::pair<long, int>; // weight, height
    std::priority_queue<entry, std::vector<entry>, std::greater<entry>> heap;
    for (int c : counts)
        if (c > 0) heap.push({c, 0});
    while (heap.size() > 1) {
        entry a = heap.top();
        heap.pop();
        entry b = heap.top();
        heap.pop();
        heap.push({a.first + b.first, std::max(a.second, b.second) + 1});
    }
    return heap.empty() ? 0 : heap.top().second;
}

// The block of deep_code_literals: one block of literals whose code must be
// cut down to 16-bit lengths, and liblhasa still decodes it.
TEST(compressor_round_trip_deep_code, length_limited_block_decodes) {
    bytes input = deep_code_literals();
    std::vector<int> counts(256);
    for (size_t i = 0; i < input.size(); i++) {
        counts[input[i]]++;
        for (size_t j = i >= kApart ? i - kApart : 0; j < i && i + 2 < input.size(); j++)
            ASSERT_FALSE(input[j] == input[i] && input[j + 1] == input[i + 1] &&
                         input[j + 2] == input[i + 2])
                << "bytes " << i << " and " << j << " match";
    }
    EXPECT_GT(huffman_depth(counts), 16);
    bytes module = compress_bytes(input);
    EXPECT_EQ(module[4] << 8 | module[5], static_cast<int>(input.size())); // one block of literals
    EXPECT_TRUE(decode_module(module) == input);
}

struct corpus_case {
    const char* name;
    std::function<bytes()> make;
};

class compressor_round_trip : public testing::TestWithParam<corpus_case> {};

TEST_P(compressor_round_trip, liblhasa_decodes_the_input) {
    bytes input = GetParam().make();
    bytes module = compress_bytes(input);
    ASSERT_GE(module.size(), 5u);
    EXPECT_EQ(module_expanded_size(module), input.size());
    EXPECT_EQ(module.back(), 0);
    bytes decoded = decode_module(module);
    ASSERT_EQ(decoded.size(), input.size());
    EXPECT_TRUE(decoded == input) << "decoded bytes differ";
}

INSTANTIATE_TEST_SUITE_P(
    corpus, compressor_round_trip,
    testing::Values(corpus_case{"empty", [] { return bytes{}; }},
                    corpus_case{"one_byte", [] { return bytes{0x7F}; }},
                    corpus_case{"run_255", [] { return bytes(255, 0xAA); }},
                    corpus_case{"run_256", [] { return bytes(256, 0xAA); }},
                    corpus_case{"run_257", [] { return bytes(257, 0xAA); }},
                    corpus_case{"run_100000", [] { return bytes(100000, 0); }},
                    corpus_case{"mixed_8447", [] { return mixed(8447); }},
                    corpus_case{"mixed_8448", [] { return mixed(8448); }},
                    corpus_case{"mixed_8449", [] { return mixed(8449); }},
                    corpus_case{"mixed_five_slides", [] { return mixed(8448 + 5 * 8192 + 17); }},
                    corpus_case{"random", [] { return random_bytes(60000, 1); }},
                    corpus_case{"text", [] { return text(300000); }}, corpus_case{"bmp", bmp}),
    [](const testing::TestParamInfo<corpus_case>& info) { return info.param.name; });

// Random bytes do not compress; the stream stays valid and somewhat larger.
TEST(compressor_round_trip_size, random_data_grows_a_little) {
    bytes input = random_bytes(60000, 2);
    bytes module = compress_bytes(input);
    EXPECT_GT(module.size(), input.size());
    EXPECT_LT(module.size(), input.size() + input.size() / 50);
}

// A long run is one literal and then matches of 256 at distance 1, about a
// bit each.
TEST(compressor_round_trip_size, long_run_codes_as_matches_of_256) {
    bytes module = compress_bytes(bytes(100000, 0));
    EXPECT_LT(module.size(), 100u);
}

} // namespace
