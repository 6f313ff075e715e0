// Start-up, the main menu and the dialogues, driven through the headless kit.
#include "editor/test_support.h"
#include "settings/codec.h"
#include "settings/form/form.h"
#include "settings/state.h"

#include <cstring>

namespace {

class start_up : public scratch_test {
  protected:
    void SetUp() override {
        scratch_test::SetUp();
        source = make_sample("source.img");
    }
    // Starts the editor with `args` and runs it until the keys run out.
    void run(std::vector<std::string> args) {
        args.insert(args.begin(), "biosedit");
        until_keys_run_out([&] {
            std::vector<char*> argv;
            argv.reserve(args.size());
            for (auto& a : args)
                argv.push_back(a.data());
            run_editor(static_cast<int>(argv.size()), argv.data(), editor_actions{});
        });
    }
    bytes source;
};

void expect_text(int row, int col, const std::string& text, uint8_t attr) {
    EXPECT_EQ(kit::row_text(row).substr(col, text.size()), text) << "row " << row;
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(attr_at(row, col + i), attr) << text << " at " << i;
}

struct menu_entry {
    int row;
    const char* text;
    // For example, the x of "Save and Exit" is at index 10.
    int quick; // index of the quick-select character
};
// Screen rows are the menu's top row 5 plus the item's own row: "Save and Exit" has item row 8 and
// so stands on 13. Text starts at column 30, one right of the menu's left edge at 29.
const menu_entry menu_entries[] = {
    {6, "Edit Defaults", 0},  {8, "Load Original Values", 5}, {10, "Add New Logo", 8},
    {11, "Add New Video", 8}, {13, "Save and Exit", 10},      {14, "Quit Without Saving", 0},
};

// The bar on entry `bar`, every other entry in its text and quick colours.
void expect_main_menu(int bar) {
    expect_text(24, 2, "QN BIOS EDITOR", 0x1F);
    expect_text(24, 31, "Press [ESC] to Exit", 0x1E);
    expect_text(24, 69, "Rls. 0.06", 0x1F);
    EXPECT_NE(kit::row_text(4).substr(28, 24).find("[ MAIN MENU ]"), std::string::npos);
    for (int i = 0; i < 6; ++i) {
        const menu_entry& e = menu_entries[i];
        EXPECT_EQ(kit::row_text(e.row).substr(30, std::strlen(e.text)), e.text);
        if (i == bar) {
            EXPECT_EQ(attr_at(e.row, 31), 0x7F) << e.text;
            continue;
        }
        EXPECT_EQ(attr_at(e.row, 30 + e.quick), 0x1E) << e.text;
        // The plain colour is sampled at the first letter, or at the second when the first is the
        // quick-select one.
        EXPECT_EQ(attr_at(e.row, 30 + (e.quick == 0 ? 1 : 0)), 0x1F) << e.text;
    }
    // The interior rows between and around the entries must be blank over their full width,
    // columns 29 to 50.
    for (int row : {5, 7, 9, 12, 15})
        EXPECT_EQ(kit::row_text(row).substr(29, 22), std::string(22, ' ')) << row;
}

TEST_F(start_up, one_argument_opens_the_image_and_shows_the_main_menu) {
    run({"source.img"});
    expect_main_menu(0);
    EXPECT_EQ(editor::state.block_offset, 0x3C010u);
    EXPECT_EQ(read_all(working_copy_name), source);
    EXPECT_EQ(kit::row_text(22).find("SELECT SOURCE FILE"), std::string::npos);
    // by default a page that cannot open ends through the error window
    EXPECT_EQ(editor::state.actions.form_fatal, &fatal_exit);
    EXPECT_TRUE(kit::cursor_hidden()); // the menu is worked with its bar
}

TEST_F(start_up, no_or_two_arguments_show_the_source_picker) {
    // These give argc 1 and 3, on either side of the accepted 2.
    for (const auto& args : {std::vector<std::string>{}, {"source.img", "other.img"}}) {
        kit::start_headless();
        run(args);
        EXPECT_EQ(kit::row_text(22).substr(31, 18), "SELECT SOURCE FILE");
        EXPECT_FALSE(std::filesystem::exists(working_copy_name));
        EXPECT_TRUE(kit::cursor_hidden());
    }
}

TEST_F(start_up, esc_in_the_source_picker_is_error_1_and_makes_no_working_copy) {
    kit::push_keys({kit::key::esc, kit::key::enter});
    EXPECT_EXIT(run({}), ::testing::ExitedWithCode(1), "");
    EXPECT_FALSE(std::filesystem::exists(working_copy_name));
}

TEST_F(start_up, alt_x_in_the_source_picker_asks_and_no_goes_on_picking) {
    kit::push_keys({kit::key::alt_x});
    run({});
    EXPECT_NE(kit::row_text(11).find("Quit without saving?"), std::string::npos);
    kit::start_headless();
    kit::push_keys({kit::key::alt_x, 'n'});
    run({});
    std::string after_no = kit::screen_text();
    kit::start_headless();
    // The reference run never opens the question, so equal screens prove that answering no removed
    // it completely.
    run({});
    EXPECT_EQ(kit::screen_text(), after_no);
}

TEST_F(start_up, alt_x_yes_before_a_working_copy_exists_ends_with_0_and_keeps_an_old_one) {
    write_all(working_copy_name, {1, 2, 3});
    kit::push_keys({kit::key::alt_x, 'y'});
    EXPECT_EXIT(run({}), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_all(working_copy_name), (bytes{1, 2, 3}));
}

TEST_F(start_up, the_bar_stays_on_an_entry_after_its_action_and_starts_again_after_esc) {
    // The quick key moves the bar to entry 1 and runs it; declining returns to the same menu call,
    // which keeps the bar there.
    kit::push_keys({'o', 'n'});
    run({"source.img"});
    expect_main_menu(1);
    kit::start_headless();
    // Esc ends that menu call, and after the no the main loop starts a new one, with the bar back
    // on entry 0 rather than 2.
    kit::push_keys({kit::key::down, kit::key::down, kit::key::esc, 'n'});
    run({"source.img"});
    expect_main_menu(0);
}

TEST_F(start_up, exit_asks_to_save_and_esc_there_leaves_without_saving) {
    kit::push_keys({kit::key::esc, 'y', kit::key::esc});
    EXPECT_EXIT(run({"source.img"}), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(files_here(), (std::vector<std::string>{"source.img"}));
}

TEST_F(start_up, save_changes_stays_behind_the_output_prompt) {
    kit::push_keys({kit::key::esc, kit::key::enter, kit::key::enter});
    run({"source.img"});
    EXPECT_NE(kit::row_text(10).find("Output filename:"), std::string::npos);
    EXPECT_EQ(attr_at(13, 30), 0x4F); // the question window's border, below the prompt
    EXPECT_EQ(attr_at(13, 53), 0x07); // and its shadow
}

TEST_F(start_up, a_cancelled_save_comes_back_to_the_menu_with_the_frame_intact) {
    run({"source.img"});
    std::string menu = kit::screen_text();
    for (uint16_t opener : {uint16_t('x'), kit::key::esc}) {
        kit::start_headless();
        // Both routes share their last three keys; the one through Esc needs an extra yes because
        // the exit question comes before the save question.
        if (opener == 'x')
            kit::push_keys({'x', 'y', kit::key::esc, kit::key::esc, kit::key::enter});
        else
            kit::push_keys(
                {kit::key::esc, 'y', 'y', kit::key::esc, kit::key::esc, kit::key::enter});
        run({"source.img"});
        EXPECT_EQ(kit::screen_text(), menu);
        // The working copy is still there because the run has not ended.
        EXPECT_EQ(files_here(), (std::vector<std::string>{"QN____QN.BAK", "source.img"}));
    }
}

TEST_F(start_up, save_and_exit_writes_the_image_and_removes_the_working_copy) {
    kit::push_keys({'X', kit::key::enter});
    kit::push_text("out.img");
    kit::push_keys({kit::key::enter});
    EXPECT_EXIT(run({"source.img"}), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_all("out.img"), source);
    EXPECT_EQ(files_here(), (std::vector<std::string>{"out.img", "source.img"}));
}

TEST_F(start_up, restore_yes_brings_back_the_source_values) {
    make_working_copy("source.img");
    decoded_settings original = settings::state.settings_values;
    settings::state.settings_values.summary_screen ^= 1;
    settings::state.settings_values.mem_window[2].base = 0x1234;
    kit::push_keys({'n'});
    confirm_restore();
    EXPECT_EQ(settings::state.settings_values.mem_window[2].base, 0x1234);
    kit::push_keys({kit::key::enter});
    confirm_restore();
    EXPECT_EQ(std::memcmp(&settings::state.settings_values, &original, sizeof original), 0);
}

} // namespace
