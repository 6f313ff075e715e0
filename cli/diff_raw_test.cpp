// diff tells settings apart by their raw numbers, not by the texts shown:
// two codes that both show "???" differ, the same code twice does not.
#include "cli/test_support.h"

#include <algorithm>
#include <cstring>

namespace {

// The sample image with the low three bits of the settings block's byte 17
// (installed_os, whose codes 2 to 7 name no entry) set to `code`.
void write_with_installed_os(const std::string& path, uint8_t code) {
    bytes image = make_sample(path);
    const char signature[] = "BCPOEM";
    auto at = std::search(image.begin(), image.end(), signature, signature + 6);
    ASSERT_NE(at, image.end());
    uint8_t& byte = *(at + 17);
    byte = uint8_t((byte & ~7) | code);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
}

TEST(diff_raw, two_codes_that_both_show_question_marks_differ) {
    scratch_dir dir;
    write_with_installed_os(dir / "a.rom", 2);
    write_with_installed_os(dir / "b.rom", 3);
    write_with_installed_os(dir / "c.rom", 2);

    cli_run differ = run_cli({"diff", dir / "a.rom", dir / "b.rom"});
    EXPECT_EQ(differ.status, 1) << differ.err;
    EXPECT_EQ(std::count(differ.out.begin(), differ.out.end(), '\n'), 1) << differ.out;
    EXPECT_NE(differ.out.find("installed_os\t"), std::string::npos) << differ.out;
    EXPECT_NE(differ.out.find("\t??? (raw 2)\t??? (raw 3)\n"), std::string::npos) << differ.out;

    cli_run same = run_cli({"diff", dir / "a.rom", dir / "c.rom"});
    EXPECT_EQ(same.status, 0) << same.out;
    EXPECT_EQ(same.out, "");
}

} // namespace
