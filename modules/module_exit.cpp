// The builder's and the compressor's exits at once: the terminal is given
// back first, so that the line on standard error stays on view after it.
#include "kit/screen/screen.h"
#include "modules/module_builder.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string exit_line;

void write_exit_line() {
    std::fputs(exit_line.c_str(), stderr);
}

} // namespace

void EndAtOnce(int status, const std::string& line) {
    exit_line = line;
    std::atexit(write_exit_line); // runs after end_process has given the terminal back
    kit::end_process(status);
}
