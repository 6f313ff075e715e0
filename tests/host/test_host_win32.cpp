#include "tests/host/test_host.h"

#include <cstdlib>
#include <random>
#include <windows.h>

namespace test_host {

std::filesystem::path make_scratch_directory(const std::string& prefix) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    (prefix + "_" + std::to_string(random() % 1000000));
        if (CreateDirectoryW(dir.c_str(), nullptr)) return dir;
    }
    std::abort();
}

void set_env(const char* name, const std::string& value) {
    _putenv_s(name, value.c_str());
}

// An empty value removes the variable on Windows.
void unset_env(const char* name) {
    _putenv_s(name, "");
}

} // namespace test_host
