#include "loader/progress.h"

#include "loader/console.h"
#include "loader/serial_io.h"

#include <cstdio>

void progress_start(int32_t total_packets) {
    loader::run_state& s = loader::state;
    s.progress_total = total_packets;
    s.progress_taken = 0;
    s.progress_marks = 0;
    s.progress_line_ends = console_line_ends();
    s.progress_start_ms = s.port->clock_ms();
}

void progress_packet_taken() {
    ++loader::state.progress_taken;
    progress_mark('*');
}

void progress_mark(char mark) {
    console_print("%c", mark);
    loader::run_state& s = loader::state;
    if (!s.progress_decorated) return;
    if (console_line_ends() != s.progress_line_ends || console_at_line_start()) {
        // A message (or a reply byte that was a line feed) ended the line.
        s.progress_line_ends = console_line_ends();
        s.progress_marks = console_at_line_start() ? 0 : 1;
        return;
    }
    if (++s.progress_marks < progress_marks_per_line) return;
    console_print("%s\n", progress_line(s.progress_taken, s.progress_total,
                                        s.port->clock_ms() - s.progress_start_ms)
                              .c_str());
    s.progress_marks = 0;
    s.progress_line_ends = console_line_ends();
}

void progress_end_line() {
    if (loader::state.progress_decorated && !console_at_line_start()) console_print("\n");
}

std::string progress_line(int32_t taken, int32_t total, uint64_t elapsed_ms) {
    std::string line = "  " + std::to_string(taken);
    if (total > 0) line += "/" + std::to_string(total);
    line += " packets";
    if (taken > 0 && total >= taken) {
        uint64_t left =
            elapsed_ms * static_cast<uint64_t>(total - taken) / static_cast<uint64_t>(taken);
        line += ", " + minutes_and_seconds(left) + " left";
    }
    return line;
}

std::string minutes_and_seconds(uint64_t ms) {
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
