// The lhasa command extracts a level-0 .lzh archive wrapped around our stream.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "modules/compressor_test_support.h"

namespace {

uint16_t crc16(const bytes& data) { // CRC-16/ARC, as the archive header carries it
    uint16_t crc = 0;
    for (uint8_t b : data) {
        crc ^= b;
        for (int i = 0; i < 8; i++)
            crc = static_cast<uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

void put_le(bytes& out, uint32_t v, int n) {
    for (int i = 0; i < n; i++)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One member "name" whose -lh5- stream is the module data's, then the end mark.
bytes level0_archive(const std::string& name, const bytes& data, const bytes& module) {
    bytes stream(module.begin() + 4, module.end() - 1);
    bytes header = {'-', 'l', 'h', '5', '-'};
    put_le(header, static_cast<uint32_t>(stream.size()), 4);
    put_le(header, static_cast<uint32_t>(data.size()), 4);
    put_le(header, 0x5A210000, 4); // a DOS date and time
    header.push_back(0x20);        // attribute: archive
    header.push_back(0);           // header level
    header.push_back(static_cast<uint8_t>(name.size()));
    header.insert(header.end(), name.begin(), name.end());
    put_le(header, crc16(data), 2);
    uint8_t sum = 0;
    for (uint8_t b : header)
        sum = static_cast<uint8_t>(sum + b);
    // Reserved and pushed, not brace-initialised then grown: GCC 12 at -O3 reports a false
    // -Warray-bounds on inserting behind a two-byte initialiser list.
    bytes archive;
    archive.reserve(2 + header.size() + stream.size() + 1);
    archive.push_back(static_cast<uint8_t>(header.size()));
    archive.push_back(sum);
    archive.insert(archive.end(), header.begin(), header.end());
    archive.insert(archive.end(), stream.begin(), stream.end());
    archive.push_back(0);
    return archive;
}

bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

class LhasaCommand : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/lh5_lhasa_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string dir;
};

TEST_F(LhasaCommand, ExtractsWhatWeCompressed) {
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
