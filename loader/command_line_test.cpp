/*
 * Checks parse_loader_call against a table of calls, one row per call with the fields it should
 * yield. The loop puts a program name before the row's arguments, parses them, and compares ports,
 * report and error only when the row expects options. A failed EXPECT does not stop the loop, so
 * the first argument labels each failure.
 */
#include "loader/command_line.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct call_case {
    std::vector<const char*> args; // after the program's name
    // Decides how much of the row is compared: false checks only the flag itself, true checks
    // ports, report and error as well.
    bool with_options;
    // On a wrong call these hold what was read before the error, such as A ahead of the unknown
    // --speed.
    std::vector<std::string> ports;
    std::string report;
    std::string error; // empty: a right call
};

TEST(command_line, options_ports_report_and_errors) {
    const call_case cases[] = {
        // The classic call stays the classic call, whatever its arguments.
        {{"B.BIN", "I.ROM"}, false, {}, "", ""},
        {{"B.BIN"}, false, {}, "", "two files are needed, the burner and the image"},
        {{"-B.BIN", "I.ROM"}, false, {}, "", "unknown option -B.BIN"},
        {{"--port", "/dev/ttyUSB0", "B.BIN", "I.ROM"}, true, {"/dev/ttyUSB0"}, "", ""},
        {{"--port=COM7", "--port", "\\\\.\\COM12", "B.BIN", "I.ROM", "--report", "-"},
         true,
         {"COM7", "\\\\.\\COM12"},
         "-",
         ""},
        {{"--report=run.json", "B.BIN", "I.ROM"}, true, {}, "run.json", ""},
        {{"--port", "A", "--port", "A", "B.BIN", "I.ROM"},
         true,
         {"A", "A"},
         "",
         "the port A is given twice"},
        {{"--port", "", "B.BIN", "I.ROM"}, true, {""}, "", "--port needs a port"},
        {{"B.BIN", "I.ROM", "--port"}, true, {}, "", "--port needs a value"},
        {{"--port", "A", "--speed", "B.BIN", "I.ROM"}, true, {"A"}, "", "unknown option --speed"},
        {{"--port", "A", "B.BIN", "I.ROM", "X"},
         true,
         {"A"},
         "",
         "two files are needed, the burner and the image"},
        {{"--report", "I.ROM", "B.BIN", "I.ROM"},
         true,
         {},
         "I.ROM",
         "the report I.ROM would overwrite a file to be sent"},
        {{"--port", "A", "--", "--B.BIN", "I.ROM"}, true, {"A"}, "", ""},
        {{"--list-ports"}, true, {}, "", ""},
        {{"--help", "--version", "extra"},
         true,
         {},
         "",
         "--help, --version and --list-ports stand alone"},
    };
    for (const call_case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("vortatrm")};
        // The parser takes char** as main does, so the constness of the literals is cast away for
        // the call.
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        loader_call call = parse_loader_call(static_cast<int>(argv.size()), argv.data());
        std::string name = c.args.empty() ? "" : c.args[0];
        if (!c.with_options) {
            EXPECT_FALSE(call.with_options) << name;
            continue; // loader_run takes the classic call as it is
        }
        EXPECT_TRUE(call.with_options) << name;
        EXPECT_EQ(call.ports, c.ports) << name;
        EXPECT_EQ(call.report, c.report) << name;
        EXPECT_EQ(call.error, c.error) << name;
        // In this table a right call names two files, except --list-ports, which is right with
        // none.
        if (c.error.empty() && !call.list_ports) {
            EXPECT_EQ(call.files.size(), 2u) << name;
        }
    }
}

} // namespace
