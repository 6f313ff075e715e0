// The DOS file helpers where POSIX differs from DOS: names that differ only in
// case, and FIFOs.
#include "kit/files/files.h"
#include "kit/files/test_support.h"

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

} // namespace
