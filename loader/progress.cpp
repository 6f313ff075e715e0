#include "loader/progress.h"

#include "loader/console.h"
#include "loader/serial_io.h"

#include <cstdio>

namespace {

// The estimate of the time left from the pace so far; -1 before the first
// item or past the total.
int64_t time_left_ms(int32_t taken, int32_t total, uint64_t elapsed_ms) {
    if (taken <= 0 || total < taken) return -1;
    return static_cast<int64_t>(elapsed_ms * static_cast<uint64_t>(total - taken) /
                                static_cast<uint64_t>(taken));
}

uint64_t stage_elapsed_ms() {
    loader::state_value& s = loader::state;
    if (s.record.phase == run_phase::burner) {
        int64_t start = s.record.at[static_cast<size_t>(run_step::burner_start)];
        return start < 0 ? 0 : static_cast<uint64_t>(loader::run_ms() - start);
    }
    return s.port->clock_ms() - s.progress_start_ms;
}

// Ends the line of marks with the count on a line of its own once the line
// holds progress_marks_per_line columns; the next marks start a new line.
void count_line_after(const char* unit, int32_t taken, int32_t total) {
    console_print("\n%s\n", progress_line(taken, total, stage_elapsed_ms(), unit).c_str());
    loader::state.progress_line_ends = console_line_ends();
}

} // namespace

void progress_start(int32_t total_packets) {
    loader::state_value& s = loader::state;
    s.progress_total = total_packets;
    s.progress_taken = 0;
    s.progress_marks = 0;
    s.progress_line_ends = console_line_ends();
    s.progress_start_ms = s.port->clock_ms();
    s.record.image_total = total_packets;
    progress_publish();
}

void progress_packet_taken() {
    ++loader::state.progress_taken;
    progress_mark('*');
    progress_publish();
}

void progress_mark(char mark) {
    console_print("%c", mark);
    loader::state_value& s = loader::state;
    if (!s.progress_decorated) return;
    if (console_line_ends() != s.progress_line_ends || console_at_line_start()) {
        // A message (or a reply byte that was a line feed) ended the line.
        s.progress_line_ends = console_line_ends();
        s.progress_marks = console_at_line_start() ? 0 : 1;
        return;
    }
    if (++s.progress_marks < progress_marks_per_line) return;
    count_line_after("packets", s.progress_taken, s.progress_total);
    s.progress_marks = 0;
}

void progress_block_taken() {
    loader::state_value& s = loader::state;
    console_print("*");
    progress_publish();
    if (s.progress_decorated && console_column() >= progress_marks_per_line)
        count_line_after("blocks", s.record.burner_blocks, s.record.burner_total);
}

void progress_end_line() {
    if (loader::state.progress_decorated && !console_at_line_start()) console_print("\n");
}

void progress_publish() {
    loader::state_value& s = loader::state;
    if (s.view == nullptr) return;
    bool burner = s.record.phase == run_phase::burner;
    int32_t done = burner ? s.record.burner_blocks : s.progress_taken;
    int32_t total = burner ? s.record.burner_total : s.record.image_total;
    s.view->done = done;
    s.view->total = total;
    s.view->naks = burner ? s.record.burner_naks : s.record.image_naks;
    s.view->left_ms = time_left_ms(done, total, stage_elapsed_ms());
}

std::string progress_line(int32_t taken, int32_t total, uint64_t elapsed_ms, const char* unit) {
    std::string line = "  " + std::to_string(taken);
    if (total > 0) line += "/" + std::to_string(total);
    line += std::string(" ") + unit;
    if (total > 0 && total >= taken)
        line += ", " + std::to_string(int64_t{taken} * 100 / total) + "%";
    if (int64_t left = time_left_ms(taken, total, elapsed_ms); left >= 0)
        line += ", " + minutes_and_seconds(static_cast<uint64_t>(left)) + " left";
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
