// Line adapter between the loader's Ymodem sender and lrzsz's `rb -y`, used in
// place of the monitor's own receiver after "yload" (option --rb DIR).
//
// rb runs in DIR and reads the line from a pseudo-terminal of its own; what it
// sends comes back through a pipe, because on its way out rb flushes its tty's
// queues, and with them the last ACK if the board has not read it yet. Its log
// goes to another pipe (kept as rb.log in the output directory), never to the
// line. Bytes pass unchanged in both directions except at the end of the
// batch, where rb differs from the monitor the sender is made for:
//  - rb reads an EOT that follows another within 100 ms as a bad block header,
//    so the adapter passes the first EOT and withholds further EOTs until rb
//    has sent a byte in answer; then the next EOT may pass again.
//  - rb empties its input just before it asks ('C') for the next header, so a
//    null block sent right after its ACK to the EOT is lost. Once an EOT has
//    gone to rb, the adapter holds the next frame (a retransmission replaces
//    the held copy) until rb, having answered an EOT with ACK, sends that 'C';
//    then it passes the frame. That 'C' is the adapter's cue and is not passed
//    on.
// When rb ends, the monitor prompts; copies of a frame the sender still sends
// (its ACK came too late) are dropped, and the monitor takes the line back at
// the first byte that does not start a frame.
#include "tools/board/board.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace board {

namespace {

constexpr size_t frame_size = 133;

int rb_master = -1, rb_out = -1, rb_log = -1, rb_log_out = -1;
pid_t rb_pid = -1;
bool eot_outstanding = false; // an EOT went to rb and rb has not answered
bool eot_passed = false;      // an EOT has gone to rb: frames are held from now on
bool eot_taken = false;       // rb answered an EOT with ACK
bool cue_seen = false;        // rb's 'C' after the EOT has come
bool rb_done = false;         // rb has ended; frames still coming are dropped
std::vector<uint8_t> frame;   // loader frame being collected
std::vector<uint8_t> held;    // frame held until rb's cue
long withheld_eots = 0;

void to_rb(const uint8_t* p, size_t n) {
    while (rb_master >= 0 && n > 0) {
        ssize_t w = write(rb_master, p, n);
        if (w < 0 && errno == EAGAIN) {
            usleep(500);
            continue;
        }
        if (w <= 0) return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}

void pass_frame(const std::vector<uint8_t>& f) {
    log_event("adapter: frame block %u to rb", f[1]);
    to_rb(f.data(), f.size());
}

void from_rb(uint8_t b) {
    if (eot_outstanding || eot_taken) log_event("adapter: rb sent 0x%02x", b);
    if (eot_outstanding) {
        eot_outstanding = false;
        if (b == ack) eot_taken = true;
    }
    if (eot_taken && !cue_seen && b == 'C') {
        cue_seen = true;
        log_event("adapter: rb's 'C' after EOT; %s",
                  held.empty() ? "no frame held" : "frame passed");
        if (!held.empty()) pass_frame(held);
        held.clear();
        return;
    }
    line_send_byte(b);
}

void pump(int fd, bool is_rb_line) {
    uint8_t buf[512];
    for (;;) {
        ssize_t n = fd < 0 ? -1 : read(fd, buf, sizeof buf);
        if (n <= 0) return;
        if (!is_rb_line) {
            if (write(rb_log_out, buf, static_cast<size_t>(n)) < 0) return;
            continue;
        }
        for (ssize_t i = 0; i < n; i++)
            from_rb(buf[i]);
    }
}

void child_exec(const std::string& slave, int out_fd, int log_fd) {
    setsid();
    int fd = open(slave.c_str(), O_RDWR);
    if (fd < 0 || chdir(state.options.rb_dir.c_str()) != 0) _exit(127);
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    dup2(fd, 0);
    dup2(out_fd, 1);
    dup2(log_fd, 2);
    execlp("rb", "rb", "-y", "-vv", static_cast<char*>(nullptr));
    _exit(127);
}

} // namespace

bool bridge_start() {
    int out_fds[2], log_fds[2];
    rb_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (rb_master < 0 || grantpt(rb_master) || unlockpt(rb_master) || pipe(out_fds) ||
        pipe(log_fds)) {
        log_event("adapter: cannot set up rb's line");
        return false;
    }
    std::string slave = ptsname(rb_master);
    rb_pid = fork();
    if (rb_pid == 0) {
        close(out_fds[0]);
        close(log_fds[0]);
        child_exec(slave, out_fds[1], log_fds[1]);
    }
    close(out_fds[1]);
    close(log_fds[1]);
    rb_out = out_fds[0];
    rb_log = log_fds[0];
    for (int fd : {rb_master, rb_out, rb_log})
        fcntl(fd, F_SETFL, O_NONBLOCK);
    rb_log_out =
        open((state.options.out_dir + "/rb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    log_event("adapter: rb started (pid %d) on %s in %s", rb_pid, slave.c_str(),
              state.options.rb_dir.c_str());
    set_mode(board_mode::bridge);
    return true;
}

void bridge_byte(uint8_t b) {
    if (rb_done && frame.empty() && b != soh) {
        set_mode(board_mode::monitor);
        monitor_byte(b);
        return;
    }
    if (rb_done) {
        frame.push_back(b);
        if (frame.size() == frame_size) frame.clear();
        return;
    }
    if (frame.empty() && b == eot) {
        if (eot_outstanding) {
            summary_set("adapter_withheld_eots", ++withheld_eots);
            log_event("adapter: EOT withheld");
            return;
        }
        eot_outstanding = eot_passed = true;
        log_event("adapter: EOT to rb");
        to_rb(&b, 1);
        return;
    }
    if (frame.empty() && b != soh) {
        to_rb(&b, 1);
        return;
    }
    frame.push_back(b);
    if (!eot_passed) to_rb(&b, 1); // data frames pass byte by byte
    if (frame.size() < frame_size) return;
    if (eot_passed && cue_seen) {
        pass_frame(frame);
    } else if (eot_passed) {
        log_event("adapter: frame block %u held for rb's 'C'", frame[1]);
        held = frame;
    }
    frame.clear();
}

double bridge_tick(double now) {
    if (rb_done) return 1e18;
    pump(rb_out, true);
    pump(rb_log, false);
    int status = 0;
    if (rb_pid > 0 && waitpid(rb_pid, &status, WNOHANG) == rb_pid) {
        pump(rb_out, true);
        pump(rb_log, false);
        rb_pid = -1;
        long code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        summary_set("rb_status", code);
        log_event("adapter: rb ended with %ld", code);
        for (int* fd : {&rb_master, &rb_out, &rb_log, &rb_log_out}) {
            close(*fd);
            *fd = -1;
        }
        state.burner_loaded = code == 0;
        rb_done = true;
        frame.clear();
        phase("ymodem done");
        monitor_prompt();
        return now;
    }
    return now + 0.002;
}

void bridge_stop() {
    if (rb_pid > 0) kill(rb_pid, SIGTERM);
}

} // namespace board
