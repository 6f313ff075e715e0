// The host side of the file layer, as both hosts must give it: file status,
// identity, the lock of a working copy, and new files put in place, also
// over a file that is still open.
#include "kit/files/files.h"
#include "kit/files/test_support.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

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
    kit::own_file_check check;
    FILE* lock = kit::dos_create_own("Image.ROM", true, check); // emptied once held
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(kit::dos_locked_elsewhere("Image.ROM", lock));
    EXPECT_TRUE(kit::dos_locked_elsewhere("image.rom", nullptr));
    errno = 0;
    EXPECT_EQ(kit::dos_create_own("Image.ROM", true, check), nullptr);
    EXPECT_EQ(errno, EWOULDBLOCK);
    FILE* writer = kit::dos_reopen(lock, "rb+");
    ASSERT_NE(writer, nullptr);
    EXPECT_GE(std::fputs("ab", writer), 0);
    kit::dos_fclose(writer);
    EXPECT_EQ(contents("Image.ROM"), "ab");
    std::fclose(lock);
    EXPECT_FALSE(kit::dos_locked_elsewhere("Image.ROM", nullptr));
    FILE* again = kit::dos_create_own("Image.ROM", true, check);
    EXPECT_NE(again, nullptr);
    if (again) std::fclose(again);
    EXPECT_FALSE(kit::dos_locked_elsewhere("missing.rom", nullptr));
}

// New files in the folder of the prefix; a save in place: the new file
// replaces the image the program still reads.
TEST_F(host_files, a_new_file_replaces_a_file_that_is_still_open) {
    kit::new_file elsewhere;
    ASSERT_EQ(kit::create_new_file("sub/.save-", kit::new_file_mode(), elsewhere), 0);
    EXPECT_GE(std::fputs("sub", elsewhere.stream), 0);
    EXPECT_EQ(kit::put_new_file_in_place(elsewhere, "sub/x.rom"), 0);
    EXPECT_EQ(contents("sub/x.rom"), "sub");

    FILE* source = kit::dos_fopen("Image.ROM", "rb");
    ASSERT_NE(source, nullptr);
    kit::new_file file;
    ASSERT_EQ(kit::create_new_file(".save-", kit::new_file_mode(), file), 0);
    EXPECT_GE(std::fputs("new", file.stream), 0);
    EXPECT_EQ(kit::put_new_file_in_place(file, "Image.ROM"), 0);
    EXPECT_EQ(contents("Image.ROM"), "new");
    kit::dos_fclose(source);

    kit::new_file lost;
    ASSERT_EQ(kit::create_new_file(".save-", kit::new_file_mode(), lost), 0);
    EXPECT_EQ(kit::put_new_file_in_place(lost, "sub/missing/x.rom"), -1);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Image.ROM", "other.rom", "sub"}));
}

} // namespace
