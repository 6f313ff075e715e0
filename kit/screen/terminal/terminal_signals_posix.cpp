// Terminal modes and signals: termios as the shell had it and as the program
// wants it, and handlers that restore the one and write a prepared reset
// sequence. Everything a handler touches is set up before it is installed and
// is changed outside handlers only in ways a handler cannot see half done.
#include "kit/screen/state.h"
#include "kit/screen/terminal/terminal_signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kit::detail {

static struct termios shell_modes, program_modes;
static volatile sig_atomic_t modes_taken = 0; // the program's modes are in force
static volatile sig_atomic_t was_resumed = 0, was_resized = 0;
static int wake_pipe[2] = {-1, -1}; // a byte is written for each event the key wait must see

// Two buffers of give-back bytes: a new sequence is written into the one the
// handlers do not read, then made the one they read in one store.
constexpr size_t give_back_size = 256;
static char give_back[2][give_back_size];
static size_t give_back_length[2];
static volatile sig_atomic_t give_back_current = 0;

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

bool save_shell_modes() {
    return tcgetattr(STDIN_FILENO, &shell_modes) == 0;
}

void take_ctrl_c_as_key() {
    tcgetattr(STDIN_FILENO, &program_modes);
    program_modes.c_cc[VINTR] = _POSIX_VDISABLE;
    tcsetattr(STDIN_FILENO, TCSANOW, &program_modes);
    modes_taken = 1;
}

void restore_shell_modes() {
    modes_taken = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
}

void set_give_back_bytes(const std::string& bytes) {
    int next = 1 - give_back_current;
    size_t length = bytes.size() < give_back_size ? bytes.size() : give_back_size;
    std::memcpy(give_back[next], bytes.data(), length);
    give_back_length[next] = length;
    give_back_current = next;
}

// Async-signal-safe: tcsetattr and write only.
static void give_back_from_handler() {
    if (!modes_taken) return;
    int current = give_back_current;
    ssize_t ignored = write(STDOUT_FILENO, give_back[current], give_back_length[current]);
    (void)ignored;
    tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
}

static void wake() {
    ssize_t ignored = write(wake_pipe[1], "", 1); // a full pipe already wakes the wait
    (void)ignored;
}

static void end_on_signal(int sig) {
    give_back_from_handler();
    write_ending_file();
    _exit(128 + sig);
}

static void install(int sig, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    // No handler runs inside another: the terminal is given back once, in one piece.
    sigemptyset(&action.sa_mask);
    for (int s : ending_signals)
        sigaddset(&action.sa_mask, s);
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGWINCH);
    // A handler may run while the shell already holds the terminal (it took
    // it when a wrapper script in the program's group stopped): giving the
    // terminal back must not stop the process there, on SIGTTOU.
    sigaddset(&action.sa_mask, SIGTTOU);
    sigaction(sig, &action, nullptr);
}

// Async-signal-safe: sigpending only.
static bool ending_signal_pending() {
    sigset_t pending;
    if (sigpending(&pending) != 0) return false;
    for (int s : ending_signals)
        if (sigismember(&pending, s) == 1) return true;
    return false;
}

// Stops the process the way SIGTSTP would have, from inside its handler, and
// takes the terminal again when the shell continues it.
static void stop_on_signal(int sig) {
    int saved_errno = errno;
    bool taken = modes_taken;
    give_back_from_handler();
    modes_taken = 0; // the shell's modes hold until the terminal is taken again
    struct sigaction default_action = {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(sig, &default_action, nullptr);
    raise(sig); // pending while this handler runs
    // Continued in the background (bg, kill -CONT), taking the terminal
    // again below stops the process on SIGTTOU until the shell's fg.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigaddset(&only, SIGTTOU);
    sigprocmask(SIG_UNBLOCK, &only, nullptr); // stopped here until continued
    install(sig, stop_on_signal);
    // Continued to end (the shell's kill sends SIGTERM, then SIGCONT): the
    // terminal stays the shell's, and the ending signal runs on return.
    if (taken && !ending_signal_pending()) {
        tcsetattr(STDIN_FILENO, TCSANOW, &program_modes);
        modes_taken = 1;
        was_resumed = 1;
        wake();
    }
    errno = saved_errno;
}

static void note_resize(int) {
    int saved_errno = errno;
    was_resized = 1;
    wake();
    errno = saved_errno;
}

void catch_signals() {
    if (pipe(wake_pipe) == 0)
        for (int fd : wake_pipe)
            fcntl(fd, F_SETFL, O_NONBLOCK), fcntl(fd, F_SETFD, FD_CLOEXEC);
    for (int sig : ending_signals)
        install(sig, end_on_signal);
    install(SIGTSTP, stop_on_signal);
    install(SIGWINCH, note_resize);
}

void ignore_ending_signals() {
    // Ignored rather than blocked: a blocked SIGHUP from a closed terminal
    // stays pending through the exit, and a process being inspected at its
    // exit (LeakSanitizer stops it with ptrace) then never stops and spins.
    for (int s : ending_signals)
        install(s, SIG_IGN);
}

static bool take(volatile sig_atomic_t& flag) {
    if (!flag) return false;
    flag = 0;
    return true;
}

bool resumed() {
    return take(was_resumed);
}

bool resized() {
    return take(was_resized);
}

int wake_fd() {
    return wake_pipe[0];
}

void clear_wake() {
    char bytes[64];
    while (wake_pipe[0] >= 0 && read(wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace kit::detail
