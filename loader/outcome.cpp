/*
 * Keeps one reason string for the whole process. The first failure noted stays until one of the
 * two closing reports has printed its line and cleared it, so a second run in the same process
 * starts without an old reason. Both reports call progress_end_line before they print.
 */
#include "loader/outcome.h"

#include "loader/console.h"
#include "loader/progress.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string failure;

} // namespace

void note_failure(const char* format, ...) {
    if (!failure.empty()) return;
    char text[512];
    va_list args;
    va_start(args, format);
    // Text beyond 511 characters is cut off, with the terminator still in place.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    failure = text;
}

bool failure_noted() {
    return !failure.empty();
}

std::string minutes_and_seconds(uint64_t ms) {
    // Rounds to the nearest second: 94499 ms prints as 1:34, 94500 ms as 1:35.
    uint64_t seconds = (ms + 500) / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu",
                      static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned long long>(seconds / 60 % 60),
                      static_cast<unsigned long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%llu:%02llu",
                      static_cast<unsigned long long>(seconds / 60),
                      static_cast<unsigned long long>(seconds % 60));
    return text;
}

void report_flashed(const char* image, int32_t packets, uint64_t ms) {
    progress_end_line();
    std::fprintf(console_report, "flashed %s: %d packets in %s\n", image, packets,
                 minutes_and_seconds(ms).c_str());
    failure.clear();
}

void report_not_flashed() {
    progress_end_line();
    std::fprintf(console_report, "not flashed: %s\n",
                 failure.empty() ? "the run did not complete" : failure.c_str());
    failure.clear();
}
