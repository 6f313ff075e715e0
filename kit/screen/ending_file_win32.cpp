// Writes the prepared ending file on Windows, where the console's control
// handler runs on a thread of its own and may use the C library.
#include "kit/screen/state.h"

#include <cstdio>
#include <windows.h>

namespace kit::detail {

void write_ending_file() {
    const ending_file& file = prepared_ending_file();
    if (file.path.empty()) return;
    bool placed = false;
    if (FILE* out = std::fopen(file.temp_path.c_str(), "wb")) {
        bool written =
            std::fwrite(file.bytes.data(), 1, file.bytes.size(), out) == file.bytes.size();
        if (std::fclose(out) != 0) written = false;
        placed = written && MoveFileExA(file.temp_path.c_str(), file.path.c_str(),
                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!placed) std::remove(file.temp_path.c_str());
    }
    const std::string& notice = placed ? file.notice : file.failure_notice;
    std::fwrite(notice.data(), 1, notice.size(), stderr);
    std::fflush(stderr);
}

} // namespace kit::detail
