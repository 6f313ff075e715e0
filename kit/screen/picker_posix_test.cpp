// The file picker where POSIX lets the current directory go away under it.
#include "kit/files/test_support.h"
#include "kit/screen/screen.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(picker_posix, nothing_listed_gives_nothing) {
    kit_test::temp_cwd cwd{"kit_picker_posix"};
    kit::start_headless();
    fs::path gone = cwd.root / "gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    fs::remove(gone);
    int opened = 0;
    EXPECT_EQ(
        kit::pick_file({3, 9, 20, 66, kit::border_single, 0x1F, 0x70, "*.*", [&] { ++opened; }}),
        "");
    EXPECT_EQ(opened, 0);
}

} // namespace
