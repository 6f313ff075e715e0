// The error window and the fatal exit.
#include "editor/test_support.h"

#include <cerrno>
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

// A run stopped in a directory where another run holds the working copy
// leaves that run's module files, which it may be building or placing.
TEST_F(error_window, fatal_exit_leaves_the_module_files_of_another_run) {
    kit::own_file_check check;
    FILE* other_run = kit::dos_create_own(working_copy_name, true, check);
    ASSERT_NE(other_run, nullptr);
    for (const char* name : {"SPLASH.MOD", "VIDFILE.MOD"})
        write_all(name, {1});
    kit::push_keys({kit::key::enter});
    EXPECT_EXIT(fatal_exit(3), ::testing::ExitedWithCode(3), "");
    EXPECT_TRUE(std::filesystem::exists("SPLASH.MOD"));
    EXPECT_TRUE(std::filesystem::exists("VIDFILE.MOD"));
    std::fclose(other_run);
}

// After the terminal is given back, standard error gets one line: the number
// and text, the file concerned, and the reason given or the system's reason.
struct closing_case {
    const char* name;
    void (*raise)();
    int status;
    const char* line;
};

const closing_case closing_cases[] = {
    {"no_file", [] { fatal_exit(1); }, 1, "biosedit: ERROR 01 No input file selected\n"},
    {"no_file_and_a_stale_errno",
     [] {
         errno = ENOENT;
         fatal_exit(0);
     },
     25, "biosedit: ERROR 00 Internal Program Error\n"},
    {"file_and_system_reason",
     [] {
         errno = EISDIR;
         fatal_exit_on(3, "QN____QN.BAK");
     },
     3, "biosedit: ERROR 03 Cannot open backup file: QN____QN.BAK: Is a directory\n"},
    {"file_without_a_system_reason",
     [] {
         errno = 0;
         fatal_exit_on(8, "out.img");
     },
     8, "biosedit: ERROR 08 File Write Error: out.img\n"},
    {"reason_given_over_the_system_one",
     [] {
         errno = EACCES;
         fatal_exit_on(2, "SAMPLE.IMG", "not a regular file");
     },
     2, "biosedit: ERROR 02 Cannot open source file: SAMPLE.IMG: not a regular file\n"},
    {"error_window_that_cannot_open",
     [] {
         window_memory_fails = true;
         errno = ENOSPC;
         fatal_exit_on(10, "full/out.img");
     },
     10,
     "biosedit: ERROR 10 No output file selected: full/out.img: No space left on device (the "
     "error window could not be opened)\n"},
    {"error_window_that_cannot_open_without_a_fatal_exit",
     [] {
         window_memory_fails = true;
         show_error(5);
     },
     5,
     "biosedit: ERROR 05 Unable to locate BCPOEM structure! (the error window could not be "
     "opened)\n"},
};

class closing_line : public scratch_test, public ::testing::WithParamInterface<closing_case> {};

TEST_P(closing_line, names_the_error_the_file_and_the_reason) {
    const closing_case& c = GetParam();
    write_all("SPLASH.MOD", {1});
    kit::push_keys({kit::key::enter});
    EXPECT_EXIT(c.raise(), ::testing::ExitedWithCode(c.status), ::testing::Eq(c.line));
    EXPECT_FALSE(std::filesystem::exists("SPLASH.MOD"));
}

// Alt+X answered Yes in the error window's wait is a normal exit: no error
// line, even where a save before has lines to write at the exit.
TEST_F(error_window, quit_in_its_key_wait_leaves_no_error_line) {
    const kit::hot_key quit[] = {{kit::key::alt_x, confirm_quit}};
    kit::replace_hot_keys({quit, 1});
    kit::push_keys({kit::key::alt_x, 'y'});
    EXPECT_EXIT(
        {
            note_file_written("out.img");
            fatal_exit_on(6, working_copy_name);
        },
        ::testing::ExitedWithCode(0), ::testing::Eq(""));
}

INSTANTIATE_TEST_SUITE_P(cases, closing_line, ::testing::ValuesIn(closing_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
