// Helpers shared by the tests of the kit and of what uses its files: a
// temporary directory made current for the time of a test.
#pragma once

#include "tests/host/test_host.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kit_test {

// Removes a tree, read-only files too (Windows refuses to delete those).
inline void remove_tree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(root, ignored))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
}

// A fresh scratch directory, current while the object lives; afterwards the
// old current directory is back and the new one is gone with all it holds.
class temp_cwd {
  public:
    explicit temp_cwd(const std::string& prefix)
        : root(test_host::make_scratch_directory(prefix)), back(std::filesystem::current_path()) {
        std::filesystem::current_path(root);
    }
    ~temp_cwd() {
        std::filesystem::current_path(back);
        remove_tree(root);
    }
    temp_cwd(const temp_cwd&) = delete;
    temp_cwd& operator=(const temp_cwd&) = delete;

    const std::filesystem::path root;

  private:
    const std::filesystem::path back;
};

} // namespace kit_test
