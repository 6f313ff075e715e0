// A failure of a bioscfg command: its status and its one-line message, thrown
// inside cli/ and turned into the line on standard error by run_bioscfg.
#pragma once

#include "cli/bioscfg.h"

#include <string>

struct cli_failure {
    int status;
    std::string message;
};

[[noreturn]] inline void fail(int status, std::string message) {
    throw cli_failure{status, std::move(message)};
}
