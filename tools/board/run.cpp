// The board's event loop: one turn reads the line, hands due bytes to the
// active role, runs the roles' timers and writes due bytes, until the loader
// has ended (or, without a loader to start, until the run's closing speed
// change has been followed by a quiet spell or the time limit).
#include "tools/board/board.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace board {

state_value state;

namespace {

constexpr double quiet_end_s = 3.0; // without a loader of ours: quiet spell that ends the run
constexpr double kill_grace_s = 2.0;

const char* mode_name(board_mode m) {
    switch (m) {
    case board_mode::off:
        return "off";
    case board_mode::monitor:
        return "monitor";
    case board_mode::ymodem:
        return "ymodem";
    case board_mode::bridge:
        return "bridge";
    case board_mode::burner:
        return "burner";
    case board_mode::hung:
        return "hung";
    }
    return "?";
}

// A SIGINT reaches the loader as well when both were started from a terminal;
// a SIGTERM is the board's own, and is handed on to its loader.
volatile sig_atomic_t stop_requested = 0;
volatile sig_atomic_t terms_received = 0;
pid_t loader_pid = -1;
void on_signal(int signal) {
    stop_requested = 1;
    if (signal == SIGTERM) terms_received = terms_received + 1;
}

pid_t start_loader() {
    pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("VORTATRM_COM1", state.slave_path.c_str(), 1);
    // As from a terminal: Ctrl+C and SIGTERM reach the loader even when the
    // board itself was started ignoring them.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    exec_args(state.options.loader_argv, nullptr, 127);
}

double role_tick(double now) {
    switch (state.mode) {
    case board_mode::off:
    case board_mode::monitor:
        return monitor_tick(now);
    case board_mode::ymodem:
        return ymodem_tick(now);
    case board_mode::bridge:
        return bridge_tick(now);
    case board_mode::burner:
        return burner_tick(now);
    case board_mode::hung:
        return 1e18;
    }
    return 1e18;
}

// Ends the loader that outlived the time limit; returns its status.
int stop_loader(pid_t pid) {
    log_event("time limit: stopping the loader");
    summary_set("loader_timed_out", 1);
    kill(pid, SIGTERM);
    int status = 0;
    for (double until = now_s() + kill_grace_s; now_s() < until;) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return status;
}

void record_loader_end(int status) {
    phase("loader ended");
    if (WIFEXITED(status))
        summary_set("loader_status", WEXITSTATUS(status));
    else
        summary_set("loader_signal", WTERMSIG(status));
    summary_set("loader_port_speed", state.loader_speed);
    summary_set("monitor_speed", state.monitor_speed);
    summary_set("final_mode", mode_name(state.mode));
}

} // namespace

void exec_args(std::vector<std::string>& args, const char* path, int failure) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (path != nullptr)
        execv(path, argv.data());
    else
        execvp(argv[0], argv.data());
    perror(argv[0]);
    _exit(failure);
}

bool make_out_dir(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (!error && !std::filesystem::is_directory(dir, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error && access(dir.c_str(), W_OK | X_OK) != 0)
        error = std::error_code(errno, std::generic_category());
    if (!error) return true;
    fprintf(stderr, "vortaboard: cannot keep the records in %s: %s\n", dir.c_str(),
            error.message().c_str());
    return false;
}

void signal_loader(int signal) {
    if (loader_pid <= 0) return;
    log_event("signal %d to the loader", signal);
    kill(loader_pid, signal);
}

void set_mode(board_mode m) {
    if (m != state.mode) log_event("mode %s", mode_name(m));
    state.mode = m;
}

void deliver_byte(uint8_t b) {
    switch (state.mode) {
    case board_mode::off:
        log_event("board off: byte 0x%02x dropped", b);
        break;
    case board_mode::monitor:
        monitor_byte(b);
        break;
    case board_mode::ymodem:
        ymodem_byte(b);
        break;
    case board_mode::bridge:
        bridge_byte(b);
        break;
    case board_mode::burner:
        burner_byte(b);
        break;
    case board_mode::hung:
        break;
    }
}

// Returns the board's exit status: the loader's, 124 when it had to be stopped.
int run_board() {
    prctl(PR_SET_TIMERSLACK, 1UL); // pacing needs wake-ups to the tens of microseconds
    if (!make_out_dir(state.options.out_dir)) return 125;
    signal(SIGINT, on_signal);
    signal(SIGTERM, on_signal);
    if (!line_open()) {
        perror("vortaboard: pseudo-terminal");
        return 125;
    }
    record_open();
    summary_set("monitor_speed", state.monitor_speed);
    pid_t loader = -1;
    if (state.options.loader_argv.empty()) {
        printf("vortaboard: the board's line is %s\n"
               "start the loader with VORTATRM_COM1=%s\n",
               state.slave_path.c_str(), state.slave_path.c_str());
        fflush(stdout);
    } else {
        loader = loader_pid = start_loader();
    }
    phase("start");
    int status = 0;
    double last_activity = 0;
    bool closing_seen = false, timed_out = false;
    int stops_forwarded = 0;
    for (;;) {
        double now = now_s();
        if (loader > 0 && waitpid(loader, &status, WNOHANG) == loader) break;
        // A SIGTERM to the board goes to the loader, which runs its closing
        // steps while the board still answers (a second one ends it).
        for (; loader > 0 && stops_forwarded < terms_received; ++stops_forwarded)
            signal_loader(SIGTERM);
        if (loader > 0 && now > state.options.timeout_s) {
            status = stop_loader(loader);
            timed_out = true;
            break;
        }
        if (loader < 0) {
            closing_seen =
                closing_seen || (state.monitor_back_at_9600 && state.loader_speed == 9600);
            if (stop_requested || now > state.options.timeout_s ||
                (closing_seen && now - last_activity > quiet_end_s && line_idle()))
                break;
        }
        double next = std::min({line_deliver(), role_tick(now), line_flush()});
        if (!line_idle()) last_activity = now;
        line_poll(next);
    }
    if (loader > 0) record_loader_end(status);
    bridge_stop();
    ymodem_finish_record();
    burner_finish_record();
    record_close();
    if (loader < 0) return 0;
    if (timed_out) return 124;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace board
