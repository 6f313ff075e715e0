#include "loader/outcome.h"

#include "loader/progress.h"
#include "loader/state.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The last line goes into the run's record, and to standard error unless a
// station prints it with the other boards' lines.
void last_line(const std::string& line) {
    progress_end_line();
    loader::state.record.last_line = line;
    if (loader::state.console_report != nullptr)
        std::fprintf(loader::state.console_report, "%s\n", line.c_str());
    loader::state.failure.clear();
}

} // namespace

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
    last_line("flashed " + std::string(image) + ": " + std::to_string(packets) + " packets in " +
              minutes_and_seconds(ms));
}

void report_not_flashed() {
    const std::string& failure = loader::state.failure;
    last_line("not flashed: " + (failure.empty() ? "the run did not complete" : failure));
}
