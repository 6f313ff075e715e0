// Helpers of the module builder's tests: a scratch directory as the current
// directory with the printer file in it, and whole files as byte strings.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kit/files/files.h"
#include "kit/files/test_support.h"
#include "modules/compressor_test_support.h"
#include "tests/host/test_host.h"

inline bytes file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::string& path, const bytes& data) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
}

// Deterministic bytes that do not compress.
inline bytes noise(size_t n, uint32_t seed) {
    bytes out(n);
    for (auto& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return out;
}

class scratch_directory : public testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        dir = test_host::make_scratch_directory("modules_test"); // one for each test process
        previous = fs::current_path();
        fs::current_path(dir);
        test_host::set_env("BIOSEDIT_PRN", (dir / "printer.txt").string());
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        kit_test::remove_tree(dir);
        test_host::unset_env("BIOSEDIT_PRN");
    }
    // What the builder printed, CR LF line ends as the printer gets them.
    std::string printed() {
        bytes text = file_bytes((dir / "printer.txt").string());
        return std::string(text.begin(), text.end());
    }
    std::filesystem::path dir, previous;
};
