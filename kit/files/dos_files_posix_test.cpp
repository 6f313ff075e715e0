// The DOS file helpers where POSIX differs from DOS: names that differ only in
// case, FIFOs, and the private directory's permissions.
#include "kit/files/files.h"
#include "kit/files/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class dos_files_posix : public testing::Test {
  protected:
    kit_test::temp_cwd cwd{"kit_dos_posix"};
    void TearDown() override { kit::dos_close_all(); }
};

TEST_F(dos_files_posix, two_case_matches_open_neither) {
    std::ofstream("a.bin") << "lower";
    std::ofstream("A.BIN") << "upper";
    EXPECT_EQ(kit::dos_fopen("a.Bin", "rb"), nullptr);
    FILE* f = kit::dos_fopen("A.BIN", "rb");
    ASSERT_NE(f, nullptr); // exact name still opens
    kit::dos_fclose(f);
}

TEST_F(dos_files_posix, printer_that_nobody_reads_does_not_hold_the_program) {
    ASSERT_EQ(mkfifo("printer.fifo", 0644), 0);
    setenv("BIOSEDIT_PRN", (cwd.root / "printer.fifo").c_str(), 1);
    EXPECT_EQ(kit::printer_print("lost\n"), -1);
    unsetenv("BIOSEDIT_PRN");
}

TEST_F(dos_files_posix, private_directory_is_made_in_tmpdir_for_this_user_and_removed_whole) {
    const char* was = std::getenv("TMPDIR");
    const std::string tmpdir = was ? was : "";
    setenv("TMPDIR", cwd.root.c_str(), 1);
    std::string path;
    ASSERT_EQ(kit::create_private_directory("t-", path), 0);
    EXPECT_EQ(std::filesystem::path(path).parent_path(), cwd.root);
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_all);
    std::ofstream(std::filesystem::path(path) / "SPLASH.MOD") << "module";
    kit::remove_private_directory(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    if (was)
        setenv("TMPDIR", tmpdir.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(dos_files_posix, open_without_waiting_takes_a_fifo_that_has_no_writer) {
    ASSERT_EQ(mkfifo("input.fifo", 0644), 0);
    FILE* fifo = kit::dos_fopen_no_wait("INPUT.FIFO"); // the name rules of dos_fopen
    ASSERT_NE(fifo, nullptr);
    EXPECT_EQ(std::fgetc(fifo), EOF);
    kit::dos_fclose(fifo);
}

} // namespace
