// Helpers shared by the kit's tests: cell attributes as text, and a temporary
// directory made current for the time of a test.
#pragma once

#include "kit/kit.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kit_test {

// The attributes of `count` cells from (row, col), two hex digits per cell.
inline std::string attrs(int row, int col, int count) {
    std::string text;
    char hex[3];
    for (int i = 0; i < count; ++i) {
        snprintf(hex, sizeof hex, "%02X", kit::cell_at(row, col + i).attr);
        text += hex;
    }
    return text;
}

// A fresh directory under /tmp, current while the object lives; afterwards the
// old current directory is back and the new one is gone with all it holds.
class temp_cwd {
  public:
    explicit temp_cwd(const std::string& prefix)
        : root(make(prefix)), back(std::filesystem::current_path()) {
        std::filesystem::current_path(root);
    }
    ~temp_cwd() {
        std::filesystem::current_path(back);
        std::filesystem::remove_all(root);
    }
    temp_cwd(const temp_cwd&) = delete;
    temp_cwd& operator=(const temp_cwd&) = delete;

    const std::filesystem::path root;

  private:
    static std::filesystem::path make(const std::string& prefix) {
        std::string name = "/tmp/" + prefix + "_XXXXXX";
        if (!mkdtemp(name.data())) std::abort();
        return name;
    }
    const std::filesystem::path back;
};

} // namespace kit_test
