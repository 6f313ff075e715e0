// The settings-block search over images laid out byte by byte.
#include "kit/files/test_support.h"
#include "settings/codec.h"
#include "settings/image.h"
#include "settings/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;
// Must equal chunk_size of the search, or the offsets built from it below stop falling on chunk
// boundaries.
constexpr uint32_t chunk = 8192;

// A block of canonical codes (byte 72 a known divisor), so that decoding
// leaves it as it is.
bytes test_block() {
    bytes block(settings_block_size, 0);
    std::memcpy(block.data(), "BCPOEM", 6);
    block[10] = 0x5A;
    // High nibble 4 gives diskette_a 4, low nibble 0 gives diskette_b 0.
    block[11] = 0x40;
    block[71] = 0x7F;
    // 115200 / 9600 is 12, so decoding finds index 2 and writes 12 straight back. A 0 here would
    // be replaced by a known divisor and the byte comparison in the test would fail.
    block[72] = 12;
    return block;
}

// The placed texts are copied first and the block over them. Offset 0 can stand for no block
// because it lies before the search start.
struct search_case {
    const char* name;
    uint32_t image_size;
    std::vector<std::pair<uint32_t, std::string>> placed; // text put at an offset
    uint32_t block_at;                                    // where the full block goes; 0: none
    int64_t expected;                                     // the offset found, or -error number
};

// A 'B' at chunk - 9 has fewer than 10 bytes left in its chunk and so triggers the look-ahead;
// when it proves false, the next chunk starts at chunk - 8 and holds a signature at chunk - 6 as
// index 2. Error 5 comes from the search, error 9 from reading a block that was found but is not
// all there.
const search_case search_cases[] = {
    {"in_the_first_chunk", 0x40000, {}, 0x30100, 0x30100},
    {"at_the_search_start", 0x40000, {}, 0x30000, 0x30000},
    {"across_a_chunk_end", 0x40000, {}, 0x30000 + chunk - 3, 0x30000 + chunk - 3},
    {"first_byte_last_in_chunk", 0x40000, {}, 0x30000 + chunk - 1, 0x30000 + chunk - 1},
    {"false_B_then_signature_in_the_old_tail",
     0x40000,
     {{0x30000 + chunk - 9, "B"}},
     0x30000 + chunk - 6,
     0x30000 + chunk - 6},
    // The chunk that starts after the false 'B' runs past the file's end, so
    // the signature behind it is never searched.
    {"false_B_then_signature_in_the_old_tail_of_the_last_full_chunk",
     0x30000 + chunk + 100,
     {{0x30000 + chunk - 9, "B"}},
     0x30000 + chunk - 6,
     -5},
    {"false_B_in_tail_then_signature_in_a_later_chunk",
     0x40000,
     {{0x30000 + chunk - 2, "BCPO"}},
     0x34000,
     0x34000},
    {"partial_signatures_before_the_real_one",
     0x40000,
     {{0x30010, "BCPOE"}, {0x30020, "BBCPOEm"}},
     0x30030,
     0x30030},
    {"first_of_two_wins", 0x40000, {{0x38000, "BCPOEM"}}, 0x31000, 0x31000},
    {"one_before_the_search_start_is_ignored", 0x40000, {{0x2FFF0, "BCPOEM"}}, 0x32000, 0x32000},
    {"only_before_the_search_start", 0x40000, {{0x20000, "BCPOEM"}}, 0, -5},
    {"straddling_the_search_start", 0x40000, {{0x2FFFD, "BCPOEM"}}, 0, -5},
    {"none_at_all", 0x40000, {}, 0, -5},
    {"only_in_the_last_partial_chunk", 0x30000 + chunk + 200, {}, 0x30000 + chunk + 20, -5},
    {"image_of_exactly_0x30000_bytes", 0x30000, {}, 0, -5},
    {"image_shorter_than_0x30000", 0x10000, {}, 0, -5},
    {"cut_short_by_the_file_end", 0x30000 + 2 * chunk, {}, 0x30000 + 2 * chunk - 50, -9},
    {"signature_cut_by_the_file_end", 0x30000 + chunk, {{0x30000 + chunk - 4, "BCPO"}}, 0, -5},
};

class block_search : public ::testing::TestWithParam<search_case> {
  protected:
    kit_test::temp_cwd cwd{"block_search"};
};

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a test reopens it.
void write_all(const char* path, const bytes& data) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
}

TEST_P(block_search, finds_the_first_signature_or_fails_with_its_error) {
    const search_case& c = GetParam();
    bytes image(c.image_size, 0xFF);
    for (auto& [at, text] : c.placed)
        std::memcpy(image.data() + at, text.data(), text.size());
    bytes block = test_block();
    if (c.block_at) {
        size_t room = std::min<size_t>(block.size(), image.size() - c.block_at);
        std::memcpy(image.data() + c.block_at, block.data(), room);
    }
    write_all("image", image);
    FILE* stream = std::fopen("image", "rb");
    ASSERT_NE(stream, nullptr);
    uint32_t offset = 0;
    int result = search_settings_block(stream, offset);
    if (result == 0) result = read_settings_block(stream, offset);
    if (c.expected < 0) {
        EXPECT_EQ(result, -c.expected);
    } else {
        ASSERT_EQ(result, 0);
        EXPECT_EQ(offset, c.expected);
        EXPECT_EQ(bytes(settings::state.settings_block,
                        settings::state.settings_block + settings_block_size),
                  block);
        uint8_t sum = 0;
        for (uint8_t b : block)
            sum += b;
        EXPECT_EQ(settings::state.checksum_base, sum);
        EXPECT_EQ(settings::state.settings_values.diskette_a, 4); // 1.44 MB: the block was decoded
    }
    std::fclose(stream);
}

INSTANTIATE_TEST_SUITE_P(cases, block_search, ::testing::ValuesIn(search_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
