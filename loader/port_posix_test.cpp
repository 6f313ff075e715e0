// The POSIX port against a pseudo-terminal standing in for the serial device.
#include "loader/port_posix.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

namespace {

class posix_port_on_pty : public ::testing::Test {
  protected:
    // The fixture keeps the master end, and the port under test opens the other end through
    // VORTATRM_COM1, so what one side writes the other reads. A failed ASSERT here skips the test
    // body, but TearDown still runs.
    void SetUp() override {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        device = ptsname(master);
        setenv("VORTATRM_COM1", device.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VORTATRM_COM1");
        // The descriptor is -1 when posix_openpt failed or when a test has already closed the
        // master itself.
        if (master >= 0) close(master);
    }
    std::unique_ptr<serial_port> open_port() {
        auto port = make_posix_port();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
        // return the port.
        EXPECT_TRUE(port->open("COM1")) << port->open_failure_detail();
        // With no constant part, a read of one byte ends after 10 * 1 + 0 = 10 ms when nothing
        // comes.
        port->set_timeouts({10, 10, 0, 0, 0});
        return port;
    }
    std::string read_master(size_t n) {
        std::string got;
        char buffer[256];
        // One read may deliver fewer bytes than were written, so the pieces are joined until n
        // have come. An error or end of file returns the short text, and the caller's comparison
        // then fails.
        while (got.size() < n) {
            ssize_t r = ::read(master, buffer, sizeof buffer);
            if (r <= 0) break;
            got.append(buffer, r);
        }
        return got;
    }

    int master = -1;
    std::string device;
};

TEST_F(posix_port_on_pty, com1_is_the_device_in_the_environment) {
    EXPECT_EQ(posix_device_path("COM1"), device);
    unsetenv("VORTATRM_COM1");
    EXPECT_EQ(posix_device_path("COM1"), "/dev/ttyS0");
}

TEST_F(posix_port_on_pty, bytes_pass_unchanged_both_ways) {
    auto port = open_port();
    // The length is given because the third byte is NUL and would otherwise end the string. The
    // control characters are ones a terminal that is not raw may translate or act on instead of
    // passing.
    const std::string bytes("\r\n\0\x11\x13\x03\x04\x1a\x7f\xff:", 11);
    size_t written = 0;
    ASSERT_TRUE(port->write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), written));
    EXPECT_EQ(written, bytes.size());
    EXPECT_EQ(read_master(bytes.size()), bytes);

    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    std::string received;
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t byte;
        size_t got = 0;
        ASSERT_TRUE(port->read(&byte, 1, got));
        ASSERT_EQ(got, 1u) << i;
        received += static_cast<char>(byte);
    }
    EXPECT_EQ(received, bytes);
}

TEST_F(posix_port_on_pty, an_empty_read_lasts_one_read_timeout) {
    auto port = open_port();
    uint8_t byte;
    // Starts at 1 so that the 0 expected below must have been stored by the read.
    size_t got = 1;
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(port->read(&byte, 1, got));
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(got, 0u);
    // The port counts whole milliseconds, so a wait can fall just short of 10: started at 100.9
    // and polled at 101.0, it counts 1 ms as gone and waits only 9 more.
    EXPECT_GE(elapsed, std::chrono::milliseconds(9));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1000));
}

TEST_F(posix_port_on_pty, line_settings_change_only_the_format_fields) {
    termios before;
    // On a pseudo-terminal the master's termios calls reach the settings of the device end, so the
    // test can prepare and inspect them without using the port.
    ASSERT_EQ(tcgetattr(master, &before), 0);
    before.c_cflag |= CRTSCTS; // flow control is the driver's, and stays
    ASSERT_EQ(tcsetattr(master, TCSANOW, &before), 0);
    auto port = open_port();
    line_settings line;
    ASSERT_TRUE(port->get_line(line));
    line = {38400, 8, parity_kind::none, 1, false};
    ASSERT_TRUE(port->set_line(line));
    termios after;
    ASSERT_EQ(tcgetattr(master, &after), 0);
    EXPECT_EQ(cfgetospeed(&after), B38400);
    EXPECT_EQ(after.c_cflag & CSIZE, CS8);
    EXPECT_FALSE(after.c_cflag & (PARENB | CSTOPB));
    EXPECT_TRUE(after.c_cflag & CRTSCTS);
    // CLOCAL was set by open(), so this shows that set_line() keeps flags outside the format
    // fields.
    EXPECT_TRUE(after.c_cflag & CLOCAL);
    ASSERT_TRUE(port->get_line(line));
    EXPECT_EQ(line.speed, 38400u);

    line.discard_null = true; // raw terminals cannot drop NUL bytes
    EXPECT_FALSE(port->set_line(line));
    EXPECT_EQ(port->last_error(), EINVAL);
}

TEST_F(posix_port_on_pty, a_second_open_is_refused_as_busy) {
    auto first = open_port();
    // For an ordinary user TIOCEXCL already makes the second open fail with EBUSY. Root passes
    // that and is stopped by flock, whose EWOULDBLOCK the port reports as EBUSY. The lock belongs
    // to the open file, not the process, so it also works between two ports of one test.
    auto second = make_posix_port();
    EXPECT_FALSE(second->open("COM1"));
    EXPECT_EQ(second->last_error(), EBUSY);
    EXPECT_EQ(second->open_failure_detail(), "cannot open " + device + ": " + std::strerror(EBUSY) +
                                                 " (another program holds the port)");
}

