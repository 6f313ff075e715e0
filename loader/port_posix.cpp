// termios and poll. The device is opened non-blocking so that the open never
// waits for a carrier, then made blocking; modem lines are ignored (CLOCAL)
// and the line discipline is off (raw), so bytes pass as they are. TIOCEXCL
// refuses further opens of the device and flock keeps out every process that
// locks it, root included. termios cannot time 10 ms (VTIME counts tenths of
// seconds), so reads wait in poll for the time-outs the loader sets.
// SIGINT and SIGTERM are watched from the first open on (unless ignored): the
// first one sets a flag the loader reads, and puts both signals back to their
// default action, so that a second one ends the process at once.
#include "loader/port_posix.h"

#include "loader/port.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct speed_code {
    uint32_t bits_per_second;
    speed_t code;
};
constexpr std::array<speed_code, 8> speed_codes{{{1200, B1200},
                                                 {2400, B2400},
                                                 {4800, B4800},
                                                 {9600, B9600},
                                                 {19200, B19200},
                                                 {38400, B38400},
                                                 {57600, B57600},
                                                 {115200, B115200}}};

int64_t monotonic_ms() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

volatile sig_atomic_t stop_requested = 0;
constexpr int stop_signals[] = {SIGINT, SIGTERM};

void on_stop_signal(int) {
    stop_requested = 1;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    for (int s : stop_signals)
        sigaction(s, &fallback, nullptr);
}

