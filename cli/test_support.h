// Helpers of bioscfg's tests: its command line run in the test process as
// the program would run it, a scratch directory, sample images.
#pragma once

#include "cli/bioscfg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

struct cli_run {
    int status;
    std::string out, err;
};

inline cli_run run_cli(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "bioscfg");
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = run_bioscfg(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}

// The first line of a text.
inline std::string first_line(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// A fresh scratch directory, removed with the object.
struct scratch_dir {
    std::filesystem::path path;
    scratch_dir() {
        std::random_device random;
        path =
            std::filesystem::temp_directory_path() / ("bioscfg-test-" + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~scratch_dir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

using bytes = std::vector<uint8_t>;

inline bytes read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

// An image of tools/sample_image, made by the real tool.
inline bytes make_sample(const std::string& path, const std::string& options = "") {
    std::string command = std::string(SAMPLE_IMAGE_TOOL) + " " + path + " " + options;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return read_all(path);
}
