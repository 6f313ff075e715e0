#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "modules/compressor_test_support.h"
#include "modules/state.h"
#include "tests/host/test_host.h"

namespace {

struct vector_case {
    const char* name;
    std::string input;
    bytes module;
};

class compressor_vectors : public testing::TestWithParam<vector_case> {};

TEST_P(compressor_vectors, gives_the_known_module_data) {
    const vector_case& c = GetParam();
    EXPECT_EQ(compress_bytes(bytes(c.input.begin(), c.input.end())), c.module);
}

INSTANTIATE_TEST_SUITE_P(
    known, compressor_vectors,
    testing::Values(
        // one symbol in each table, the literal coded with no bits
        vector_case{
            "one_byte", "A", {0x01, 0, 0, 0, 0x00, 0x01, 0x00, 0x00, 0x04, 0x10, 0x00, 0x00}},
        // three literals, no distance code
        vector_case{
            "three_literals",
            "abc",
            {0x03, 0, 0, 0, 0x00, 0x03, 0x28, 0x08, 0x44, 0xc9, 0x13, 0x58, 0x02, 0x60, 0x00}},
        // a literal and a match of 3 at distance 1
        vector_case{
            "literal_and_match",
            "aaaa",
            {0x04, 0, 0, 0, 0x00, 0x02, 0x20, 0x04, 0x30, 0x11, 0x36, 0x45, 0x40, 0x10, 0x00}}),
    [](const testing::TestParamInfo<vector_case>& info) { return info.param.name; });

TEST(compress_module_data, skips_the_module_header) {
    bytes data(5000);
    for (size_t i = 0; i < data.size(); i++)
        data[i] = static_cast<uint8_t>(i * i >> 3);
    bytes with_header(27 + data.size(), 0xEE);
    std::copy(data.begin(), data.end(), with_header.begin() + 27);
    bytes module = compress_bytes(with_header, true);
    EXPECT_EQ(module, compress_bytes(data));
    EXPECT_EQ(module_expanded_size(module), data.size());
}

// Bytes past the end of the data take part in the last comparisons: the final
// "abc" matches "abcX" and "abcY" equally far. They must not come from the
// build before.
TEST(compress_module_data, output_does_not_depend_on_earlier_builds) {
    std::string s = "abcXabcYabc";
    bytes short_input(s.begin(), s.end());
    compress_bytes(bytes(20000, 'X'));
    bytes after_x = compress_bytes(short_input);
    compress_bytes(bytes(20000, 'Y'));
    bytes after_y = compress_bytes(short_input);
    EXPECT_EQ(after_x, after_y);
    EXPECT_EQ(decode_module(after_x), short_input);
}

// Data without repeated three-byte strings is all literals: nine bytes per
// group of eight. A group that would start with 24 bytes or less left of the
// 16384-byte buffer goes to the next block: 1818 groups, 14544 items.
TEST(compress_module_data, first_block_ends_where_the_item_buffer_is_full) {
    bytes data;
    for (int i = 0; data.size() < 40000; i++) {
        data.push_back(static_cast<uint8_t>(i >> 8));
        data.push_back(static_cast<uint8_t>(i));
    }
    bytes module = compress_bytes(data);
    ASSERT_GT(module.size(), 6u);
    EXPECT_EQ(module[4] << 8 | module[5], 14544);
    EXPECT_EQ(decode_module(module), data);
}

TEST(put_dword, writes_least_significant_byte_first) {
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    PutDword(0x12345678, f);
    EXPECT_EQ(read_stream(f), (bytes{0x78, 0x56, 0x34, 0x12}));
    fclose(f);
}

// The size field not written stops the compressor with status 1 and its
// line, before any data.
TEST(compress_module_data, stops_with_1_when_the_size_field_is_not_written) {
    modules::reset_state();
    std::filesystem::path dir = test_host::make_scratch_directory("compressor_test");
    std::string output = (dir / "out").string();
    std::fclose(std::fopen(output.c_str(), "wb"));
    FILE* input = tmpfile();
    FILE* read_only = std::fopen(output.c_str(), "rb");
    ASSERT_TRUE(input && read_only);
    EXPECT_EQ(CompressModuleData(input, false, read_only), 1);
    EXPECT_EQ(modules::state.stop.status, 1);
    EXPECT_EQ(modules::state.stop.line, "\nPutDword failed\n");
    fclose(read_only);
    fclose(input);
    std::filesystem::remove_all(dir);
}

} // namespace
