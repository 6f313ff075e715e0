// Several boards for one loader run: each board is this program again, run
// without a loader of its own (it prints its line's path and plays the board
// until it is told to end), with the common options, its own --board words
// and its own output directory. The loader gets one --port per board's line,
// in the boards' order, before its own arguments.
#include "tools/board/board.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace board {

namespace {

constexpr useconds_t after_loader_us = 300000; // the boards take the loader's last bytes
constexpr useconds_t wait_step_us = 20000;
constexpr double kill_grace_s = 2.0;

struct started_board {
    pid_t pid = -1;
    std::string line; // its pseudo-terminal
};

// As for one board (run.cpp): a SIGINT from the terminal reaches the loader
// itself; each SIGTERM is handed on to it.
volatile sig_atomic_t stop_requested = 0;
volatile sig_atomic_t terms_received = 0;
void on_stop(int signal) {
    stop_requested = 1;
    if (signal == SIGTERM) terms_received = terms_received + 1;
}

// Starts board `index` (1 = first); its line from the first line it prints.
started_board start_board(const char* program, int index) {
    std::vector<std::string> args{program};
    args.insert(args.end(), state.options.common_args.begin(), state.options.common_args.end());
    auto extra = state.options.board_words.find(index);
    if (extra != state.options.board_words.end())
        args.insert(args.end(), extra->second.begin(), extra->second.end());
    args.push_back("--out");
    args.push_back(state.options.out_dir + "/board" + std::to_string(index));
    int out[2];
    started_board board;
    if (pipe(out) != 0) return board;
    board.pid = fork();
    if (board.pid == 0) {
        // A group of its own: a Ctrl+C on the terminal reaches the loader,
        // which closes every board's run, and not the boards, which must
        // still answer it.
        setpgid(0, 0);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        exec_args(args, "/proc/self/exe", 125);
    }
    close(out[1]);
    FILE* text = fdopen(out[0], "r");
    char first[512] = "";
    if (text != nullptr && fgets(first, sizeof first, text) != nullptr) {
        const char* marker = "the board's line is ";
        if (const char* at = strstr(first, marker)) {
            board.line = at + strlen(marker);
            while (!board.line.empty() && board.line.back() == '\n')
                board.line.pop_back();
        }
    }
    if (text != nullptr) fclose(text);
    return board;
}

pid_t start_loader(const std::vector<started_board>& boards) {
    std::vector<std::string> args{state.options.loader_argv[0]};
    for (const started_board& b : boards) {
        args.push_back("--port");
        args.push_back(b.line);
    }
    args.insert(args.end(), state.options.loader_argv.begin() + 1, state.options.loader_argv.end());
    pid_t pid = fork();
    if (pid != 0) return pid;
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    exec_args(args, nullptr, 127);
}

// Waits for the loader, handing each stop request on to it (the first lets it
// run its closing steps on every board; a second ends it at once), and stops
// it at the time limit (status 124).
int wait_for_loader(pid_t loader) {
    int status = 0;
    int forwarded = 0;
    double kill_at = -1;
    while (waitpid(loader, &status, WNOHANG) != loader) {
        for (; forwarded < terms_received; ++forwarded)
            kill(loader, SIGTERM);
        if (kill_at < 0 && now_s() > state.options.timeout_s) {
            kill(loader, SIGTERM);
            kill_at = now_s() + kill_grace_s;
        }
        if (kill_at > 0 && now_s() > kill_at) kill(loader, SIGKILL);
        usleep(wait_step_us);
    }
    if (kill_at > 0) return 124;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void end_boards(const std::vector<started_board>& boards) {
    for (const started_board& b : boards)
        if (b.pid > 0) kill(b.pid, SIGTERM);
    for (const started_board& b : boards)
        if (b.pid > 0) waitpid(b.pid, nullptr, 0);
}

} // namespace

int run_boards(const char* program) {
    if (!make_out_dir(state.options.out_dir)) return 125;
    struct sigaction action {};
    action.sa_handler = on_stop; // no SA_RESTART: the wait for the loader sees each signal
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::vector<started_board> boards;
    for (int i = 1; i <= state.options.boards; ++i) {
        boards.push_back(start_board(program, i));
        if (boards.back().line.empty()) {
            fprintf(stderr, "vortaboard: board %d did not start\n", i);
            end_boards(boards);
            return 125;
        }
    }
    if (state.options.loader_argv.empty()) {
        for (size_t i = 0; i < boards.size(); ++i)
            printf("vortaboard: board %zu's line is %s\n", i + 1, boards[i].line.c_str());
        printf("start the loader with");
        for (const started_board& b : boards)
            printf(" --port %s", b.line.c_str());
        printf("\n");
        fflush(stdout);
        while (stop_requested == 0)
            pause();
        end_boards(boards);
        return 0;
    }
    int status = wait_for_loader(start_loader(boards));
    usleep(after_loader_us);
    end_boards(boards);
    return status;
}

} // namespace board
