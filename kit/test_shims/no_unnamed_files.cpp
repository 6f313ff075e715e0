// Preloaded by an end-to-end test: the file system has no unnamed files (as
// a network file system may not), so every open with O_TMPFILE fails with
// EOPNOTSUPP and the kit falls back on hidden names.
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

using open_call = int (*)(const char*, int, ...);

int refuse_unnamed(const char* symbol, const char* path, int flags, va_list args) {
    int mode = flags & (O_CREAT | O_TMPFILE) ? va_arg(args, int) : 0;
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    auto real = reinterpret_cast<open_call>(dlsym(RTLD_NEXT, symbol));
    return real(path, flags, mode);
}

} // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int fd = refuse_unnamed("open", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int fd = refuse_unnamed("open64", path, flags, args);
    va_end(args);
    return fd;
}
