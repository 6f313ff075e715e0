#include "cli/command.h"
#include "cli/test_support.h"

#include <gtest/gtest.h>

namespace {

// Some cases fail in the parser, such as a missing IMAGE or the misspelt flag; others only in
// run_set and run_apply, such as an OUT without changes. Both must look the same to the user.
TEST(command_line, usage_errors_give_one_line_and_the_short_usage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"list"},
        {"list", "a.rom", "b.rom"},
        {"get", "a.rom"},
        {"set", "a.rom", "out.rom"},
        {"set", "a.rom", "summary_screen=Enabled"},
        {"apply", "a.rom", "out.rom"},
        {"apply", "a.rom", "out.rom", "one.txt", "two.txt"},
        {"apply", "--in-place", "a.rom", "one.txt", "two.txt"},
        {"diff", "a.rom"},
        {"options"},
        {"list", "--jsno", "a.rom"},
    };
    for (const auto& args : cases) {
        cli_run r = run_cli(args);
        std::string shown;
        for (const std::string& a : args)
            shown += a + " ";
        EXPECT_EQ(r.status, status_usage) << shown;
        EXPECT_EQ(r.err.rfind("bioscfg: ", 0), 0u) << shown << r.err;
        EXPECT_NE(r.err.find("\nusage: bioscfg list IMAGE"), std::string::npos) << shown;
        EXPECT_EQ(r.out, "") << shown;
    }
}

// The general help must begin with the short usage, while 'set --help' takes the other way,
// through CLI11.
TEST(command_line, help_and_version_go_to_standard_output) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"set", "--help"}, {"--version"}}) {
        cli_run r = run_cli(args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out, "");
    }
    EXPECT_EQ(run_cli({"--version"}).out.rfind("bioscfg ", 0), 0u);
    const std::string help = run_cli({"--help"}).out;
    EXPECT_EQ(help.rfind("usage: bioscfg list IMAGE", 0), 0u) << help;
    for (const char* named : {"--version", "--in-place", "--json", "Exit status", "bioscfg(1)"})
        EXPECT_NE(help.find(named), std::string::npos) << named;
}

TEST(command_line, every_command_of_the_table_is_in_the_usage_and_has_its_help) {
    const std::string usage = cli::short_usage();
    auto in_usage = [&](const std::string& name) { // "bioscfg NAME ", "bioscfg logo|NAME "
        for (const std::string& form :
             {"bioscfg " + name + " ", "bioscfg " + name + "|", "|" + name + " "})
            if (usage.find(form) != std::string::npos) return true;
        return false;
    };
    for (const cli::command& c : cli::commands()) {
        EXPECT_TRUE(in_usage(c.name)) << c.name;
        cli_run r = run_cli({c.name, "--help"});
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_NE(r.out.find(c.summary), std::string::npos) << c.name << r.out;
    }
}

// A key with a list gives one option a line, a hex key a single line with its range.
TEST(command_line, options_lists_what_a_key_takes) {
    const struct {
        const char* key;
        const char* out;
    } cases[] = {
        {"summary_screen", "Disabled\nEnabled\n"},
        {"io_window.2.width", "8-bits\n16-bits\n"},
        {"diskette_b", "NONE\n360 KB\n1.2 MB\n720 KB\n1.44 MB\n2.88 MB\n"},
        {"mem_window.3.page", "0h to FFFh, 3 hexadecimal digits\n"},
        {"io_window.1.base", "0h to FFFFh, 4 hexadecimal digits\n"},
    };
    for (const auto& c : cases) {
        cli_run r = run_cli({"options", c.key});
        EXPECT_EQ(r.status, 0) << c.key;
        EXPECT_EQ(r.out, c.out);
    }
    // The typed text is part of serial_a_base, so that key is suggested without any ranking by
    // distance.
    cli_run r = run_cli({"options", "serial_a_bas"});
    EXPECT_EQ(r.status, status_bad_setting);
    EXPECT_EQ(r.err, "bioscfg: unknown key 'serial_a_bas' (nearest: serial_a_base)\n");
}

} // namespace
