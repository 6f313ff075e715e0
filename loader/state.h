// The state of one board's run: the port, the line buffer, the counters the
// senders share, what the run has learnt of its line and its console. Each thread that runs a board
// has a value of its own (several boards flash at once, one thread each), so the run's code reads
// and writes `loader::state` as the run's globals; `loader::reset()` gives a thread a fresh run.
#pragma once

#include "loader/port.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

constexpr size_t line_buffer_size = 100;

// What the run has learnt of its line: a read failed (the device hung up or
// reported an I/O error), or a drain or wait outran its bounds.
enum class line_state { good, lost, babbling };

// The last image transfer: whether it reached the file's end with every packet
// taken, how many were taken, and how long it took from its ready wait on.
struct image_transfer_record {
    bool complete = false;
    int32_t packets_taken = 0;
    uint64_t ms = 0;
};

namespace loader {

struct run_state {
    serial_port* port = nullptr;             // opened once, never closed before the run ends
    char line_buffer[line_buffer_size] = {}; // formats commands, collects replies
    uint32_t dls_address = 0;                // segment of the download area, from the "dls" reply
    uint8_t sequence_number = 0;             // Ymodem block numbers, then packet serial numbers
    int32_t mycount = 0;                     // packets prepared, retransmissions not counted
    line_state line_trouble = line_state::good;
    image_transfer_record image_transfer;
    std::string failure; // the reason for the "not flashed" line: the first one noted

    // The console: standard output and standard error unless a test collects them.
    std::FILE* console_out = stdout;
    std::FILE* console_report = stderr;
    uint64_t line_ends = 0;    // line ends the console stream has shown
    bool at_line_start = true; // its last byte ended a line (true before the first)

    // The image's progress marks: decorated when standard output is a terminal.
    bool progress_decorated = false;
    int32_t progress_total = 0;
    int32_t progress_taken = 0;
    int progress_marks = 0;          // in the current line of marks
    uint64_t progress_line_ends = 0; // the console's line ends at the last mark
    uint64_t progress_start_ms = 0;
};

extern thread_local run_state state;

// A fresh run on this thread: every member as it starts.
void reset();

} // namespace loader
