// Writes the prepared ending file with calls a signal handler may make:
// open, write, fsync, close, rename, unlink.
#include "kit/screen/state.h"

#include <fcntl.h>
#include <unistd.h>

namespace kit::detail {

namespace {

bool write_whole(int fd, const std::string& bytes) {
    const char* at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = write(fd, at, left);
        if (written <= 0) return false;
        at += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// The temporary file beside the name, complete on disk, then renamed over
// it: the name holds the old file or the whole new one. No link is followed
// and no FIFO waited on at the temporary name.
bool put_in_place(const ending_file& file) {
    int fd = open(file.temp_path.c_str(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool written = write_whole(fd, file.bytes) && fsync(fd) == 0;
    if (close(fd) != 0) written = false;
    if (written && rename(file.temp_path.c_str(), file.path.c_str()) == 0) return true;
    unlink(file.temp_path.c_str());
    return false;
}

} // namespace

void write_ending_file() {
    const ending_file& file = prepared_ending_file();
    if (file.path.empty()) return;
    const std::string& notice = put_in_place(file) ? file.notice : file.failure_notice;
    ssize_t ignored = write(STDERR_FILENO, notice.data(), notice.size());
    (void)ignored;
}

} // namespace kit::detail
