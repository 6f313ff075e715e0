// The ending file: left whole by every way a process ends but the cleared one,
// its notice the last line on standard error.
#include "kit/files/test_support.h"
#include "kit/screen/screen.h"
#include "kit/screen/terminal/terminal_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void late_line() {
    std::fputs("a line of an exit handler registered later\n", stderr);
    std::fflush(stderr);
}

// Runs `end` in a child with standard error in "stderr.txt", after the
// signal handlers are in place and `prepare` has set the ending file and
// registered one more exit handler; returns the child's wait status.
int child_status(void (*prepare)(), void (*end)()) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, STDERR_FILENO);
        kit::detail::catch_signals();
        prepare();
        std::atexit(late_line);
        end();
        _exit(99);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

void prepare_two_versions() {
    kit::set_ending_file("KEPT.CHG", "first\n", "notice of the first\n", "failed\n");
    kit::set_ending_file("KEPT.CHG", "second\nversion\n", "kept in KEPT.CHG\n", "failed\n");
}

struct ending_case {
    const char* name;
    void (*end)();
    int number; // exit status or signal
};

const ending_case endings[] = {
    {"exit", [] { std::exit(3); }, 3},
    {"end_process", [] { kit::end_process(6); }, 6},
    {"sighup", [] { raise(SIGHUP); }, 128 + SIGHUP},
    {"sigterm", [] { raise(SIGTERM); }, 128 + SIGTERM},
};

class ending_file_left : public testing::TestWithParam<ending_case> {};

TEST_P(ending_file_left, whole_with_its_notice_last) {
    kit_test::temp_cwd cwd("ending_file");
    int status = child_status(prepare_two_versions, GetParam().end);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), GetParam().number);
    EXPECT_EQ(contents("KEPT.CHG"), "second\nversion\n");
    EXPECT_FALSE(std::filesystem::exists("KEPT.CHG~"));
    std::string err = contents("stderr.txt");
    // A handler's _exit skips the exit handlers; an exit runs the later one first.
    bool by_exit = GetParam().number < 128;
    EXPECT_EQ(err, by_exit ? "a line of an exit handler registered later\nkept in KEPT.CHG\n"
                           : "kept in KEPT.CHG\n");
}

INSTANTIATE_TEST_SUITE_P(cases, ending_file_left, testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ending_file, cleared_leaves_nothing) {
    kit_test::temp_cwd cwd("ending_file");
    int status = child_status(
        [] {
            kit::set_ending_file("KEPT.CHG", "bytes", "kept\n", "failed\n");
            kit::clear_ending_file();
        },
        [] { raise(SIGTERM); });
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_FALSE(std::filesystem::exists("KEPT.CHG"));
    EXPECT_EQ(contents("stderr.txt"), "");
}

// A link at the name is replaced, not written through; a FIFO at the
// temporary name is not waited on: the old file stays and the failure is told.
TEST(ending_file, follows_no_link_and_waits_on_no_fifo) {
    kit_test::temp_cwd cwd("ending_file");
    { std::ofstream("target.txt") << "not mine"; }
    std::filesystem::create_symlink("target.txt", "KEPT.CHG");
    child_status([] { kit::set_ending_file("KEPT.CHG", "new", "kept\n", "failed\n"); },
                 [] { std::exit(0); });
    EXPECT_EQ(contents("target.txt"), "not mine");
    EXPECT_FALSE(std::filesystem::is_symlink("KEPT.CHG"));
    EXPECT_EQ(contents("KEPT.CHG"), "new");

    ASSERT_EQ(mkfifo("KEPT.CHG~", 0600), 0);
    child_status([] { kit::set_ending_file("KEPT.CHG", "newer", "kept\n", "failed\n"); },
                 [] { raise(SIGHUP); });
    EXPECT_EQ(contents("KEPT.CHG"), "new");
    EXPECT_EQ(contents("stderr.txt"), "failed\n");
}

} // namespace
