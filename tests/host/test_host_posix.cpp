#include "tests/host/test_host.h"

#include <cstdlib>

namespace test_host {

std::filesystem::path make_scratch_directory(const std::string& prefix) {
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (!mkdtemp(name.data())) std::abort();
    return name;
}

void set_env(const char* name, const std::string& value) {
    setenv(name, value.c_str(), 1);
}

void unset_env(const char* name) {
    unsetenv(name);
}

} // namespace test_host
