#include "loader/outcome.h"

#include "loader/progress.h"
#include "loader/state.h"

#include <cstdarg>
#include <cstdio>

void note_failure(const char* format, ...) {
    std::string& failure = loader::state.failure;
    if (!failure.empty()) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    failure = text;
}

void report_flashed(const char* image, int32_t packets, uint64_t ms) {
    progress_end_line();
    std::fprintf(loader::state.console_report, "flashed %s: %d packets in %s\n", image, packets,
                 minutes_and_seconds(ms).c_str());
    loader::state.failure.clear();
}

void report_not_flashed() {
    progress_end_line();
    const std::string& failure = loader::state.failure;
    std::fprintf(loader::state.console_report, "not flashed: %s\n",
                 failure.empty() ? "the run did not complete" : failure.c_str());
    loader::state.failure.clear();
}
