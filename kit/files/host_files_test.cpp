// The host side of the file layer, as both hosts must give it: file status,
// identity, the lock of a working copy, unique files and the replace over a
// file that is still open.
#include "kit/files/files.h"
#include "kit/files/test_support.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class host_files : public testing::Test {
  protected:
    kit_test::temp_cwd cwd{"kit_host_files"};
    void SetUp() override {
        std::ofstream("Image.ROM") << "12345";
        std::ofstream("other.rom") << "other";
        fs::create_directory("sub");
    }
    void TearDown() override { kit::dos_close_all(); }
};

TEST_F(host_files, status_by_name_and_by_stream) {
    const struct {
        const char* name;
        kit::file_type type;
        uint64_t size;
    } cases[] = {{"Image.ROM", kit::file_regular, 5},
                 {"sub", kit::file_directory, 0},
                 {"missing.rom", kit::file_missing, 0}};
    for (const auto& c : cases) {
        kit::file_status status = kit::dos_status(c.name);
        EXPECT_EQ(status.type, c.type) << c.name;
        EXPECT_EQ(status.size, c.size) << c.name;
    }
    FILE* stream = kit::dos_fopen("Image.ROM", "rb");
    ASSERT_NE(stream, nullptr);
    kit::file_status status;
    ASSERT_TRUE(kit::stream_status(stream, status));
    EXPECT_EQ(status.type, kit::file_regular);
    EXPECT_EQ(status.size, 5u);
}

TEST_F(host_files, same_file_whatever_the_name_and_the_real_path_of_a_stream) {
    FILE* a = kit::dos_fopen("Image.ROM", "rb");
    FILE* b = kit::dos_fopen(".\\image.rom", "rb+");
    FILE* c = kit::dos_fopen("other.rom", "rb");
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(kit::same_file(a, b));
    EXPECT_FALSE(kit::same_file(a, c));
    EXPECT_EQ(fs::path(kit::real_path(b)), fs::canonical("Image.ROM"));
}

// The lock keeps out a second lock, wherever it is taken from, and nobody's
// reading or writing; closing the stream gives it up.
TEST_F(host_files, a_locked_file_refuses_a_second_lock_until_closed) {
    FILE* lock = kit::dos_lock_file("Image.ROM");
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(kit::dos_locked_elsewhere("Image.ROM", lock));
    EXPECT_TRUE(kit::dos_locked_elsewhere("image.rom", nullptr));
    errno = 0;
    EXPECT_EQ(kit::dos_lock_file("Image.ROM"), nullptr);
    EXPECT_EQ(errno, EWOULDBLOCK);
    FILE* writer = kit::dos_fopen("Image.ROM", "rb+");
    ASSERT_NE(writer, nullptr);
    EXPECT_GE(std::fputs("ab", writer), 0);
    kit::dos_fclose(writer);
    EXPECT_EQ(contents("Image.ROM"), "ab345");
    std::fclose(lock);
    EXPECT_FALSE(kit::dos_locked_elsewhere("Image.ROM", nullptr));
    FILE* again = kit::dos_lock_file("Image.ROM");
    EXPECT_NE(again, nullptr);
    if (again) std::fclose(again);
    EXPECT_FALSE(kit::dos_locked_elsewhere("missing.rom", nullptr));
}

// Unique names in the folder of the prefix; a save in place: the new file
// replaces the image the program still reads.
TEST_F(host_files, a_unique_file_replaces_a_file_that_is_still_open) {
    std::string in_sub;
    FILE* elsewhere = kit::create_unique_file("sub/.save-", kit::new_file_mode(), in_sub);
    ASSERT_NE(elsewhere, nullptr);
    std::fclose(elsewhere);
    EXPECT_EQ(fs::path(in_sub).parent_path(), fs::path("sub"));
    EXPECT_EQ(fs::path(in_sub).filename().string().size(), std::string(".save-").size() + 6);

    FILE* source = kit::dos_fopen("Image.ROM", "rb");
    ASSERT_NE(source, nullptr);
    std::string path;
    FILE* temp = kit::create_unique_file(".save-", kit::new_file_mode(), path);
    ASSERT_NE(temp, nullptr);
    EXPECT_NE(fs::path(path).filename(), fs::path(in_sub).filename());
    EXPECT_GE(std::fputs("new", temp), 0);
    EXPECT_EQ(std::fclose(temp), 0);
    EXPECT_EQ(kit::replace_atomically(path, "Image.ROM"), 0);
    EXPECT_EQ(contents("Image.ROM"), "new");
    EXPECT_FALSE(fs::exists(path));
    kit::dos_fclose(source);
    EXPECT_EQ(kit::replace_atomically(in_sub, "sub/missing/x.rom"), -1);
}

} // namespace
