// A failure of a bioscfg command: its status and its one-line message, thrown
// inside cli/ and turned into the line on standard error by run_bioscfg.
#pragma once

#include "cli/bioscfg.h"

#include <string>
#include <string_view>

struct cli_failure {
    int status;
    std::string message;
};

// What a message quotes of a user's text (a value, a key, an argument): at
// most 64 bytes of it, "..." after a longer one.
std::string quoted_part(std::string_view text);

// A message as one line for a terminal: control characters, DEL and a
// byte-order mark shown escaped (\r, \n, \t, \xNN, \uFEFF).
std::string one_line(std::string_view message);

[[noreturn]] inline void fail(int status, std::string message) {
    throw cli_failure{status, std::move(message)};
}
