/*
 * Flashes several boards at once, one thread per port, and shows them as a live table or as
 * prefixed lines, with a result table to follow. Each thread sets up its own loader::state, runs
 * flash_board and stores a board_run in its slot. In live mode the calling thread redraws the
 * table from the boards' live_view figures; otherwise the console bytes pass through
 * prefixed_lines. The done flags, guarded by done_lock, hand finished results to the calling
 * thread, which joins the threads before it returns.
 */
#include "loader/station.h"

#include "loader/console.h"
#include "loader/loader.h"
#include "loader/progress.h"
#include "loader/state.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr auto table_refresh = std::chrono::milliseconds(250);
constexpr size_t longest_piped_line = 100; // a longer stretch without line end goes out as a line
constexpr size_t table_port_width = 24;

std::mutex output_lock; // one board's line at a time on standard output

// A board's console stream through a pipe: whole lines, each after the port.
class prefixed_lines {
  public:
    explicit prefixed_lines(std::string port) : prefix_(std::move(port) + ": ") {}
    // A stretch of 250 bytes without a line end goes out as two lines of 100, and the last 50 wait
    // for a line end, more bytes or the closing flush.
    void take(const char* bytes, size_t length) {
        for (size_t i = 0; i < length; ++i) {
            pending_ += bytes[i];
            if (bytes[i] == '\n' || pending_.size() >= longest_piped_line) flush();
        }
    }
    // An unfinished piece gets a line end of its own, so that the next prefix starts a line.
    // Prefix and text are written under one lock, or another board's line could come between them.
    void flush() {
        if (pending_.empty()) return;
        if (pending_.back() != '\n') pending_ += '\n';
        std::lock_guard<std::mutex> lock(output_lock);
        std::fputs(prefix_.c_str(), stdout);
        std::fwrite(pending_.data(), 1, pending_.size(), stdout);
        pending_.clear();
    }

  private:
    std::string prefix_, pending_;
};

const char* phase_text(run_phase phase) {
    switch (phase) {
    case run_phase::waiting:
        return "waiting for power-up";
    case run_phase::burner:
        return "burner";
    case run_phase::image:
        return "image";
    case run_phase::closing:
        return "closing";
    case run_phase::done:
        return "done";
    }
    return "";
}

// A long port name keeps its end, where the by-id names differ.
std::string short_port(const std::string& port, size_t width) {
    if (port.size() <= width) return port;
    // At width 24 a 30-character name becomes "..." and its last 21 characters. The width must be
    // at least 3, or the subtraction wraps.
    return "..." + port.substr(port.size() - (width - 3));
}

std::string table_row(const std::string& port, const live_view& view, const board_run& run,
                      bool done) {
    std::string phase = phase_text(static_cast<run_phase>(view.phase.load()));
    // The exit status is read only once `done` is set: before that the board's thread may still be
    // writing `run`.
    if (done) phase = run.exit_status == 0 ? "flashed" : "not flashed";
    std::string count =
        view.total > 0 ? std::to_string(view.done) + "/" + std::to_string(view.total) : "-";
    std::string left = view.left_ms >= 0 && !done
                           ? minutes_and_seconds(static_cast<uint64_t>(view.left_ms.load()))
                           : "-";
    char row[160];
    std::snprintf(row, sizeof row, "%-*s %-20s %13s %5d %8s", static_cast<int>(table_port_width),
                  short_port(port, table_port_width).c_str(), phase.c_str(), count.c_str(),
                  view.naks.load(), left.c_str());
    return row;
}

