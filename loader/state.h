// The state of one board's run: the port, the line buffer, the counters the
// senders share, what the run has learnt of its line, its console and its
// record. Each thread that runs a board has a value of its own (several
// boards flash at once, one thread each), so the run's code reads and writes
// `loader::state` as the run's globals; `loader::reset_state()` gives a
// thread a fresh run.
#pragma once

#include "loader/port.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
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

// The stages of a run, as the station's table shows them.
enum class run_phase { waiting, burner, image, closing, done };

// The steps of a run whose time the record keeps, in the order a run takes them.
enum class run_step {
    sign_on,      // the monitor's first prompt
    speed_change, // "speed  38" sent
    dls,          // the download address asked for
    burner_start, // "yload" sent
    burner_end,   // the Ymodem batch closed
    ready,        // "g" sent: the wait for the burner's signal
    image_start,  // the image transfer begun
    image_end,    // the image transfer closed
    closing,      // "speed   96" sent
};
constexpr size_t run_step_count = 9;
constexpr std::array<const char*, run_step_count> run_step_names{
    "sign_on", "speed_change", "dls",       "burner_start", "burner_end",
    "ready",   "image_start",  "image_end", "closing"};

// What a run did, for the station's tables and the report.
struct run_record {
    run_phase phase = run_phase::waiting;
    uint64_t start_ms = 0; // the port's clock when the run began
    uint64_t end_ms = 0;   // and when it ended
    // ms since the start at each step; -1 for a step the run did not reach
    std::array<int64_t, run_step_count> at = [] {
        std::array<int64_t, run_step_count> none{};
        none.fill(-1);
        return none;
    }();
    int32_t burner_blocks = 0; // the burner's Ymodem data blocks taken
    int32_t burner_total = 0;  // data blocks of the whole burner
    int32_t burner_naks = 0;   // Ymodem frames answered NAK
    int32_t image_total = 0;   // packets of the whole image
    int32_t image_naks = 0;    // packets answered NAK
    std::string monitor_text;  // what the target printed (echoed), up to monitor_text_limit
    std::string last_line;     // the run's "flashed" / "not flashed" line, without its line end
};
constexpr size_t monitor_text_limit = 65536;

// The figures of a board that a station's live table shows, written by the
// board's thread and read by the table's.
struct live_view {
    std::atomic<int> phase{0};                       // run_phase
    std::atomic<int32_t> done{0}, total{0}, naks{0}; // of the stage under way
    std::atomic<int64_t> left_ms{-1};                // estimate; -1 none yet
};

// Where a station sends a board's console stream in place of standard output.
using console_sink = std::function<void(const char* bytes, size_t length)>;

namespace loader {

struct state_value {
    serial_port* port = nullptr;             // opened once, never closed before the run ends
    char line_buffer[line_buffer_size] = {}; // formats commands, collects replies
    uint32_t dls_address = 0;                // segment of the download area, from the "dls" reply
    uint8_t sequence_number = 0;             // Ymodem block numbers, then packet serial numbers
    int32_t mycount = 0;                     // packets prepared, retransmissions not counted
    line_state line_trouble = line_state::good;
    image_transfer_record image_transfer;
    std::string failure; // the reason for the "not flashed" line: the first one noted

    // The console: standard output and standard error unless a test collects
    // them; a station takes a board's stream through `sink` and its last line
    // from the record (console_report null).
    std::FILE* console_out = stdout;
    std::FILE* console_report = stderr;
    console_sink sink;
    uint64_t line_ends = 0;    // line ends the console stream has shown
    bool at_line_start = true; // its last byte ended a line (true before the first)
    size_t column = 0;         // bytes since its last line end

    // The image's progress marks: decorated when standard output is a terminal.
    bool progress_decorated = false;
    int32_t progress_total = 0;
    int32_t progress_taken = 0;
    int progress_marks = 0;          // in the current line of marks
    uint64_t progress_line_ends = 0; // the console's line ends at the last mark
    uint64_t progress_start_ms = 0;

    run_record record;
    live_view* view = nullptr; // a station's, when it shows this board
};

extern thread_local state_value state;

// A fresh run on this thread: every member as it starts.
void reset_state();

// Milliseconds since this run began, on its port's clock.
int64_t run_ms();
// The run has reached this step (the first time counts) or phase.
void reached(run_step step);
void enter_phase(run_phase phase);

} // namespace loader
