// Runs bioscfg's command line in the test process, as the program would.
#pragma once

#include "cli/bioscfg.h"

#include <sstream>
#include <string>
#include <vector>

struct cli_run {
    int status;
    std::string out, err;
};

inline cli_run run_cli(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "bioscfg");
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = run_bioscfg(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}

// The first line of a text.
inline std::string first_line(const std::string& text) {
    return text.substr(0, text.find('\n'));
}
