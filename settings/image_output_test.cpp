// The shared output path: which names may be written, and the output written
// over its own source (an in-place save) or refused part way.
#include "kit/files/files.h"
#include "kit/files/test_support.h"
#include "settings/codec.h"
#include "settings/image.h"
#include "settings/state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bytes = std::vector<uint8_t>;

bytes read_all(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

void write_all(const char* path, const bytes& data, unsigned mode = 0644) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    fs::permissions(path, static_cast<fs::perms>(mode));
}

struct name_case {
    const char* name;
    std::function<void()> arrange;
    bool source_given; // "src.img" is the stream the output is copied from
    output_check expected;
    const char* path; // the target's path, relative to the directory; "" when refused
    bool keeps_mode;  // the existing file's permission bits, else a new file's
};

const name_case name_cases[] = {
    {"new.img", [] {}, true, output_ok, "new.img", false},
    {"sub\\new.img", [] { fs::create_directory("sub"); }, true, output_ok, "sub/new.img", false},
    {"old.img", [] { write_all("OLD.IMG", {1}, 0640); }, true, output_ok, "OLD.IMG", true},
    {"a*.img", [] {}, true, output_wildcard, "", false},
    {"ro.img", [] { write_all("ro.img", {1}, 0444); }, true, output_read_only, "", false},
    {"sub", [] { fs::create_directory("sub"); }, true, output_not_regular, "", false},
    {"SRC.IMG", [] {}, true, output_is_source, "", false},
    {"src.img", [] {}, false, output_ok, "src.img", true}, // a save in place
};

TEST(check_output_name, refuses_what_a_save_must_not_replace) {
    for (const name_case& c : name_cases) {
        kit_test::temp_cwd cwd{"output_name"};
        write_all("src.img", {1, 2, 3}, 0600);
        c.arrange();
        FILE* source = kit::dos_fopen("src.img", "rb");
        output_target target;
        EXPECT_EQ(check_output_name(c.name, c.source_given ? source : nullptr, target), c.expected)
            << c.name;
        if (c.expected == output_ok) {
            fs::path expected = fs::weakly_canonical(c.path);
            EXPECT_EQ(fs::weakly_canonical(target.path), expected) << c.name;
            unsigned mode = c.keeps_mode ? kit::dos_status(c.path).mode : kit::new_file_mode();
            EXPECT_EQ(target.mode, mode) << c.name;
        }
        kit::dos_close_all();
    }
}

// An image of 0x40000 bytes with a settings block at 0x30100.
constexpr uint32_t at = 0x30100;
bytes test_image() {
    bytes image(0x40000, 0xFF);
    std::memcpy(image.data() + at, "BCPOEM", 6);
    image[at + 72] = 12;
    return image;
}

class write_output_test : public ::testing::Test {
  protected:
    kit_test::temp_cwd cwd{"write_output"};
    // Reads the block of "image" and saves an edit of it as `name`.
    int save(const char* name, uint32_t offset) {
        FILE* source = open_image("image", "rb");
        EXPECT_EQ(read_settings_block(source, at), 0);
        settings::state.settings_values.summary_screen ^= 1;
        output_target target;
        output_file output;
        EXPECT_EQ(check_output_name(name, nullptr, target), output_ok);
        EXPECT_EQ(open_output(target, output), 0);
        int result = write_output(source, offset, output);
        kit::dos_fclose(source);
        return result;
    }
    static std::vector<std::string> files() {
        std::vector<std::string> names;
        for (auto& entry : fs::directory_iterator("."))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(write_output_test, replaces_its_own_source_with_the_edit_and_the_same_sum) {
    bytes image = test_image();
    write_all("image", image);
    ASSERT_EQ(save("image", at), 0);
    bytes out = read_all("image");
    ASSERT_EQ(out.size(), image.size());
    uint8_t sum_before = 0, sum_after = 0;
    // The sums wrap modulo 256. Clearing bit 0x08 of byte 15 turns 0xFF into 0xF7, so the other
    // bytes of the block must together gain 8 to keep the sum.
    for (int i = 0; i < settings_block_size; ++i) {
        sum_before += image[at + i];
        sum_after += out[at + i];
    }
    EXPECT_EQ(sum_after, sum_before);
    EXPECT_EQ(out[at + 15] ^ image[at + 15], 0x08); // summary screen
    EXPECT_EQ(files(), std::vector<std::string>{"image"});
}

TEST_F(write_output_test, without_the_signature_at_the_offset_leaves_the_target_and_no_temporary) {
    write_all("image", test_image());
    write_all("out.img", {7, 7, 7});
    // One byte past the block's start the text begins with "CPOEM", so the signature does not
    // match there and the write is refused.
    EXPECT_EQ(save("out.img", at + 1), image_error::write_failed);
    EXPECT_EQ(read_all("out.img"), (bytes{7, 7, 7}));
    EXPECT_EQ(files().size(), 2u);
}

} // namespace
