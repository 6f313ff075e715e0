#include "kit/files/test_support.h"
#include "kit/screen/screen.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace kit::key;

int hot_runs;
void count_hot_key() {
    ++hot_runs;
    // A hot key's function may move and show the cursor (a dialogue does).
    kit::open_window(9, 26, 13, 54, kit::border_single, 0x4F, 0x4F);
    kit::set_cursor(1, 5);
    kit::show_cursor();
    kit::close_window();
}
const kit::hot_key alt_x_binding[] = {{alt_x, count_hot_key}};

struct wait_case {
    const char* name;
    std::function<void()> wait; // ends after one Enter or Esc
};

class hot_key_in_wait : public testing::TestWithParam<wait_case> {
  protected:
    void SetUp() override {
        kit::start_headless();
        hot_runs = 0;
        kit::open_window(0, 0, 24, 79, kit::border_none, 0x1F, 0x1F);
        kit::set_cursor(3, 4);
        kit::hide_cursor();
    }
};

// Alt+X runs its function in every kind of wait, the wait goes on, and the
// cursor comes back where and how it was.
TEST_P(hot_key_in_wait, runs_bound_key_and_keeps_cursor) {
    kit::replace_hot_keys({alt_x_binding, 1});
    kit::push_keys({alt_x, alt_x, esc});
    EXPECT_NO_THROW(GetParam().wait());
    EXPECT_EQ(hot_runs, 2);
    EXPECT_TRUE(kit::cursor_hidden());
}

// With the list replaced by an empty one the key reaches the wait itself.
TEST_P(hot_key_in_wait, replaced_list_silences_it) {
    kit::hot_key_list old = kit::replace_hot_keys({alt_x_binding, 1});
    EXPECT_EQ(kit::replace_hot_keys({}).keys, alt_x_binding);
    kit::push_keys({alt_x, esc});
    EXPECT_NO_THROW(GetParam().wait());
    EXPECT_EQ(hot_runs, 0);
    kit::replace_hot_keys(old);
}

const kit::menu_item items[] = {{"One", 0, 0, 'O', 1, {}, {}, {}},
                                {"Two", 1, 0, 'T', 2, {}, {}, {}}};

INSTANTIATE_TEST_SUITE_P(
    kit, hot_key_in_wait,
    testing::Values(
        wait_case{"read_key",
                  [] {
                      uint16_t k;
                      while ((k = kit::read_key()) == alt_x) {
                      }
                      EXPECT_EQ(k, esc);
                  }},
        wait_case{"input_line",
                  [] {
                      char buf[13];
                      kit::input_line(buf, sizeof buf, "WWWW");
                  }},
        wait_case{"choose_key", [] { kit::choose_key("YN", 'Y'); }},
        wait_case{
            "run_menu",
            [] {
                kit::run_menu({5, 29, 15, 50, 5, 0x1F, 0x1B, 0x1F, 0x1E, 0x7F, false, 0, items, 2});
            }},
        wait_case{"pick_file",
                  [] {
                      kit_test::temp_cwd empty("kit_keys");
                      kit::pick_file({3, 9, 20, 66, 0, 0x1F, 0x70, "*.*", {}});
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(key_reader, cursor_position_kept_across_hot_key) {
    kit::start_headless();
    hot_runs = 0;
    kit::replace_hot_keys({alt_x_binding, 1});
    kit::open_window(9, 20, 11, 64, kit::border_single, 0x4F, 0x4F);
    kit::set_cursor(0, 7);
    kit::push_keys({alt_x, 'a'});
    EXPECT_EQ(kit::key_char(kit::read_key()), 'a');
    int row, col;
    kit::get_hw_cursor(row, col);
    EXPECT_EQ(row * 100 + col, 10 * 100 + 28);
    kit::get_cursor(row, col);
    EXPECT_EQ(row * 100 + col, 7);
}

TEST(key_reader, discard_drops_only_keys_typed_ahead) {
    kit::start_headless();
    kit::push_typeahead({'a', 'b'});
    kit::push_keys({'c'});
    EXPECT_TRUE(kit::key_waiting());
    kit::discard_keys();
    EXPECT_EQ(kit::read_key(), 'c');
    EXPECT_FALSE(kit::key_waiting());
    EXPECT_THROW(kit::read_key(), kit::out_of_keys);
    kit::push_typeahead({'x'});
    kit::push_keys({'y'});
    EXPECT_EQ(kit::read_key(), 'x'); // typed first, read first
}

TEST(key_reader, text_keys_carry_scan_codes) {
    kit::start_headless();
    kit::push_text("yX1 ");
    EXPECT_EQ(kit::read_key(), 0x1579);
    EXPECT_EQ(kit::read_key(), 0x2D58);
    EXPECT_EQ(kit::read_key(), 0x0231);
    EXPECT_EQ(kit::read_key(), 0x3920);
}

// A hot key bound to some screens runs in their waits only; elsewhere its
// key reaches the wait. Keys put ahead come before typed ones and pass no
// hot key, so a hot key's function can end the wait it interrupted.
int f2_runs;
const kit::hot_key menu_f2[] = {
    {kit::key::f2, [] { ++f2_runs; }, "F2", "count", kit::screen_bit(kit::key_help::main_menu)},
    {kit::key::f3, [] {
         kit::put_keys_ahead({esc, kit::key::f2});
     }}};

TEST(key_reader, hot_keys_of_some_screens_and_keys_put_ahead) {
    kit::start_headless();
    f2_runs = 0;
    kit::replace_hot_keys({menu_f2, 2});
    kit::push_keys({kit::key::f2, kit::key::f2, 'a'});
    EXPECT_EQ(kit::read_key(kit::key_help::main_menu), 'a');
    EXPECT_EQ(f2_runs, 2);
    kit::push_keys({kit::key::f2});
    EXPECT_EQ(kit::read_key(kit::key_help::file_picker), kit::key::f2);
    kit::push_keys({kit::key::f3, 'b'});
    EXPECT_EQ(kit::read_key(kit::key_help::main_menu), esc);
    EXPECT_EQ(kit::read_key(kit::key_help::main_menu), kit::key::f2); // not run: put ahead
    EXPECT_EQ(f2_runs, 2);
    EXPECT_EQ(kit::read_key(), 'b');
}

} // namespace