// Does nothing, but must be installed: the default action of SIGALRM would end the test process.
void on_alarm(int) {}

TEST_F(posix_port_on_pty, a_read_interrupted_by_a_signal_is_aborted) {
    auto port = open_port();
    // The read may now last 10 * 1 + 2000 = 2010 ms, long enough for the 20 ms timer to strike
    // while it waits.
    port->set_timeouts({10, 10, 2000, 0, 0});
    struct sigaction action {};
    action.sa_handler = on_alarm; // no SA_RESTART: the wait is interrupted
    struct sigaction previous;
    sigaction(SIGALRM, &action, &previous);
    // Every 20 ms, so that one signal falls inside the read even when the
    // test is held up before it on a loaded machine.
    itimerval timer{{0, 20000}, {0, 20000}};
    setitimer(ITIMER_REAL, &timer, nullptr);
    uint8_t byte;
    size_t got = 0;
    EXPECT_FALSE(port->read(&byte, 1, got));
    EXPECT_TRUE(port->last_error_is_aborted());
    // The timer stops before the old handler returns, or a late SIGALRM could meet the default
    // action and end the tests.
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
}

// The first Ctrl+C or SIGTERM is a request the run reads; the second ends the process.
TEST_F(posix_port_on_pty, a_first_stop_signal_is_recorded_and_a_second_one_ends_the_process) {
    // The block runs in a child process, so neither the signals nor the static stop flag reach
    // other tests. Both signals are first set to default because the port leaves ignored ones
    // ignored. SIGINT comes first and SIGTERM second, which shows that one request restores both
    // default actions. Exit codes 3 to 6 tell which step went wrong; 6 means the second signal did
    // not kill.
    EXPECT_EXIT(
        {
            signal(SIGINT, SIG_DFL); // as from a terminal, whatever ran the tests
            signal(SIGTERM, SIG_DFL);
            auto port = open_port();
            if (port->interrupted()) _exit(3);
            raise(SIGINT);
            if (!port->interrupted()) _exit(4);
            uint8_t byte = 0;
            size_t written = 0;
            if (!port->write(&byte, 1, written)) _exit(5);
            raise(SIGTERM);
            _exit(6);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

TEST_F(posix_port_on_pty, a_vanished_device_fails_reads_and_writes_at_once) {
    auto port = open_port();
    close(master);
    // Keeps TearDown from closing the same number again, which might by then belong to another
    // file.
    master = -1;
    uint8_t byte = 0;
    size_t count = 0;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(port->read(&byte, 1, count));
    EXPECT_FALSE(port->write(&byte, 1, count));
    port->set_line({9600, 8, parity_kind::none, 1, false}); // returns, whatever its result
    // One limit covers all three calls, so a drain in set_line() that waited for the lost device
    // would fail here too.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_NE(port->last_error(), 0);
}

TEST(posix_open_failure, names_the_device_and_the_likely_cause) {
    char path[] = "/tmp/loader-device.XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    struct stat st;
    ASSERT_EQ(stat(path, &st), 0);
    const group* owner = getgrgid(st.st_gid);
    ASSERT_NE(owner, nullptr);
    // Copied into a string at once, because getgrgid may reuse its storage when
    // describe_open_failure() calls it again.
    const std::string group_hint =
        std::string(" (the user is not in the device's group ") + owner->gr_name + ")";
    // The error codes are passed in directly, with no open attempted, so the permission cases also
    // work for root. The mode matters only for EACCES: 0660 grants the group both bits and gives
    // the hint, while 0640 lacks group write and gives none.
    struct {
        int error;
        mode_t mode;
        std::string hint;
    } const cases[] = {
        {EACCES, 0660, group_hint},
        {EACCES, 0640, ""}, // the group may not write: joining it would not help
        {EACCES, 0600, ""},
        {EBUSY, 0660, " (another program holds the port)"},
        {ENOENT, 0660, " (set VORTATRM_COM1 to the serial device, e.g. /dev/ttyUSB0)"},
        {EIO, 0660, ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(chmod(path, c.mode), 0);
        EXPECT_EQ(describe_open_failure(path, c.error),
                  std::string("cannot open ") + path + ": " + std::strerror(c.error) + c.hint)
            << std::oct << c.mode;
    }
    unlink(path);
}

TEST(posix_open_failure, a_file_that_is_no_terminal_is_not_a_serial_port) {
    char path[] = "/tmp/loader-device.XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // Both paths open without error; the port's first terminal request, TIOCEXCL, then fails with
    // ENOTTY, which has its own message without the system's error text.
    for (const char* device : {static_cast<const char*>(path), "/dev/null"}) {
        setenv("VORTATRM_COM1", device, 1);
        auto port = make_posix_port();
        EXPECT_FALSE(port->open("COM1"));
        EXPECT_EQ(port->open_failure_detail(),
                  std::string("cannot open ") + device + ": not a serial port");
    }
    unsetenv("VORTATRM_COM1");
    unlink(path);
}

} // namespace
