/*
 * Prints the transfer's marks and, on a decorated console, closes each full line with the packet
 * count and the time left. progress_start comes first, with port already set, because the counts
 * and the start time are kept here between calls. Comparing the console's line ends with those
 * last seen shows when other output broke the line.
 */
#include "loader/progress.h"

#include "loader/console.h"
#include "loader/outcome.h"
#include "loader/serial_io.h"

bool progress_decorated = false;

namespace {

int32_t total = 0;
int32_t taken = 0;
int marks = 0;               // in the current line of marks
uint64_t line_ends_seen = 0; // the console's line ends at the last mark
uint64_t start_ms = 0;

} // namespace

void progress_start(int32_t total_packets) {
    total = total_packets;
    taken = 0;
    marks = 0;
    line_ends_seen = console_line_ends();
    start_ms = port->clock_ms();
}

void progress_packet_taken() {
    // Counted before the mark goes out, so the line this mark fills includes its packet.
    ++taken;
    progress_mark('*');
}

void progress_mark(char mark) {
    console_print("%c", mark);
    if (!progress_decorated) return;
    if (console_line_ends() != line_ends_seen || console_at_line_start()) {
        // A message (or a reply byte that was a line feed) ended the line.
        line_ends_seen = console_line_ends();
        // 0 when the mark itself was a line feed, otherwise 1 for the mark just printed on the new
        // line.
        marks = console_at_line_start() ? 0 : 1;
        return;
    }
    if (++marks < progress_marks_per_line) return;
    console_print("%s\n", progress_line(taken, total, port->clock_ms() - start_ms).c_str());
    marks = 0;
    line_ends_seen = console_line_ends();
}

void progress_end_line() {
    if (progress_decorated && !console_at_line_start()) console_print("\n");
}

std::string progress_line(int32_t taken, int32_t total, uint64_t elapsed_ms) {
    std::string line = "  " + std::to_string(taken);
    if (total > 0) line += "/" + std::to_string(total);
    line += " packets";
    if (taken > 0 && total >= taken) {
        // Multiplied before dividing to keep the fraction: 24000 ms for 1024 of 4096 gives 24000 *
        // 3072 / 1024 = 72000 ms, shown as 1:12.
        uint64_t left =
            elapsed_ms * static_cast<uint64_t>(total - taken) / static_cast<uint64_t>(taken);
        line += ", " + minutes_and_seconds(left) + " left";
    }
    return line;
}