// At every open until the first request; after it both signals keep their
// default action, so that the next one ends the process.
void watch_stop_signals() {
    if (stop_requested) return;
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    for (int s : stop_signals)
        sigaddset(&action.sa_mask, s);
    // A signal the loader was started ignoring (nohup, a background job of a
    // script) stays ignored.
    for (int s : stop_signals) {
        struct sigaction previous {};
        if (sigaction(s, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction(s, &action, nullptr);
    }
}

class posix_port final : public serial_port {
  public:
    bool open(const char* name) override;
    std::string open_failure_detail() override { return describe_open_failure(path_, error_); }
    bool get_line(line_settings& settings) override;
    bool set_line(const line_settings& settings) override;
    bool get_timeouts(port_timeouts& timeouts) override {
        timeouts = timeouts_;
        return true;
    }
    bool set_timeouts(const port_timeouts& timeouts) override {
        timeouts_ = timeouts;
        return true;
    }
    bool read(uint8_t* buffer, size_t n, size_t& got) override;
    bool write(const uint8_t* buffer, size_t n, size_t& written) override;
    void sleep(uint32_t ms) override;
    uint64_t clock_ms() override { return static_cast<uint64_t>(monotonic_ms()); }
    bool interrupted() override { return stop_requested != 0; }
    int last_error() override { return error_; }
    bool last_error_is_aborted() override { return error_ == EINTR; }

  private:
    bool fail(int error) {
        error_ = error;
        return false;
    }
    int poll_wait_ms(size_t n, size_t got, int64_t start) const;

    int fd_ = -1;
    int error_ = 0;
    std::string path_;
    port_timeouts timeouts_{}; // writes block: the write time-outs stay unused
};

bool posix_port::open(const char* name) {
    path_ = posix_device_path(name);
    int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    int error = 0;
    termios raw;
    if (ioctl(fd, TIOCEXCL) != 0)
        error = errno;
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = errno == EWOULDBLOCK ? EBUSY : errno;
    else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || tcgetattr(fd, &raw) != 0)
        error = errno;
    if (error == 0) {
        cfmakeraw(&raw);
        raw.c_cflag |= CLOCAL | CREAD;
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        if (tcsetattr(fd, TCSANOW, &raw) != 0) error = errno;
    }
    if (error != 0) {
        ::close(fd);
        return fail(error);
    }
    fd_ = fd;
    watch_stop_signals();
    return true;
}

bool posix_port::get_line(line_settings& settings) {
    termios tio;
    if (tcgetattr(fd_, &tio) != 0) return fail(errno);
    settings.speed = 0;
    for (const speed_code& s : speed_codes)
        if (s.code == cfgetospeed(&tio)) settings.speed = s.bits_per_second;
    switch (tio.c_cflag & CSIZE) {
    case CS5:
        settings.data_bits = 5;
        break;
    case CS6:
        settings.data_bits = 6;
        break;
    case CS7:
        settings.data_bits = 7;
        break;
    default:
        settings.data_bits = 8;
        break;
    }
    settings.parity = !(tio.c_cflag & PARENB)  ? parity_kind::none
                      : (tio.c_cflag & PARODD) ? parity_kind::odd
                                               : parity_kind::even;
    settings.stop_bits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    settings.discard_null = false; // raw mode delivers every byte
    return true;
}

bool posix_port::set_line(const line_settings& settings) {
    termios tio;
    if (tcgetattr(fd_, &tio) != 0) return fail(errno);
    const speed_code* speed = nullptr;
    for (const speed_code& s : speed_codes)
        if (s.bits_per_second == settings.speed) speed = &s;
    if (speed == nullptr || settings.discard_null || settings.data_bits < 5 ||
        settings.data_bits > 8)
        return fail(EINVAL);
    cfsetispeed(&tio, speed->code);
    cfsetospeed(&tio, speed->code);
    constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    tio.c_cflag = (tio.c_cflag & ~CSIZE) | sizes[settings.data_bits - 5];
    tio.c_cflag &= ~(PARENB | PARODD | CSTOPB);
    if (settings.parity != parity_kind::none) tio.c_cflag |= PARENB;
    if (settings.parity == parity_kind::odd) tio.c_cflag |= PARODD;
    if (settings.stop_bits == 2) tio.c_cflag |= CSTOPB;
    // TCSADRAIN: what was written goes out at the old speed first.
    while (tcsetattr(fd_, TCSADRAIN, &tio) != 0)
        if (errno != EINTR) return fail(errno);
    return true;
}

// How long poll may wait for the next byte under the time-outs; -1 is without end.
int posix_port::poll_wait_ms(size_t n, size_t got, int64_t start) const {
    const port_timeouts& t = timeouts_;
    int64_t wait = -1;
    int64_t total =
        int64_t{t.read_total_multiplier} * static_cast<int64_t>(n) + t.read_total_constant;
    if (total > 0) wait = total - (monotonic_ms() - start);
    if (got > 0 && t.read_interval > 0 && (wait < 0 || wait > t.read_interval))
        wait = t.read_interval;
    if (total > 0 && wait < 0) wait = 0;
    return static_cast<int>(wait);
}

bool posix_port::read(uint8_t* buffer, size_t n, size_t& got) {
    got = 0;
    const int64_t start = monotonic_ms();
    while (got < n) {
        pollfd p{fd_, POLLIN, 0};
        int ready = poll(&p, 1, poll_wait_ms(n, got, start));
        if (ready == 0) return true; // time-out
        if (ready < 0) return fail(errno);
        ssize_t r = ::read(fd_, buffer + got, n - got);
        if (r < 0) return fail(errno);
        if (r == 0) return fail(EIO); // the device has hung up
        got += static_cast<size_t>(r);
    }
    return true;
}

bool posix_port::write(const uint8_t* buffer, size_t n, size_t& written) {
    written = 0;
    while (written < n) {
        ssize_t w = ::write(fd_, buffer + written, n - written);
        if (w < 0 && errno == EINTR) continue; // a watched signal: the write goes on
        if (w < 0) return fail(errno);
        written += static_cast<size_t>(w);
    }
    return true;
}

void posix_port::sleep(uint32_t ms) {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

} // namespace

std::string posix_device_path(const char* port_name) {
    if (std::strcmp(port_name, "COM1") != 0) return port_name;
    const char* device = std::getenv("VORTATRM_COM1");
    return device != nullptr && *device != '\0' ? device : "/dev/ttyS0";
}

std::string describe_open_failure(const std::string& path, int error) {
    // A regular file, /dev/null or a FIFO opens but takes no terminal settings.
    if (error == ENOTTY) return "cannot open " + path + ": not a serial port";
    std::string text = "cannot open " + path + ": " + std::strerror(error);
    if (error == EACCES || error == EPERM) {
        // Joining the device's group helps only when that group may read and write it.
        struct stat st;
        const group* owner = nullptr;
        if (::stat(path.c_str(), &st) == 0 &&
            (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP))
            owner = getgrgid(st.st_gid);
        if (owner != nullptr)
            text += std::string(" (the user is not in the device's group ") + owner->gr_name + ")";
    } else if (error == EBUSY) {
        text += " (another program holds the port)";
    } else if (error == ENOENT) {
        text += " (set VORTATRM_COM1 to the serial device, e.g. /dev/ttyUSB0)";
    }
    return text;
}

std::unique_ptr<serial_port> make_posix_port() {
    return std::make_unique<posix_port>();
}

std::unique_ptr<serial_port> make_host_serial_port() {
    return make_posix_port();
}

bool host_console_is_terminal() {
    return isatty(STDOUT_FILENO) == 1;
}

bool host_console_takes_cursor_moves() {
    return true;
}

serial_port& host_serial_port() {
    static posix_port host;
    return host;
}
