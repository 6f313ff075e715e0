// The line between the loader and the board: a pseudo-terminal whose slave the
// loader opens as its serial port.
//
// Pacing: with options.pace each byte occupies the line for 10 bits at the
// board's speed, in both directions. A byte the loader writes is read at once
// from the master but handed to the board only when its last bit would have
// arrived; a byte the board sends is written to the master only then.
//
// Speeds: the loader's port speed is read from the slave's settings (the master
// reports them) at every turn of the loop. A byte that was written while the
// loader's speed differed from the board's is garbled on a real line: it is
// kept in the transcript but not handed on. Both the speed seen before and the
// one seen after the read are accepted, since the loader may change its speed
// between writing the byte and the board reading it.
#include "tools/board/board.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

namespace board {

namespace {

constexpr double bits_per_byte = 10;   // start bit, 8 data bits, stop bit
constexpr double poll_slice_s = 0.002; // how often the loader's speed is looked at
constexpr double never = 1e18;

struct rx_byte {
    uint8_t value;
    double due;
    long speed_before, speed_after; // the loader's speed around the read
};
struct tx_byte {
    uint8_t value;
    double due;
};

std::deque<rx_byte> rx;
std::deque<tx_byte> tx;
double rx_free_at = 0, tx_free_at = 0; // when the line is next free in each direction
int slave_fd = -1;                     // held open so the line stays up while the loader is away
bool port_raw = false;
double answering_at = -1; // arrival time of the byte being handed on
long garbled = 0;
bool babbling = false;
constexpr size_t babble_queue = 512; // noise kept queued ahead of the line

// Once the loader holds the port, another program must not get it: the open is
// refused (TIOCEXCL) or, for root, the lock is taken (flock).
void probe_port_lock() {
    int fd = open(state.slave_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const char* verdict = "shared";
    if (fd < 0)
        verdict = errno == EBUSY ? "open refused" : "open failed";
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        verdict = "locked";
    if (fd >= 0) close(fd);
    log_event("second open of the loader's port: %s", verdict);
    summary_set("port_second_open", verdict);
}

long speed_value(speed_t s) {
    switch (s) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

void sample_loader_port() {
    if (state.master_fd < 0) return;
    termios t{};
    if (tcgetattr(state.master_fd, &t) != 0) return;
    long speed = speed_value(cfgetospeed(&t));
    if (speed != state.loader_speed) {
        log_event("loader port speed %ld", speed);
        state.loader_speed = speed;
    }
    bool raw = (t.c_lflag & (ICANON | ECHO)) == 0;
    if (raw != port_raw) log_event("loader port %s", raw ? "raw" : "not raw");
    if (raw && !port_raw) probe_port_lock();
    port_raw = raw;
}

double byte_time() {
    return state.options.pace ? bits_per_byte / state.monitor_speed : 0;
}

} // namespace

bool line_open() {
    state.master_fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (state.master_fd < 0 || grantpt(state.master_fd) != 0 || unlockpt(state.master_fd) != 0)
        return false;
    fcntl(state.master_fd, F_SETFD, FD_CLOEXEC);
    fcntl(state.master_fd, F_SETFL, fcntl(state.master_fd, F_GETFL) | O_NONBLOCK);
    state.slave_path = ptsname(state.master_fd);
    slave_fd = open(state.slave_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_fd < 0) return false;
    // A serial port comes up at 9600 with the driver's other defaults, but
    // without software flow control: a loader that keeps the flow-control
    // settings it finds (Win32's DCB under Wine takes them from these) must
    // pass the bytes XON 0x11 and XOFF 0x13 like any other.
    termios t{};
    tcgetattr(slave_fd, &t);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    tcsetattr(slave_fd, TCSANOW, &t);
    sample_loader_port();
    return true;
}

bool line_configured() {
    return port_raw;
}

double line_send_byte(uint8_t b) {
    // An answer starts when the byte it answers has arrived on the line, not
    // when the board got round to it.
    double start = answering_at >= 0 ? answering_at : now_s();
    double due = std::max(start, tx_free_at) + byte_time();
    if (state.master_fd < 0) return due;
    if (state.options.pace) tx_free_at = due;
    tx.push_back({b, due});
    return due;
}

void line_send(const std::string& bytes) {
    for (char c : bytes)
        line_send_byte(static_cast<uint8_t>(c));
}

void line_hangup() {
    if (state.master_fd < 0) return;
    log_event("line hung up (pty master closed)");
    close(state.master_fd);
    state.master_fd = -1;
    tx.clear();
    rx.clear();
}

void line_babble() {
    if (!babbling) log_event("line babbles from now on");
    babbling = true;
}

void line_poll(double deadline) {
    if (state.master_fd < 0) {
        usleep(static_cast<useconds_t>(poll_slice_s * 1e6));
        return;
    }
    long before = state.loader_speed;
    double wait = std::clamp(deadline - now_s(), 0.0, poll_slice_s);
    pollfd p{state.master_fd, POLLIN, 0};
    timespec ts{0, static_cast<long>(wait * 1e9)};
    int n = ppoll(&p, 1, &ts, nullptr);
    sample_loader_port();
    if (n <= 0 || !(p.revents & POLLIN)) return;
    uint8_t buf[4096];
    ssize_t got = read(state.master_fd, buf, sizeof buf);
    double now = now_s();
    for (ssize_t i = 0; i < got; i++) {
        record_transcript(buf[i]);
        double due = std::max(now, rx_free_at) + byte_time();
        if (state.options.pace) rx_free_at = due;
        rx.push_back({buf[i], due, before, state.loader_speed});
    }
}

double line_deliver() {
    while (!rx.empty() && rx.front().due <= now_s()) {
        rx_byte b = rx.front();
        rx.pop_front();
        if (b.speed_before != state.monitor_speed && b.speed_after != state.monitor_speed) {
            log_event("garbled 0x%02x (loader at %ld, board at %ld)", b.value, b.speed_after,
                      state.monitor_speed);
            summary_set("garbled_bytes", ++garbled);
            if (state.mode == board_mode::monitor) record_monitor_byte(b.value);
            continue;
        }
        state.delivered_byte_start = b.due - byte_time();
        answering_at = b.due;
        deliver_byte(b.value);
        answering_at = -1;
        if (state.master_fd < 0) return never; // the role hung the line up
    }
    return rx.empty() ? never : rx.front().due;
}

double line_flush() {
    if (state.master_fd < 0) return never;
    double now = now_s();
    static const std::string noise = "noise ";
    for (size_t i = 0; babbling && tx.size() < babble_queue; i++)
        line_send_byte(static_cast<uint8_t>(noise[i % noise.size()]));
    std::string out;
    while (!tx.empty() && tx.front().due <= now) {
        out.push_back(static_cast<char>(tx.front().value));
        tx.pop_front();
    }
    ssize_t n = out.empty() ? 0 : write(state.master_fd, out.data(), out.size());
    size_t done = n > 0 ? static_cast<size_t>(n) : 0;
    if (n < 0 && errno != EAGAIN) done = out.size(); // nobody can read them
    // What the loader's input queue cannot take yet goes again at the next turn.
    for (size_t i = out.size(); i > done; i--)
        tx.push_front({static_cast<uint8_t>(out[i - 1]), now + 0.001});
    return tx.empty() ? never : tx.front().due;
}

bool line_idle() {
    return rx.empty() && tx.empty();
}

} // namespace board
