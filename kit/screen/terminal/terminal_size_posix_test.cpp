// A terminal smaller than 80x25 at start is asked to become 80x25 (CSI 8 ;
// 25 ; 80 t): one that takes the size is used, one that does not is refused
// with a line saying how to get the size. kit_demo runs on a pseudo-terminal
// that answers the request as xterm does, or ignores it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct pty_run {
    int master = -1;
    pid_t pid = -1;
    std::string output;

    explicit pty_run(unsigned short rows) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        struct winsize size = {rows, 80, 0, 0};
        ioctl(master, TIOCSWINSZ, &size);
        const char* slave_name = ptsname(master);
        pid = fork();
        if (pid == 0) {
            setsid();
            int slave = open(slave_name, O_RDWR);
            ioctl(slave, TIOCSCTTY, 0);
            for (int fd = 0; fd < 3; ++fd)
                dup2(slave, fd);
            setenv("TERM", "xterm", 1);
            execl(KIT_DEMO, KIT_DEMO, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~pty_run() {
        if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        close(master);
    }
    // Reads what the program writes until it holds `text` (true) or 10 s pass.
    bool read_until(const std::string& text) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (output.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) return false;
            struct pollfd fd = {master, POLLIN, 0};
            if (poll(&fd, 1, 50) <= 0) continue;
            char bytes[4096];
            ssize_t got = read(master, bytes, sizeof bytes);
            if (got <= 0) return output.find(text) != std::string::npos;
            output.append(bytes, static_cast<size_t>(got));
        }
        return true;
    }
    int status() {
        read_until("\x01never"); // drains the output until the program has gone
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST(terminal_size, a_terminal_that_takes_80x25_when_asked_is_used) {
    pty_run run(24);
    ASSERT_TRUE(run.read_until("\033[8;25;80t")) << run.output;
    struct winsize size = {25, 80, 0, 0};
    ioctl(run.master, TIOCSWINSZ, &size); // as xterm does: the program gets SIGWINCH
    ASSERT_TRUE(run.read_until("KIT DEMO")) << run.output;
    ASSERT_EQ(write(run.master, "q", 1), 1);
    EXPECT_EQ(run.status(), 0);
}

TEST(terminal_size, one_that_stays_smaller_is_refused_saying_how_to_get_the_size) {
    pty_run run(24);
    EXPECT_EQ(run.status(), 26);
    EXPECT_NE(run.output.find("\033[8;25;80t"), std::string::npos);
    EXPECT_NE(run.output.find("kit_demo: the terminal is 80x24; it must be at least 80 columns by "
                              "25 lines (make its window that large, e.g. xterm -geometry 80x25"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("KIT DEMO"), std::string::npos);
}

} // namespace