// The live table: drawn once, then redrawn in place (the cursor goes back up
// over its rows) until every board is done.
void show_table(const std::vector<std::string>& ports, const std::vector<live_view>& views,
                const std::vector<board_run>& runs, const std::vector<char>& done, bool redraw) {
    // Each row ends with a line end, so the cursor rests one row below the last, and going up by
    // the number of ports reaches the first.
    std::string text = redraw ? "\x1b[" + std::to_string(ports.size()) + "A" : "";
    for (size_t i = 0; i < ports.size(); ++i)
        text += "\r\x1b[K" + table_row(ports[i], views[i], runs[i], done[i] != 0) + "\n";
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

std::vector<board_run> run_station(const std::vector<std::string>& ports, const char* burner_name,
                                   const char* image_name) {
    const size_t n = ports.size();
    const bool live = host_console_is_terminal() && host_console_takes_cursor_moves();
    // Sized once, before the threads start: they keep references to their elements, and a vector
    // that grew would move them.
    std::vector<board_run> runs(n);
    std::vector<live_view> views(n);
    std::vector<char> done(n, 0);
    std::mutex done_lock;
    std::vector<std::thread> threads;
    if (live) {
        std::printf("Power up the targets with the A23 jumper installed now\n");
        char heading[160];
        std::snprintf(heading, sizeof heading, "%-*s %-20s %13s %5s %8s",
                      static_cast<int>(table_port_width), "port", "phase", "packets", "NAKs",
                      "left");
        std::printf("%s\n", heading);
        show_table(ports, views, runs, done, false);
    }
    for (size_t i = 0; i < n; ++i)
        threads.emplace_back([&, i] {
            // The state is thread_local, so it must be reset and filled in here, on the board's
            // own thread.
            loader::reset_state();
            std::unique_ptr<serial_port> port = make_host_serial_port();
            prefixed_lines lines(ports[i]);
            loader::state_value& s = loader::state;
            s.port = port.get();
            s.console_report = nullptr;
            s.view = live ? &views[i] : nullptr;
            s.sink = [&](const char* bytes, size_t length) {
                if (!live) lines.take(bytes, length);
            };
            int status = flash_board(ports[i].c_str(), burner_name, image_name);
            lines.flush();
            // The result is stored before the flag is set under the lock, and the table reads it
            // only after seeing the flag under the same lock, so it does not meet a half-written
            // one. The record is copied because this thread's state ends with the thread.
            runs[i] = {ports[i], status, s.image_transfer.packets_taken, s.record};
            std::lock_guard<std::mutex> lock(done_lock);
            done[i] = 1;
        });
    // The flags are checked and the table drawn in the same pass, so the pass that ends the loop
    // has drawn the final results.
    for (bool all_done = false; !all_done;) {
        std::this_thread::sleep_for(table_refresh);
        std::lock_guard<std::mutex> lock(done_lock);
        all_done = std::all_of(done.begin(), done.end(), [](char d) { return d != 0; });
        if (live) show_table(ports, views, runs, done, true);
    }
    for (std::thread& t : threads)
        t.join();
    return runs;
}

int station_status(const std::vector<board_run>& runs) {
    bool all_flashed = std::all_of(runs.begin(), runs.end(),
                                   [](const board_run& r) { return r.exit_status == 0; });
    if (all_flashed) return exit_flashed;
    // One board that answered outweighs those that did not: exit_no_monitor beside
    // exit_not_flashed gives exit_not_flashed, but beside flashed boards alone it gives
    // exit_no_monitor.
    bool any_answered = std::any_of(runs.begin(), runs.end(), [](const board_run& r) {
        return r.exit_status == exit_not_flashed;
    });
    return any_answered ? exit_not_flashed : exit_no_monitor;
}

std::string result_table(const std::vector<board_run>& runs) {
    size_t port_width = 4;
    for (const board_run& r : runs)
        port_width = std::max(port_width, r.port.size());
    auto row = [&](const std::string& port, const std::string& result, const std::string& packets,
                   const std::string& naks, const std::string& time) {
        char text[512];
        std::snprintf(text, sizeof text, "%-*s  %-40s %7s %5s %8s\n", static_cast<int>(port_width),
                      port.c_str(), result.c_str(), packets.c_str(), naks.c_str(), time.c_str());
        return std::string(text);
    };
    std::string table = row("port", "result", "packets", "NAKs", "time");
    for (const board_run& r : runs) {
        const std::string prefix = "not flashed: ";
        std::string result = r.exit_status == 0 ? "flashed" : r.record.last_line;
        // "not flashed: cannot open x" is shown as "cannot open x"; a last line without this
        // prefix stays as it is.
        if (result.starts_with(prefix)) result.erase(0, prefix.size());
        table += row(r.port, result, std::to_string(r.image_packets),
                     std::to_string(r.record.burner_naks + r.record.image_naks),
                     minutes_and_seconds(r.record.end_ms - r.record.start_ms));
    }
    return table;
}
