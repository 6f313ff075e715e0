// Helpers of the editor's unit tests: a scratch directory as the current
// directory, files as byte vectors, the sample image tool, a cell's attribute,
// a file-size limit standing for a full disk, and editor runs on the headless
// kit.
#pragma once

#include "editor/editor.h"
#include "kit/files/files.h"
#include "kit/screen/screen.h"
#include "settings/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using bytes = std::vector<uint8_t>;

inline bytes read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

inline void write_all(const std::string& path, const bytes& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), data.size());
}

// The sample image of tools/sample_image, made by the real tool.
inline bytes make_sample(const std::string& path, const std::string& options = "") {
    std::string command = std::string(SAMPLE_IMAGE_TOOL) + " " + path + " " + options;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return read_all(path);
}

inline uint8_t attr_at(int row, int col) {
    return kit::cell_at(row, col).attr;
}

// Files are limited in size, as on a full disk: a write that would pass the
// limit comes back short instead of raising SIGXFSZ.
inline void limit_file_size(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Each test runs in a fresh directory on a fresh headless kit; what a run left
// of the editor's state (open streams, the saved screen) is dropped after it.
class scratch_test : public ::testing::Test {
  protected:
    void SetUp() override {
        old_cwd = std::filesystem::current_path();
        char pattern[] = "/tmp/editor-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::filesystem::current_path(dir);
        kit::start_headless();
    }
    void TearDown() override {
        kit::dos_close_all();
        editor::reset_state();
        settings::reset_state();
        kit::close_all_windows();
        restore_start_screen();
        std::filesystem::current_path(old_cwd);
        std::filesystem::permissions(dir, std::filesystem::perms::all);
        std::filesystem::remove_all(dir);
    }
    // Runs `flow` until the test's keys are used up.
    static void until_keys_run_out(const std::function<void()>& flow) {
        try {
            flow();
            ADD_FAILURE() << "the flow returned before its keys ran out";
        } catch (const kit::out_of_keys&) {
        }
    }
    static std::vector<std::string> files_here() {
        std::vector<std::string> names;
        for (auto& entry : std::filesystem::directory_iterator("."))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir;
    std::filesystem::path old_cwd;
};
