// The module data decoder against liblhasa and the lhasa command on good
// streams (the compressor's, another archiver's, and those of a plain
// encoder written here), and on a table of damaged ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "modules/decoder.h"
#include "modules/lzh_archive_test_support.h"

namespace {

// The bytes reached up to a fault come back as well, so a caller must look at check before taking
// the result as whole. Whatever check held before is overwritten.
bytes decoded(const bytes& data, data_check& check) {
    bytes out;
    check = decode_module_data(data.data(), data.size(), out);
    return out;
}

// The number in the lines steps by 7 modulo 1000, so 1000 lines pass before the text repeats. The
// result is cut to exactly n bytes, often in the middle of a line.
bytes lines(size_t n) {
    bytes out;
    for (int i = 0; out.size() < n; i++) {
        std::string line = "setting " + std::to_string(i * 7 % 1000) + " of the video data\n";
        out.insert(out.end(), line.begin(), line.end());
    }
    out.resize(n);
    return out;
}

// The same seed gives the same bytes on every run, so a failure can be repeated. The generator
// wraps modulo 2^32 and its top byte is taken, the low bits of such a generator having short
// periods.
bytes noise(size_t n, uint32_t seed) {
    bytes out(n);
    for (auto& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return out;
}

// Inputs that reach every path of the compressor: one-symbol tables, short
// matches, window slides, several blocks (noise fills the item buffer).
std::vector<bytes> varied_inputs() {
    // Every 900 bytes hold 300 counting bytes (i cut to 8 bits, so wrapping at 256) and then 600
    // zeros.
    bytes runs;
    for (int i = 0; i < 40000; i++)
        runs.push_back(static_cast<uint8_t>(i / 300 % 3 ? 0 : i));
    return {{},         {0x41},       {'a', 'b', 'c'}, {'a', 'a', 'a', 'a'}, bytes(70000, 0),
            lines(300), lines(50000), noise(30000, 1), noise(100000, 2),     runs};
}

// The output is held against the input and against liblhasa's reading of the same data, so an
// encoder and decoder that share a mistake do not pass by agreeing with each other.
TEST(module_decoder, gives_back_what_the_compressor_made_as_liblhasa_does) {
    for (const bytes& input : varied_inputs()) {
        const bytes data = compress_bytes(input);
        data_check check;
        const bytes out = decoded(data, check);
        EXPECT_TRUE(check.exact()) << input.size() << ": " << describe(check);
        EXPECT_TRUE(out == input) << input.size();
        EXPECT_TRUE(out == decode_module(data)) << input.size();
    }
}

TEST(module_decoder, data_of_no_bytes_is_exact_and_empty) {
    data_check check;
    EXPECT_TRUE(decoded({}, check).empty());
    EXPECT_TRUE(check.exact());
}

// A second encoder, plain where the compressor is careful: one block, codes
// from the lengths given (canonical), literal lengths sent as single symbols
// (no zero runs), the code-length code of the fewest bits for the symbols used.
struct plain_block {
    // The index is the symbol and the vector's size is sent as the table size, so neither may be
    // empty: a size of 0 announces a one-symbol table, which plain_encode does not write. Literal
    // lengths need at least two different values, none above 16.
    std::vector<uint8_t> literal_lengths, distance_lengths; // sizes c and p
    // For a literal the second number is ignored. A symbol used here must have a nonzero length in
    // its table, or it is written in no bits.
    std::vector<std::pair<int, unsigned>> items;            // symbol, distance - 1
    bool spoil_length_code = false; // lengthen one code-length code: not whole
};

// Writes the most significant bit first, as bit_reader reads. used counts the bits taken in the
// last byte; starting at 8 makes the first put open a byte. put(3, 5) leaves 0xA0 with used at 3,
// the unused bits staying zero as padding.
struct bit_sink {
    bytes out;
    int used = 8;
    void put(int n, unsigned value) {
        for (int i = n - 1; i >= 0; i--) {
            if (used == 8) out.push_back(0), used = 0;
            out.back() |= static_cast<uint8_t>((value >> i & 1) << (7 - used++));
        }
    }
};

// Codes are given in the order code_table::decode expects, shorter first and then by symbol:
// lengths 2, 1, 2 give 10, 0, 11. Nothing checks that the lengths are whole, so the damage cases
// can pass spoilt ones through.
std::vector<unsigned> canonical_codes(const std::vector<uint8_t>& lengths) {
    std::vector<unsigned> codes(lengths.size());
    unsigned code = 0;
    // Running to 32 rather than 16 lets the length of 17 in a damage case get a code as well.
    for (int length = 1; length <= 32; length++, code <<= 1)
        for (size_t s = 0; s < lengths.size(); s++)
            if (lengths[s] == length) codes[s] = code++;
    return codes;
}

void put_short_lengths(bit_sink& bits, const std::vector<uint8_t>& lengths, int size_bits,
                       bool zero_count) {
    bits.put(size_bits, static_cast<unsigned>(lengths.size()));
    for (size_t i = 0; i < lengths.size(); i++) {
        const unsigned k = lengths[i];
        // From 7 up the length is k - 4 one bits and a zero: 7 is 1110, 8 is 11110. This matches
        // read_short_lengths, which starts at 7 on 111 and adds one for each further 1.
        if (k < 7)
            bits.put(3, k);
        else
            bits.put(static_cast<int>(k) - 3, (1u << (k - 3)) - 2);
        // The decoder reads this count after the third entry even when the table ends there, so it
        // must be written even as zero. A table of one or two entries has none.
        if (zero_count && i == 2) bits.put(2, 0);
    }
}

bytes plain_encode(const plain_block& b, uint32_t expanded_size) {
    // symbol_of serves to spot a symbol's first use; used keeps the symbols in order of that use.
    // A length k is sent as symbol k + 2, so 16 becomes 18, the last of the 19.
    std::vector<int> symbol_of(19, -1);
    std::vector<int> used;
    for (uint8_t k : b.literal_lengths) {
        int s = k ? k + 2 : 0;
        if (symbol_of[s] < 0) symbol_of[s] = static_cast<int>(used.size()), used.push_back(s);
    }
    std::vector<uint8_t> length_lengths(19, 0);
    const int m = static_cast<int>(used.size());
    int longest = 0;
    // longest ends as the smallest number of bits that tells m symbols apart. For m = 3 it is 2,
    // and 4 - 3 = 1 symbol gets the shorter code: lengths 1, 2, 2, which fill the code space. With
    // m = 1 it would be 0 and no symbol would have a code.
    while ((1 << longest) < m)
        longest++;
    for (int i = 0; i < m; i++) // 2^longest - m codes one bit shorter: a whole code
        length_lengths[used[i]] =
            static_cast<uint8_t>(i < (1 << longest) - m ? longest - 1 : longest);
    // In the good block the two symbols have lengths 1 and 1; this makes them 2 and 1, filling
    // three quarters of the code space.
    if (b.spoil_length_code) length_lengths[used[0]]++;
    // The table size runs to the last symbol in use. The good block uses symbols 10 and 11
    // (lengths 8 and 9), so 12 entries are sent.
    while (!length_lengths.empty() && length_lengths.back() == 0)
        length_lengths.pop_back();

    bit_sink bits;
    // The item count opens the block in 16 bits, which limits b.items to 65535.
    bits.put(16, static_cast<unsigned>(b.items.size()));
    put_short_lengths(bits, length_lengths, 5, true);
    const std::vector<unsigned> length_codes = canonical_codes(length_lengths);
    bits.put(9, static_cast<unsigned>(b.literal_lengths.size()));
    for (uint8_t k : b.literal_lengths) {
        const int s = k ? k + 2 : 0;
        bits.put(length_lengths[s], length_codes[s]);
    }
    put_short_lengths(bits, b.distance_lengths, 4, false);
    const std::vector<unsigned> literal_codes = canonical_codes(b.literal_lengths);
    const std::vector<unsigned> distance_codes = canonical_codes(b.distance_lengths);
    for (auto [symbol, coded] : b.items) {
        bits.put(b.literal_lengths[symbol], literal_codes[symbol]);
        if (symbol < 256) continue;
        // c is the number of significant bits of distance - 1 and is the symbol sent. The bits
        // below the top one follow, put dropping the top bit because it is known to be 1. A coded
        // 7 gives c = 3 and then 11; 0 and 1 need no extra bits.
        int c = 0;
        while (coded >> c)
            c++;
        bits.put(b.distance_lengths[c], distance_codes[c]);
        if (c > 1) bits.put(c - 1, coded);
    }
    // The size goes in lowest byte first and is not compared with what the items expand to, so the
    // caller must give the right sum.
    bytes data(4);
    for (int i = 0; i < 4; i++)
        data[i] = static_cast<uint8_t>(expanded_size >> (8 * i));
    data.insert(data.end(), bits.out.begin(), bits.out.end());
    data.push_back(0);
    return data;
}

// Every symbol of 510: two of 8 bits, 508 of 9; distance classes: two of 3
// bits, twelve of 4. Items: "WINDOW", a match of 5 from 8 back (before the
// first byte: blanks), a match of 256 at distance 1, a literal 0x00.
plain_block plain_good_block() {
    // In units of a 16-bit code the literal lengths take 2 * 256 + 508 * 128 = 65536 and the
    // distance lengths 2 * 8192 + 12 * 4096 = 65536, so both are whole. Changing one length breaks
    // that, which the damage cases rely on.
    plain_block b;
    b.literal_lengths.assign(510, 9);
    b.literal_lengths[0] = b.literal_lengths[1] = 8;
    b.distance_lengths.assign(14, 4);
    b.distance_lengths[0] = b.distance_lengths[1] = 3;
    for (char c : std::string("WINDOW"))
        b.items.push_back({c, 0});
    // A match of length n is symbol n + 253, so 3 is 256 and 256 is 509. Starting at byte 6 and
    // going 8 back, this one copies two blanks and then "WIN".
    b.items.push_back({5 + 253, 7});
    b.items.push_back({256 + 253, 0});
    b.items.push_back({0, 0});
    return b;
}
constexpr uint32_t plain_good_size = 6 + 5 + 256 + 1;

// Every test gets a directory of its own, so files from one cannot be taken for the output of
// another.
class decoder_against_lhasa : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/decoder_lhasa_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    // What the lhasa command extracts from an archive of `data` (expanding to `size`).
    bytes lhasa_extracts(const bytes& data, const bytes& expected) {
        // The archive's size and CRC come from expected, so lhasa checks its own output against
        // those bytes.
        const bytes archive = level0_archive("member.bin", expected, data);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before lhasa opens it.
        std::ofstream(dir + "/a.lzh", std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()),
                   static_cast<std::streamsize>(archive.size()));
        std::string command = "cd '" + dir + "' && lhasa xqf a.lzh >log 2>&1";
        // A failed command gives an empty result, which the callers see as a mismatch because
        // their data is not empty.
        if (std::system(command.c_str()) != 0) return {};
        std::ifstream in(dir + "/member.bin", std::ios::binary);
        return bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::string dir;
};

TEST_F(decoder_against_lhasa, extracts_what_the_decoder_gives_for_another_encoders_stream) {
    const bytes data = plain_encode(plain_good_block(), plain_good_size);
    data_check check;
    const bytes out = decoded(data, check);
    ASSERT_TRUE(check.exact()) << describe(check);
    // Written out by hand rather than taken from a decoder: 11 bytes, 256 copies of the last N
    // from the match at distance 1, and the zero, together plain_good_size.
    bytes expected = {'W', 'I', 'N', 'D', 'O', 'W', ' ', ' ', 'W', 'I', 'N'};
    expected.insert(expected.end(), 256, 'N');
    expected.push_back(0);
    EXPECT_TRUE(out == expected);
    EXPECT_TRUE(out == decode_module(data));
    EXPECT_TRUE(lhasa_extracts(data, out) == out); // lhasa checks the member's CRC too
}

TEST_F(decoder_against_lhasa, extracts_what_the_decoder_gives_for_the_compressors_streams) {
    for (const bytes& input : {lines(20000), noise(40000, 3)}) {
        data_check check;
        const bytes data = compress_bytes(input);
        EXPECT_TRUE(lhasa_extracts(data, input) == decoded(data, check));
        EXPECT_TRUE(check.exact());
    }
}

// Another archiver's -lh5- encoder (jlha, a Java LHA): the stream of the one
// member of a level-2 archive of `data`, as module data; empty when it chose
// another method.
bytes jlha_module_data(const std::string& dir, const bytes& data) {
    std::ofstream(dir + "/member.in", std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    // The old archive is removed first because a test calls this several times in one directory,
    // and an add to an existing archive would keep what it holds.
    const std::string command =
        "cd '" + dir + "' && rm -f j.lzh && jlha ao5q j.lzh member.in >log 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(dir + "/j.lzh", std::ios::binary);
    const bytes archive{std::istreambuf_iterator<char>(in), {}};
    // Level 2: header size (2), "-lh5-", compressed size (4), original size (4), ..., level at 20.
    if (archive.size() < 24 || std::string(archive.begin() + 2, archive.begin() + 7) != "-lh5-" ||
        archive[20] != 2)
        return {};
    const size_t header = archive[0] | archive[1] << 8;
    // module_expanded_size is used here for the archive's compressed size, bytes 7 to 10, as the
    // number of stream bytes after the header.
    const size_t stream = module_expanded_size(bytes(archive.begin() + 7, archive.begin() + 11));
    bytes module(4);
    for (int i = 0; i < 4; i++)
        module[i] = static_cast<uint8_t>(data.size() >> (8 * i));
    module.insert(module.end(), archive.begin() + header, archive.begin() + header + stream);
    module.push_back(0);
    return module;
}

TEST_F(decoder_against_lhasa, decodes_another_archivers_streams_exactly) {
    bytes runs;
    for (int i = 0; i < 40000; i++)
        runs.push_back(static_cast<uint8_t>(i / 300 % 3 ? 0 : i));
    // jlha must choose -lh5- for each input, as an empty result ends the test; the noise of
    // varied_inputs is not among them.
    for (const bytes& input : {lines(300), lines(50000), bytes(70000, 0), runs}) {
        const bytes data = jlha_module_data(dir, input);
        ASSERT_FALSE(data.empty()) << "jlha made no -lh5- member of " << input.size() << " bytes";
        data_check check;
        const bytes out = decoded(data, check);
        EXPECT_TRUE(check.exact()) << input.size() << ": " << describe(check);
        EXPECT_TRUE(out == input) << input.size();
        EXPECT_TRUE(decode_module(data) == input) << input.size();
    }
}

// table is "" for a fault outside the tables. name becomes part of the test's name, so it must be
// unique and made of letters, digits and underscores.
struct damage_case {
    const char* name;
    bytes data;
    data_fault fault;
    const char* table;
    uint32_t offset;
};

bytes changed(bytes data, size_t at, uint8_t value) {
    data[at] = value;
    return data;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
plain_block spoilt(void (*spoil)(plain_block&)) {
    plain_block b = plain_good_block();
    spoil(b);
    return b;
}

std::vector<damage_case> damage_cases() {
    // The last stream byte, at 10, holds the distance table's one symbol in its high half and
    // padding in its low half. Hence 0x01 there sets a padding bit, while 0xF0 names symbol 15,
    // outside the 14.
    const bytes one = compress_bytes({0x41}); // 01 00 00 00 | 00 01 00 00 04 10 00 | 00
    const bytes text = compress_bytes(lines(3000));
    const uint32_t text_end = static_cast<uint32_t>(text.size() - 1);
    // The size field of 3000 is 0x0BB8, so adding or taking 1 in its first byte carries nothing
    // into the next. The byte is appended or cut just before the closing byte, which stays last.
    bytes appended = text, cut = text, longer = text, shorter = text;
    appended.insert(appended.end() - 1, 0x00);
    cut.erase(cut.end() - 2);
    longer[0]++;
    shorter[0]--;
    auto plain = [](void (*spoil)(plain_block&)) {
        return plain_encode(spoilt(spoil), plain_good_size);
    };
    // Byte 6 follows the size field and the item count, and its top five bits are the code-length
    // table's size: OR with 0xF8 makes that 31, above 19. Of the literal cases, one 8 made 9
    // leaves the sum 128 short of 65536, and one 9 made 8 takes it 128 over.
    return {
        {"short", {1, 0, 0}, data_fault::too_short, "", 0},
        {"closing_byte", changed(text, text_end, 1), data_fault::closing_byte_nonzero, "",
         text_end},
        {"stream_goes_on", appended, data_fault::bytes_after_stream, "", text_end},
        {"stream_cut", cut, data_fault::stream_cut, "", text_end - 2},
        {"size_field_above", longer, data_fault::stream_cut, "", text_end - 1},
        {"size_field_below", shorter, data_fault::past_expanded_size, "", 0},
        {"padding_bit_set", changed(one, 10, 0x01), data_fault::padding_not_zero, "", 11},
        {"distance_symbol_outside", changed(one, 10, 0xF0), data_fault::symbol_out_of_range,
         "distance", 10},
        {"code_length_table_too_large", changed(text, 6, text[6] | 0xF8),
         data_fault::table_too_large, "code-length", 6},
        {"literal_code_incomplete", plain([](plain_block& b) { b.literal_lengths[0] = 9; }),
         data_fault::not_whole_code, "literal/length", 0},
        {"literal_code_oversubscribed", plain([](plain_block& b) { b.literal_lengths[2] = 8; }),
         data_fault::not_whole_code, "literal/length", 0},
        {"distance_code_incomplete", plain([](plain_block& b) { b.distance_lengths.pop_back(); }),
         data_fault::not_whole_code, "distance", 0},
        {"distance_length_too_long", plain([](plain_block& b) { b.distance_lengths[13] = 17; }),
         data_fault::length_too_long, "distance", 0},
        {"code_length_code_not_whole", plain([](plain_block& b) { b.spoil_length_code = true; }),
         data_fault::not_whole_code, "code-length", 0},
    };
}

class damaged_data : public testing::TestWithParam<damage_case> {};

// offset 0 in the table: somewhere in the first block's tables, not pinned.
TEST_P(damaged_data, is_not_exact_and_says_where) {
    const damage_case& c = GetParam();
    data_check check;
    decoded(c.data, check);
    EXPECT_EQ(check.fault, c.fault) << describe(check);
    EXPECT_STREQ(check.table, c.table);
    if (c.offset) {
        EXPECT_EQ(check.offset, c.offset) << describe(check);
    }
    EXPECT_NE(describe(check).find(std::to_string(check.offset)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(table, damaged_data, testing::ValuesIn(damage_cases()),
                         [](const testing::TestParamInfo<damage_case>& info) {
                             return std::string(info.param.name);
                         });

// Any one byte of a stream changed: what the decoder still calls exact (a
// changed code that is another whole code's symbol) liblhasa reads the same.
TEST(module_decoder, agrees_with_liblhasa_on_every_stream_with_a_byte_changed) {
    const bytes input = lines(2000);
    const bytes data = compress_bytes(input);
    int refused = 0;
    // The four size bytes and the closing byte are left alone, so each change falls in the stream.
    // Every copy starts from the good data and carries a single change.
    for (size_t at = 4; at + 1 < data.size(); at++)
        for (uint8_t flip : {0x01, 0x10, 0xFF}) {
            const bytes bad = changed(data, at, data[at] ^ flip);
            data_check check;
            const bytes out = decoded(bad, check);
            if (check.exact()) {
                // The comparison is with liblhasa and not with input: a changed stream may be
                // exact and still expand to other bytes.
                EXPECT_TRUE(out == decode_module(bad)) << at;
            } else {
                refused++;
            }
        }
    // Without this the test would also pass with a decoder that calls every changed stream exact
    // and agrees with liblhasa.
    EXPECT_GT(refused, 0);
}

} // namespace
