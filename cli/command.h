// bioscfg's commands as one table: each row names a command, says what it
// does in one line, gives its line of the short usage and declares its
// arguments on the command line's parser; what it declares comes back as the
// run of the command. One file per command defines its row; command_table.cpp
// lists the rows in the order --help shows them.
//
// A new command: a file with its `command` value (see command_list.cpp for
// the smallest), and one line in command_table.cpp.
#pragma once

#include "cli/bioscfg.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <iosfwd>
#include <span>
#include <string>

namespace cli {

// The streams a command reads a changes file "-" from, and writes to.
struct command_io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// A parsed command, ready to run: returns its exit status, or fails
// (cli/failure.h).
using command_run = std::function<int(const command_io&)>;

struct command {
    const char* name;
    const char* summary; // one line, shown in --help and in the command's --help
    // Its line of the short usage after "bioscfg ", and another form of it
    // shown as "(or: ...)" beside; usage nullptr: another row's line shows it.
    const char* usage;
    const char* other_usage;
    // Declares the command's arguments and flags on its subcommand; the run
    // returned reads what the parse put into them.
    command_run (*define)(CLI::App& sub);
};

// Every command, in the order of the usage.
std::span<const command> commands();

// The short usage, made from the table: "usage: bioscfg ROW..." one a line,
// then "bioscfg --help | --version".
std::string short_usage();

// A positional argument that must be given, shown by its name alone.
inline void positional(CLI::App& sub, const char* name, std::string& into, const char* what) {
    sub.add_option(name, into, what)->required()->type_name("");
}

} // namespace cli
