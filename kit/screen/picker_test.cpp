#include "kit/files/test_support.h"
#include "kit/screen/screen.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kit::key;

// A temporary tree, made the current directory for the test:
//   root/ b_dir/ (inner.bmp, deep/) A_dir/ Zeta.BMP logo.bmp notes.txt README
class picker : public testing::Test {
  protected:
    kit_test::temp_cwd cwd{"kit_picker"};
    const fs::path& root = cwd.root;
    void SetUp() override {
        fs::create_directories(root / "b_dir" / "deep");
        fs::create_directory(root / "A_dir");
        for (const char* file : {"Zeta.BMP", "logo.bmp", "notes.txt", "README", "b_dir/inner.bmp"})
            std::ofstream(root / file) << "x";
        kit::start_headless();
    }
    std::string pick(const char* pattern) {
        return kit::pick_file({3, 9, 20, 66, kit::border_single, 0x1F, 0x70, pattern, [this] {
                                   ++opened;
                                   kit::shadow_window();
                               }});
    }
    int opened = 0;
};

// What the picker showed, read off the screen from inside its key wait by a
// hot key.
std::vector<std::string> seen;
std::string title;
void look() {
    for (int row = 4; row < 20; ++row) {
        std::string text = kit::row_text(row).substr(11, 54);
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) seen.push_back(text);
    }
    title = kit::row_text(3);
}
constexpr uint16_t f1 = 0x3B00;
const kit::hot_key look_key[] = {{f1, look}};

TEST_F(picker, directories_first_then_matching_files_each_sorted) {
    seen.clear();
    kit::replace_hot_keys({look_key, 1});
    kit::push_keys({f1, esc});
    EXPECT_EQ(pick("*.BMP"), "");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"..", "A_dir/", "b_dir/", "logo.bmp", "Zeta.BMP"}));
    // The directory and pattern, cut at the left (after "...") when the
    // temporary directory's path is longer than the border.
    const std::string shown = root.generic_string() + "/*.BMP";
    const size_t start = title.find_first_not_of("\xDA\xC4 ");
    const size_t end = title.find(' ', start);
    ASSERT_NE(end, std::string::npos) << title;
    std::string text = title.substr(start, end - start);
    if (text.rfind("...", 0) == 0) text.erase(0, 3);
    EXPECT_GE(text.size(), 10u) << title;
    EXPECT_TRUE(shown.ends_with(text)) << title;
    EXPECT_EQ(kit::cell_at(4, 10).attr, 0x07) << "the window and its shadow are gone";
}

struct path_case {
    const char* name;
    const char* pattern;
    std::vector<uint16_t> keys;
    const char* chosen; // relative to the tree, "" for none
};

class picker_keys : public picker, public testing::WithParamInterface<path_case> {};

TEST_P(picker_keys, returns_full_path_or_nothing) {
    for (uint16_t k : GetParam().keys)
        kit::push_keys({k});
    std::string expected = *GetParam().chosen ? (root / GetParam().chosen).generic_string() : "";
    EXPECT_EQ(pick(GetParam().pattern), expected);
    EXPECT_EQ(kit::active_window(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    kit, picker_keys,
    testing::Values(
        path_case{"esc_gives_nothing", "*.*", {esc}, ""},
        path_case{"last_file", "*.*", {end, enter}, "Zeta.BMP"},
        path_case{"star_dot_star_lists_names_without_dot", "*.*", {end, up, enter}, "README"},
        path_case{
            "descend_into_directory", "*.bmp", {down, down, enter, end, enter}, "b_dir/inner.bmp"},
        path_case{
            "dot_dot_goes_back_up", "*.bmp", {down, down, enter, enter, end, enter}, "Zeta.BMP"},
        path_case{
            "home_and_moves_stop_at_ends", "*.txt", {up, end, down, down, enter}, "notes.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(picker, long_list_scrolls_with_the_bar) {
    for (int i = 0; i < 40; ++i)
        std::ofstream(root / ("f" + std::to_string(100 + i))) << "";
    kit::push_keys({end, enter});
    EXPECT_EQ(pick("f*"), (root / "f139").generic_string());
    kit::push_keys({page_down, page_down, page_up, down, enter});
    // 16 rows a page: index 17 after "..", A_dir/ and b_dir/.
    EXPECT_EQ(pick("f*"), (root / "f114").generic_string());
}

} // namespace
