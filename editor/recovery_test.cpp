// The recovery file's text: every setting of the pages, changed, is written
// so that reading it back as bioscfg apply does gives the changed settings.
#include "editor/recovery.h"
#include "settings/codec.h"
#include "settings/field_text.h"
#include "settings/state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

// A value other than the opened one for every field: an option whose text
// no earlier option shares (the value read back by its text), or a number
// of the page's full width.
uint16_t other_value(const setting_key& key) {
    // Hex fields get 0xABC on a page of three digits and 0xBCDE otherwise, so a digit lost in
    // writing or reading shows. Options are numbered from 0, so the last of four is 3.
    const field_record& field = *key.field;
    if (field.kind == hex_field) return key.page->hex_digits == 3 ? 0xABC : 0xBCDE;
    return static_cast<uint16_t>(option_count(field.options) - 1);
}

TEST(recovery_text, every_changed_setting_reads_back_as_bioscfg_apply_takes_it) {
    settings::reset_state();
    keep_opened_settings();
    // key.field->value points into the shared settings state, so these writes change what
    // changed_settings compares with the kept values.
    for (const setting_key& key : setting_keys())
        *key.field->value = other_value(key);
    // A copy, because the reset below wipes the state it is taken from.
    const decoded_settings changed = settings::state.settings_values;
    std::vector<changed_setting> changes = changed_settings();
    // Fails if other_value gave some field its opened value, since that setting would then be
    // missing from the list.
    EXPECT_EQ(changes.size(), setting_keys().size());
    std::string text = recovery_text("my image.img", changes, {{"Logo", 6198, 4123}});

    // Without this reset the changed values would still stand, and the comparison at the end would
    // pass with nothing read back.
    settings::reset_state();
    std::istringstream lines(text);
    int settings = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line[0] == '#') continue;
        // In "summary_screen = Disabled" the separator is found at 14, so the key is the first 14
        // characters and the value starts at 17.
        size_t equals = line.find(" = ");
        ASSERT_NE(equals, std::string::npos) << line;
        const setting_key* key = find_setting_key(line.substr(0, equals));
        ASSERT_NE(key, nullptr) << line;
        uint16_t value = 0;
        ASSERT_EQ(
            parse_value_text(*key->field, key->page->hex_digits, line.substr(equals + 3), value),
            value_taken)
            << line;
        *key->field->value = value;
        ++settings;
    }
    // Together with the asserts in the loop this shows that no setting was left out of the text.
    EXPECT_EQ(settings, static_cast<int>(setting_keys().size()));
    EXPECT_EQ(std::memcmp(&settings::state.settings_values, &changed, sizeof changed), 0);
    // The inner find gives the end of the first line and the outer one the end of the second; the
    // + 1 takes in that newline, so exactly two lines are compared.
    EXPECT_EQ(
        text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
        "# Settings changed in my image.img by biosedit and not saved.\n"
        "# bioscfg apply 'my image.img' OUT QN____QN.CHG writes them into a new image OUT.\n");
    // The leading newline proves that the module comment starts a line of its own, where a reader
    // skips it by its '#'.
    EXPECT_NE(text.find("\n# Not kept here: the new Logo module (6198 bytes, 4123 compressed)"),
              std::string::npos);
}

TEST(recovery_text, changes_are_the_settings_that_differ_with_old_and_new_texts) {
    settings::reset_state();
    settings::state.settings_values.summary_screen = 1;
    settings::state.settings_values.mem_window[2].page = 0x12;
    keep_opened_settings();
    // Nothing has changed since the values were kept, so values that merely differ from the reset
    // state do not count as changes.
    EXPECT_TRUE(changed_settings().empty());
    settings::state.settings_values.summary_screen = 0;
    settings::state.settings_values.mem_window[2].page = 0xFFF;
    std::vector<changed_setting> changes = changed_settings();
    // An assert, because the lines below index both entries.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].key->key, "summary_screen");
    EXPECT_EQ(changes[0].old_value, "Enabled");
    EXPECT_EQ(changes[0].new_value, "Disabled");
    EXPECT_EQ(changes[1].key->key, "mem_window.2.page");
    EXPECT_EQ(changes[1].old_value, "12h");
    EXPECT_EQ(changes[1].new_value, "FFFh");
}

TEST(recovery_command, quotes_a_source_a_shell_would_split) {
    EXPECT_EQ(recovery_command("sample.img"), "bioscfg apply sample.img OUT QN____QN.CHG");
    EXPECT_EQ(recovery_command("/home/me/board-2.rom"),
              "bioscfg apply /home/me/board-2.rom OUT QN____QN.CHG");
    // The quotes also keep $HOME from being expanded by the shell.
    EXPECT_EQ(recovery_command("it's $HOME"), "bioscfg apply 'it'\\''s $HOME' OUT QN____QN.CHG");
}

} // namespace
