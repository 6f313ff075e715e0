// The lhasa command extracts a level-0 .lzh archive wrapped around our stream.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "modules/lzh_archive_test_support.h"

namespace {

bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

class lhasa_command : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/lh5_lhasa_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string dir;
};

TEST_F(lhasa_command, extracts_what_we_compressed) {
    bytes text;
    for (int i = 0; text.size() < 50000; i++) {
        std::string line = "line " + std::to_string(i * 7 % 1000) + " of the logo data\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    bytes varied(30000);
    for (size_t i = 0; i < varied.size(); i++)
        varied[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    const struct {
        std::string name;
        bytes data;
    } files[] = {// lower case: lhasa folds the names of level-0 members{"one.bin", {0x41}},
                 {"text.txt", text},
                 {"varied.bin", varied},
                 {"zeros.bin", bytes(70000, 0)}};

    for (const auto& f : files) {
        bytes archive = level0_archive(f.name, f.data, compress_bytes(f.data));
        std::string lzh = dir + "/" + f.name + ".lzh";
        std::ofstream(lzh, std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()),
                   static_cast<std::streamsize>(archive.size()));
        // lhasa checks the member's CRC as it extracts; a mismatch fails the command.
        std::string command = "cd '" + dir + "' && lhasa xqf '" + lzh + "' >log 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << f.name;
        EXPECT_TRUE(read_file(dir + "/" + f.name) == f.data) << f.name;
    }
}

} // namespace
