// Files made anew: what stands under a fixed name decides whether it is
// taken as a file of the process's own, and a new file is seen under no
// name until it is put in place.
#include "kit/files/files.h"
#include "kit/files/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void make(const fs::path& path, const char* text, mode_t mode = 0644) {
    std::ofstream(path) << text;
    chmod(path.c_str(), mode);
}

std::vector<std::string> names() {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("."))
        found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

struct own_case {
    const char* name;
    void (*arrange)(); // "other" is a file beside the name, holding "other"
    kit::own_file_check check;
    int error; // errno when refused without a check; 0: taken
};

const own_case own_cases[] = {
    {"missing", [] {}, kit::own_file_ok, 0},
    {"left_by_an_earlier_run", [] { make("OWN.BAK", "old"); }, kit::own_file_ok, 0},
    {"symbolic_link", [] { fs::create_symlink("other", "OWN.BAK"); }, kit::own_file_linked, 0},
    {"dangling_link", [] { fs::create_symlink("none", "OWN.BAK"); }, kit::own_file_linked, 0},
    {"hard_link", [] { fs::create_hard_link("other", "OWN.BAK"); }, kit::own_file_linked, 0},
    {"fifo", [] { mkfifo("OWN.BAK", 0644); }, kit::own_file_special, 0},
    {"directory", [] { fs::create_directory("OWN.BAK"); }, kit::own_file_directory, 0},
    {"read_only", [] { make("OWN.BAK", "old", 0444); }, kit::own_file_ok, EACCES},
};

TEST(dos_create_own, takes_only_a_file_of_its_own_and_empties_it) {
    for (const own_case& c : own_cases) {
        SCOPED_TRACE(c.name);
        kit_test::temp_cwd cwd{"kit_own"};
        make("other", "other");
        c.arrange();
        EXPECT_EQ(kit::dos_own_check("own.bak"), c.check); // found ignoring case
        for (bool lock : {false, true}) {
            kit::own_file_check check = kit::own_file_ok;
            errno = 0;
            FILE* stream = kit::dos_create_own("OWN.BAK", lock, check);
            const bool taken = c.check == kit::own_file_ok && c.error == 0;
            EXPECT_EQ(stream != nullptr, taken);
            EXPECT_EQ(check, c.check);
            if (!taken && c.check == kit::own_file_ok) {
                EXPECT_EQ(errno, c.error);
            }
            if (stream) {
                EXPECT_EQ(std::fputs("new", stream), 1);
                lock ? std::fclose(stream) : kit::dos_fclose(stream);
                EXPECT_EQ(read("OWN.BAK"), "new");
            }
        }
        EXPECT_EQ(read("other"), "other");
        EXPECT_FALSE(fs::exists("none"));
        kit::dos_close_all();
    }
}

TEST(dos_create_own, a_held_lock_refuses_a_second_open_and_it_empties_nothing) {
    kit_test::temp_cwd cwd{"kit_own_lock"};
    kit::own_file_check check;
    FILE* first = kit::dos_create_own("OWN.BAK", true, check);
    ASSERT_NE(first, nullptr);
    std::fputs("first", first);
    std::fflush(first);
    errno = 0;
    EXPECT_EQ(kit::dos_create_own("OWN.BAK", true, check), nullptr);
    EXPECT_EQ(errno, EWOULDBLOCK);
    EXPECT_TRUE(kit::dos_locked_elsewhere("OWN.BAK", nullptr));
    EXPECT_FALSE(kit::dos_locked_elsewhere("OWN.BAK", first));
    EXPECT_EQ(read("OWN.BAK"), "first");
    // Reopened streams are the same file with positions of their own, and
    // they do not hold the lock: it goes with the locking stream.
    FILE* second = kit::dos_reopen(first, "rb+");
    ASSERT_NE(second, nullptr);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, 5, second), 5u);
    EXPECT_STREQ(text, "first");
    std::fclose(first);
    EXPECT_FALSE(kit::dos_locked_elsewhere("OWN.BAK", nullptr));
    kit::dos_fclose(second);
}

TEST(dos_remove_own, leaves_a_link_and_a_name_of_a_file_with_others) {
    kit_test::temp_cwd cwd{"kit_remove_own"};
    make("other", "other");
    fs::create_symlink("other", "LINK.MOD");
    fs::create_hard_link("other", "HARD.MOD");
    make("OWN.MOD", "own");
    EXPECT_NE(kit::dos_remove_own("LINK.MOD"), 0);
    EXPECT_NE(kit::dos_remove_own("HARD.MOD"), 0);
    EXPECT_EQ(kit::dos_remove_own("OWN.MOD"), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"HARD.MOD", "LINK.MOD", "other"}));
}

// While it is written the directory shows nothing new; once in place the
// name holds the whole file with the bits asked for, and another hard link
// to the file it replaced keeps the old contents.
TEST(new_file, has_no_name_until_it_is_put_in_place) {
    kit_test::temp_cwd cwd{"kit_new_file"};
    make("out.img", "old", 0640);
    fs::create_hard_link("out.img", "other-link");
    for (const char* target : {"fresh.img", "out.img"}) {
        SCOPED_TRACE(target);
        const auto before = names();
        kit::new_file file;
        ASSERT_EQ(kit::create_new_file("./.save-", 0604, file), 0);
        EXPECT_EQ(std::fputs("new", file.stream), 1);
        EXPECT_EQ(names(), before);
        ASSERT_EQ(kit::put_new_file_in_place(file, target), 0);
        EXPECT_EQ(file.stream, nullptr);
        EXPECT_EQ(read(target), "new");
        struct stat st;
        ASSERT_EQ(stat(target, &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0604u);
    }
    EXPECT_EQ(read("other-link"), "old");
    EXPECT_EQ(names(), (std::vector<std::string>{"fresh.img", "other-link", "out.img"}));

    kit::new_file dropped;
    ASSERT_EQ(kit::create_new_file("./.save-", 0644, dropped), 0);
    std::fputs("dropped", dropped.stream);
    kit::discard_new_file(dropped);
    EXPECT_EQ(dropped.stream, nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"fresh.img", "other-link", "out.img"}));
    EXPECT_EQ(read("out.img"), "new");
}

TEST(new_file, in_a_directory_that_cannot_hold_it_fails_with_the_reason) {
    kit_test::temp_cwd cwd{"kit_new_file_missing"};
    kit::new_file file;
    errno = 0;
    EXPECT_EQ(kit::create_new_file("./absent/.save-", 0644, file), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(file.stream, nullptr);
}

} // namespace
