#include "kit/screen/screen.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace kit::key;

int hot_runs;
void count_hot_key() {
    ++hot_runs;
}
// Two keys of one meaning, and one without a text, which the help leaves out.
const kit::hot_key hot_keys[] = {{alt_x, count_hot_key, "Alt+X", "ask \"Quit without saving?\""},
                                 {ctrl_c, count_hot_key, "Ctrl+C", "ask \"Quit without saving?\""},
                                 {page_up, count_hot_key}};

// A screen beneath the help: a frame and a window with its own cursor, shown.
void draw_screen_beneath() {
    kit::start_headless();
    hot_runs = 0;
    kit::replace_hot_keys({hot_keys, 3});
    kit::open_window(0, 0, 24, 79, kit::border_none, 0x1F, 0x1F);
    kit::put_text("a frame");
    kit::open_window(6, 10, 18, 70, kit::border_double, 0x4F, 0x4E);
    kit::put_text("a window\nits text");
    kit::set_cursor(1, 3);
    kit::show_cursor();
}

// F1, then any key (Alt+X here: it only closes the help): the wait goes on to
// the next key, and cells, cursor and active window are as before.
TEST(key_help, any_key_closes_it_and_the_screen_is_as_before) {
    draw_screen_beneath();
    std::unique_ptr<kit::cell[]> before(kit::save_screen());
    kit::window_handle active = kit::active_window();
    int row, col;
    kit::get_hw_cursor(row, col);
    kit::push_keys({f1, alt_x, 'z'});
    EXPECT_EQ(kit::key_char(kit::read_key(kit::key_help::main_menu)), 'z');
    std::unique_ptr<kit::cell[]> after(kit::save_screen());
    EXPECT_EQ(std::memcmp(before.get(), after.get(),
                          sizeof(kit::cell) * kit::screen_rows * kit::screen_cols),
              0);
    EXPECT_EQ(hot_runs, 0);
    EXPECT_EQ(kit::active_window(), active);
    EXPECT_FALSE(kit::cursor_hidden());
    int row_after, col_after;
    kit::get_hw_cursor(row_after, col_after);
    EXPECT_EQ(row_after * 100 + col_after, row * 100 + col);
    kit::get_cursor(row_after, col_after);
    EXPECT_EQ(row_after * 100 + col_after, 1 * 100 + 3);
}

// Shown over the screen while it waits: the screen's own keys (one line of
// each shown here), the hot keys with a text, one line for keys of one meaning.
struct help_case {
    const char* name;
    kit::key_help screen;
    const char* line;
};

class key_help_lines : public testing::TestWithParam<help_case> {};

TEST_P(key_help_lines, screen_keys_then_hot_keys) {
    draw_screen_beneath();
    kit::push_keys({f1});
    EXPECT_THROW(kit::read_key(GetParam().screen), kit::out_of_keys); // waits with the help shown
    std::string shown = kit::screen_text();
    EXPECT_NE(shown.find("[ KEYS ]"), std::string::npos);
    EXPECT_NE(shown.find(GetParam().line), std::string::npos) << shown;
    EXPECT_NE(shown.find("Alt+X, Ctrl+C  ask \"Quit without saving?\""), std::string::npos)
        << shown;
}

INSTANTIATE_TEST_SUITE_P(
    kit, key_help_lines,
    testing::Values(
        help_case{"main_menu", kit::key_help::main_menu, "Esc            leave"},
        help_case{"setup_pages", kit::key_help::setup_pages, "Left, Right    previous, next page"},
        help_case{"field_picker", kit::key_help::field_picker, "A letter       next choice"},
        help_case{"hex_entry", kit::key_help::hex_entry, "0-9, A-F       type the new value"},
        help_case{"file_picker", kit::key_help::file_picker, "PgUp, PgDn"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a wait has no key help, F1 is a key like any other.
TEST(key_help, none_leaves_f1_to_the_wait) {
    draw_screen_beneath();
    kit::push_keys({f1});
    EXPECT_EQ(kit::read_key(), f1);
}

} // namespace
