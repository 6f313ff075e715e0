#include "cli/changes.h"
#include "settings/state.h"

#include "cli/failure.h"
#include "settings/codec.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The fixed name makes the place of each change read 'changes.txt:N'.
std::vector<setting_change> from_text(const std::string& text) {
    std::istringstream in(text);
    return changes_from_text(in, "changes.txt");
}

// When nothing is thrown the test is marked failed and a failure with status 0 and no message
// comes back, so the caller's comparisons still run.
cli_failure failure_of(auto&& run) {
    try {
        run();
    } catch (const cli_failure& f) {
        return f;
    }
    ADD_FAILURE() << "no failure";
    return {};
}

// Seven lines give four changes: the comment, the blank line and the line of a tab and a space are
// skipped. The second change also has a CR to lose, the third a comment after its value.
TEST(changes_file, list_lines_and_key_value_lines_with_comments) {
    const auto changes = from_text("# kept in git\n"
                                   "\n"
                                   "serial_a\tIO Devices\tSerial Port A:\tEnabled\n"
                                   "serial_a_base\tIO Devices\t Base I/O Address:\t3F8\r\n"
                                   "  summary_screen =  Disabled   # was Enabled\n"
                                   "mem_window.0.size=ABCh\n"
                                   "\t \n");
    // Stops the test on a wrong count, since the loop would otherwise read past the four expected
    // pairs.
    ASSERT_EQ(changes.size(), 4u);
    const std::pair<const char*, const char*> expected[] = {{"serial_a", "Enabled"},
                                                            {"serial_a_base", "3F8"},
                                                            {"summary_screen", "Disabled"},
                                                            {"mem_window.0.size", "ABCh"}};
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].key, expected[i].first);
        EXPECT_EQ(changes[i].value, expected[i].second);
    }
    EXPECT_EQ(changes[1].where, "changes.txt:4");
}

TEST(changes_file, a_line_that_is_no_setting_is_refused_with_its_number) {
    for (const char* text : {"summary_screen Disabled\n", "a\tb\tc\n", "= Disabled\n",
                             "summary_screen\tMain\tSummary screen:\tEnabled\textra\n"}) {
        cli_failure f = failure_of([&] { from_text(std::string("# header\n") + text); });
        EXPECT_EQ(f.status, status_bad_setting) << text;
        EXPECT_EQ(f.message.rfind("changes.txt:2: not a setting", 0), 0u) << f.message;
    }
}

TEST(changes_file, arguments_must_be_key_equals_value) {
    const auto changes = changes_from_arguments({"numlock=On", "serial_a = Auto"});
    EXPECT_EQ(changes[1].key, "serial_a");
    EXPECT_EQ(changes[1].value, "Auto");
    cli_failure f = failure_of([] { changes_from_arguments({"numlock"}); });
    EXPECT_EQ(f.status, status_bad_setting);
    EXPECT_EQ(f.message, "'numlock' is not KEY=VALUE");
}

// 'mem_window.2' and 'baud' are parts of keys and come back in table order. 'pci_irq_line[2]' is
// part of none, so it is ranked: line.2 is 2 edits away, line.1 and line.3 are 3.
TEST(nearest_keys, typos_and_parts_of_keys) {
    const struct {
        const char* typed;
        std::vector<std::string> nearest;
    } cases[] = {
        {"sumary_screen", {"summary_screen"}},
        {"SERIAL_A_BASE", {"serial_a_base"}},
        {"mem_window.2", {"mem_window.2.size", "mem_window.2.base", "mem_window.2.page"}},
        {"baud", {"console_baud", "remote_baud", "post_baud"}},
        {"pci_irq_line[2]", {"pci_irq_line.2", "pci_irq_line.1", "pci_irq_line.3"}},
        {"xyzzy", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearest_keys(c.typed), c.nearest) << c.typed;
}

TEST(apply_changes, values_go_into_the_settings_in_order) {
    settings::reset_state();
    apply_changes(changes_from_arguments(
        {"serial_a=os controlled", "mem_window.1.page=0x123", "numlock=On", "numlock=Off"}));
    EXPECT_EQ(settings::state.settings_values.serial_a, 3);
    EXPECT_EQ(settings::state.settings_values.mem_window[1].page, 0x123);
    EXPECT_EQ(settings::state.settings_values.numlock, 2);
}

TEST(apply_changes, refused_values_name_the_key_and_what_it_takes) {
    const struct {
        std::string argument, message;
    } cases[] = {
        {"summary_screen=On", "summary_screen: 'On' is not one of: Disabled, Enabled"},
        {"io_window.0.base=10000",
         "io_window.0.base: '10000' is out of range: 0h to FFFFh, 4 hexadecimal digits"},
        {"mem_window.0.base=1000",
         "mem_window.0.base: '1000' is out of range: 0h to FFFh, 3 hexadecimal digits"},
        {"mem_window.0.base=12G",
         "mem_window.0.base: '12G' is not a hexadecimal number (1F, 1Fh or 0x1F)"},
        {"sumary_screen=Enabled", "unknown key 'sumary_screen' (nearest: summary_screen)"},
        {"xyzzy=1", "unknown key 'xyzzy' (bioscfg list shows every key)"},
    };
    for (const auto& c : cases) {
        settings::reset_state();
        cli_failure f = failure_of([&] { apply_changes(changes_from_arguments({c.argument})); });
        EXPECT_EQ(f.status, status_bad_setting) << c.argument;
        EXPECT_EQ(f.message, c.message);
    }
    // A refused line of a file says where it is.
    cli_failure f = failure_of([] { apply_changes(from_text("\nnumlock = Sometimes\n")); });
    EXPECT_EQ(f.message, "changes.txt:2: numlock: 'Sometimes' is not one of: Auto, On, Off");
}

} // namespace
