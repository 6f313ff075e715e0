// A file stream for the senders' tests that yields `good` bytes of 'd' and
// then fails, as a disk read error would. Seeking to the end reports 1000
// bytes more than it yields, so the size in a Ymodem header covers the
// bytes that cannot be read.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/types.h>

struct failing_source {
    size_t good;
    size_t offset = 0;
};

inline std::FILE* open_failing_stream(failing_source& source) {
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* buffer, size_t size) -> ssize_t {
        auto* s = static_cast<failing_source*>(cookie);
        if (s->offset >= s->good) return -1;
        size_t n = std::min(size, s->good - s->offset);
        std::memset(buffer, 'd', n);
        s->offset += n;
        return static_cast<ssize_t>(n);
    };
    io.seek = [](void* cookie, off64_t* position, int whence) -> int {
        auto* s = static_cast<failing_source*>(cookie);
        s->offset = whence == SEEK_END ? s->good + 1000 : static_cast<size_t>(*position);
        *position = static_cast<off64_t>(s->offset);
        return 0;
    };
    return fopencookie(&source, "rb", io);
}
