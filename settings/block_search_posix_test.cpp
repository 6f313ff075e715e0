// The settings-block search over streams that fail under it as POSIX's C
// library fails them: one that cannot be read, one that cannot be positioned.
#include "kit/files/test_support.h"
#include "settings/image.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(block_search_stream, read_failure_is_error_9_and_seek_failure_error_7) {
    kit_test::temp_cwd cwd{"block_search"};
    std::ofstream("image", std::ios::binary) << std::string(0x40000, '\xFF');
    uint32_t offset = 0;
    FILE* write_only = std::fopen("image", "ab");
    EXPECT_EQ(search_settings_block(write_only, offset), 9);
    EXPECT_EQ(read_settings_block(write_only, 0x30000), 9);
    std::fclose(write_only);

    FILE* pipe_stream = popen("true", "r");
    EXPECT_EQ(search_settings_block(pipe_stream, offset), 7);
    EXPECT_EQ(read_settings_block(pipe_stream, 0x30000), 7);
    pclose(pipe_stream);
}

} // namespace
