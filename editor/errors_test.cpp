// The error window and the fatal exit.
#include "editor/test_support.h"

#include <cstdio>
#include <new>

namespace {
bool window_memory_fails = false;
} // namespace

// The kit asks for window memory with nothrow new; a test can make it fail.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (window_memory_fails) return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using error_window = scratch_test;

TEST_F(error_window, shows_number_text_and_prompt_at_their_places) {
    for (int number : {0, 5, 10, 24, 23}) {
        SCOPED_TRACE(number);
        kit::start_headless();
        until_keys_run_out([number] { show_error(number); });
        char title[16];
        std::snprintf(title, sizeof title, "ERROR %02d", number);
        EXPECT_EQ(kit::row_text(6).substr(36, 8), title);
        std::string text = error_texts[number];
        EXPECT_EQ(kit::row_text(8).substr(21, text.size()), text);
        EXPECT_EQ(kit::row_text(11).substr(35, 11), "Press a key");
        EXPECT_EQ(attr_at(11, 35), 0x4E);
        EXPECT_EQ(attr_at(8, 21), 0x4F);
        EXPECT_EQ(attr_at(5, 20), 0x4F); // border
        EXPECT_EQ(attr_at(12, 60), 0x4F);
        EXPECT_EQ(attr_at(6, 61), 0x07); // no shadow beside it or below it
        EXPECT_EQ(attr_at(13, 22), 0x07);
        EXPECT_TRUE(kit::cursor_hidden());
    }
    // The one text without leading blanks fills the row to column 56.
    EXPECT_EQ(kit::row_text(8).substr(21, 36), "BIOS must already have video present");
    EXPECT_EQ(kit::row_text(8)[57], ' ');
}

TEST_F(error_window, ignores_keys_typed_before_it_appeared_and_closes_on_a_key) {
    kit::push_typeahead({'a', kit::key::enter});
    until_keys_run_out([] { show_error(7); }); // waited in spite of the typed keys
    EXPECT_EQ(kit::row_text(6).substr(36, 8), "ERROR 07");
    kit::start_headless();
    std::string before = kit::screen_text();
    kit::push_keys({'z'});
    show_error(7);
    EXPECT_EQ(kit::screen_text(), before);
}

TEST_F(error_window, alt_x_in_its_key_wait_asks_quit_without_saving) {
    const kit::hot_key quit[] = {{kit::key::alt_x, confirm_quit}};
    kit::replace_hot_keys({quit, 1});
    kit::push_keys({kit::key::alt_x});
    until_keys_run_out([] { show_error(9); });
    EXPECT_NE(kit::row_text(11).find("Quit without saving?"), std::string::npos);
}

TEST_F(error_window, fatal_exit_ends_with_the_number_and_25_for_error_0) {
    for (int number = 0; number < error_count; ++number) {
        SCOPED_TRACE(number);
        for (const char* name : {"SPLASH.MOD", "VIDFILE.MOD", working_copy_name})
            write_all(name, {1});
        kit::push_keys({kit::key::enter});
        EXPECT_EXIT(fatal_exit(number), ::testing::ExitedWithCode(number == 0 ? 25 : number), "");
        EXPECT_FALSE(std::filesystem::exists("SPLASH.MOD"));
        EXPECT_FALSE(std::filesystem::exists("VIDFILE.MOD"));
        EXPECT_TRUE(std::filesystem::exists(working_copy_name));
    }
}

TEST_F(error_window, that_cannot_open_ends_with_a_plain_message_and_the_number) {
    write_all("SPLASH.MOD", {1});
    EXPECT_EXIT(
        {
            window_memory_fails = true;
            fatal_exit(5);
        },
        ::testing::ExitedWithCode(5), "ERROR 05: Unable to locate BCPOEM structure!");
    EXPECT_FALSE(std::filesystem::exists("SPLASH.MOD"));
    EXPECT_EXIT(
        {
            window_memory_fails = true;
            fatal_exit(0);
        },
        ::testing::ExitedWithCode(25), "ERROR 00: Internal Program Error");
}

} // namespace
