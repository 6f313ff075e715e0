// Test fixture: a fresh run (loader::state) on a fresh fake port with the read
// time-outs configure_port sets, and the console is collected (undecorated, as
// through a pipe, unless the test sets loader::state.progress_decorated).
#pragma once

#include "loader/progress.h"
#include "loader/serial_io.h"
#include "loader/state.h"
#include "loader/testing/fake_port.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

struct port_fixture : ::testing::Test {
    fake_port fake;
    console_capture console;

    port_fixture() { fresh_port(); }
    ~port_fixture() override {
        loader::reset_state();
        if (!scratch.empty()) std::filesystem::remove_all(scratch);
    }

    // A fresh run on the port as configure_port leaves it, with nothing
    // written or scheduled yet: at the start and for each further run within
    // one test.
    void fresh_port() {
        fake = fake_port{};
        fake.timeouts = {10, 10, 0, 0, 0};
        loader::reset_state();
        loader::state.port = &fake;
        console.attach();
    }

    // A file of these bytes in a scratch directory of this test; its path.
    std::string make_file(const std::string& name, const std::string& bytes) {
        // A directory of a new name (mkdtemp is POSIX only: the tests run on
        // both hosts).
        for (std::random_device random; scratch.empty();) {
            std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("loader." + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) scratch = candidate;
        }
        std::string path = (scratch / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path scratch;
};

// Varied bytes of the given length, different in every 256-byte stretch.
inline std::string counting_bytes(size_t length) {
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 256);
    return bytes;
}
