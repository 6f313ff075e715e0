#include "kit/files/files.h"
#include "kit/files/test_support.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A temporary directory made current for each test.
class dos_files : public testing::Test {
  protected:
    kit_test::temp_cwd cwd{"kit_dos"};
    const fs::path& root = cwd.root;
    void TearDown() override { kit::dos_close_all(); }
    static void make(const fs::path& path, const char* text, unsigned mode = 0644) {
        fs::create_directories(path.parent_path().empty() ? "." : path.parent_path());
        std::ofstream(path) << text;
        fs::permissions(path, static_cast<fs::perms>(mode));
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

struct open_case {
    const char* name;
    const char* mode;
    int error; // 0: opens
};

// A file without any write permission bit refuses every writing mode, root
// included; reading still works.
TEST_F(dos_files, read_only_file_refuses_writing_modes) {
    make("RO.BIN", "data", 0444);
    const open_case cases[] = {{"RO.BIN", "rb", 0},
                               {"RO.BIN", "rb+", EACCES},
                               {"RO.BIN", "wb+", EACCES},
                               {"RO.BIN", "ab", EACCES},
                               {"ro.bin", "rb+", EACCES}};
    for (const auto& c : cases) {
        errno = 0;
        FILE* f = kit::dos_fopen(c.name, c.mode);
        EXPECT_EQ(f != nullptr, c.error == 0) << c.name << " " << c.mode;
        if (f)
            kit::dos_fclose(f);
        else
            EXPECT_EQ(errno, c.error) << c.name << " " << c.mode;
    }
    EXPECT_EQ(read("RO.BIN"), "data");
    EXPECT_EQ(kit::dos_remove("RO.BIN"), -1);
    EXPECT_TRUE(fs::exists("RO.BIN"));
}

TEST_F(dos_files, wildcard_names_cannot_be_created) {
    for (const char* name : {"*.BIN", "OUT?.BIN", "sub\\*.*"}) {
        errno = 0;
        EXPECT_EQ(kit::dos_fopen(name, "wb+"), nullptr) << name;
        EXPECT_TRUE(errno == EINVAL || errno == ENOENT) << name;
    }
    EXPECT_TRUE(fs::is_empty(root));
}

// Names not found as typed open the one entry that matches ignoring case, in
// every directory of the path; '\' separates directories. New files keep the
// name as given.
TEST_F(dos_files, names_resolve_ignoring_case_and_backslashes) {
    make("Images/Board.ROM", "rom");
    make("SPLASH.MOD", "mod");
    const std::string absolute = root.string() + "/IMAGES\\board.ROM";
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {{"images\\board.rom", "rom"},
                 {"IMAGES/BOARD.ROM", "rom"},
                 {"splash.mod", "mod"},
                 {absolute.c_str(), "rom"}};
    for (const auto& c : cases) {
        FILE* f = kit::dos_fopen(c.typed, "rb+");
        ASSERT_NE(f, nullptr) << c.typed;
        char buf[8] = {};
        EXPECT_EQ(fread(buf, 1, 7, f), 3u);
        EXPECT_STREQ(buf, c.text) << c.typed;
        kit::dos_fclose(f);
    }
    FILE* f = kit::dos_fopen("images\\New.Bin", "wb+");
    ASSERT_NE(f, nullptr);
    kit::dos_fclose(f);
    EXPECT_TRUE(fs::exists("Images/New.Bin"));
    EXPECT_EQ(kit::dos_remove("splash.MOD"), 0);
    EXPECT_FALSE(fs::exists("SPLASH.MOD"));
    EXPECT_EQ(kit::dos_fopen("missing.bin", "rb"), nullptr);
}

TEST_F(dos_files, close_all_closes_what_is_still_open) {
    make("one", "1");
    FILE* a = kit::dos_fopen("one", "rb+");
    FILE* b = kit::dos_fopen("two", "wb+");
    ASSERT_TRUE(a && b);
    fputs("unflushed", b);
    EXPECT_EQ(kit::dos_fclose(a), 0);
    kit::dos_close_all(); // flushes and closes b, leaves a alone
    EXPECT_EQ(read("two"), "unflushed");
    kit::dos_close_all(); // nothing left: no double close
}

TEST_F(dos_files, printer_appends_with_carriage_returns) {
    test_host::unset_env("BIOSEDIT_PRN");
    kit::printer_print("ERROR: %s\n", "A.BMP");
    kit::printer_print("two\nlines\n");
    EXPECT_EQ(read("BIOSEDIT.PRN"), "ERROR: A.BMP\r\ntwo\r\nlines\r\n");
    test_host::set_env("BIOSEDIT_PRN", (root / "elsewhere.txt").string());
    EXPECT_EQ(kit::printer_print("%d\n", 42), 3);
    test_host::unset_env("BIOSEDIT_PRN");
    EXPECT_EQ(read("elsewhere.txt"), "42\r\n");
    EXPECT_EQ(read("BIOSEDIT.PRN"), "ERROR: A.BMP\r\ntwo\r\nlines\r\n");
}

TEST_F(dos_files, printer_redirected_hands_the_text_over_and_writes_no_file) {
    test_host::unset_env("BIOSEDIT_PRN");
    std::string got;
    kit::redirect_printer([&](const std::string& text) { got += text; });
    EXPECT_EQ(kit::printer_print("ERROR: %s\n", "A.BMP"), 13);
    kit::redirect_printer({});
    EXPECT_EQ(got, "ERROR: A.BMP\n");
    EXPECT_FALSE(fs::exists("BIOSEDIT.PRN"));
    kit::printer_print("back\n");
    EXPECT_EQ(read("BIOSEDIT.PRN"), "back\r\n");
}

} // namespace
