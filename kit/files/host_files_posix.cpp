// The POSIX side of the kit's file layer: the case-blind name lookup, opens,
// the read-only test, file status, identity and real paths, in-kernel copies,
// the lock probe and the directory listings of the file picker (the files
// made anew are new_files_posix.cpp's). With that file the only one of the
// kit's file helpers and picker that calls the system beyond C stdio
// (host_files_win32.cpp is their Windows twin).
#include "kit/files/dos_names.h"
#include "kit/files/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

file_status status_of(const struct stat& st) {
    file_status status;
    status.type = S_ISREG(st.st_mode)   ? file_regular
                  : S_ISDIR(st.st_mode) ? file_directory
                                        : file_special;
    status.size = status.type == file_regular ? static_cast<uint64_t>(st.st_size) : 0;
    status.mode = st.st_mode & 07777;
    return status;
}

// Bytes per in-kernel call: few calls, and nothing held in the process.
constexpr size_t kernel_copy_step = 1 << 20;

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The one entry of dir named `name` ignoring case, or name itself.
std::string case_match(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return name;
    std::string found;
    int count = 0;
    while (dirent* entry = readdir(d))
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            ++count;
        }
    closedir(d);
    return count == 1 ? found : name;
}

} // namespace

std::string detail::resolve_case(const std::string& path) {
    if (path.empty() || exists(path)) return path;
    std::string done = path[0] == '/' ? "/" : "";
    size_t start = done.size();
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty()) {
            std::string dir = done.empty() || done == "/" ? done : done.substr(0, done.size() - 1);
            if (part != "." && part != ".." && !exists(done + part)) part = case_match(dir, part);
            done += part;
        }
        if (end < path.size()) done += '/';
        start = end + 1;
    }
    return done;
}

FILE* detail::open_file(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

// A file whose write permission bits are all clear is read-only for
// everybody, root included, as the DOS read-only attribute is.
bool detail::read_only(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool detail::read_directory(const std::string& dir, std::vector<directory_entry>& entries) {
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    entries.clear();
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = dir;
        if (dir != "/") path += '/';
        path += name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) continue;
        entries.push_back({name, S_ISDIR(st.st_mode)});
    }
    closedir(d);
    return true;
}

std::string detail::current_directory() {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? cwd : "";
}

FILE* detail::open_read_no_wait(const char* path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    FILE* stream = fcntl(fd, F_SETFL, 0) == 0 ? fdopen(fd, "rb") : nullptr;
    if (!stream) {
        int reason = errno;
        close(fd);
        errno = reason;
        return nullptr;
    }
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

int create_private_directory(const std::string& prefix, std::string& path) {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/" + prefix + "XXXXXX";
    if (!mkdtemp(pattern.data())) return -1; // mode 0700: this user's alone
    path = pattern;
    return 0;
}

void remove_private_directory(const std::string& path) {
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                unlink((path + "/" + e->d_name).c_str());
        closedir(d);
    }
    rmdir(path.c_str());
}

FILE* detail::open_append_no_wait(const char* path) {
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE* stream = fcntl(fd, F_SETFL, O_APPEND) == 0 ? fdopen(fd, "ab") : nullptr;
    if (!stream) {
        int reason = errno;
        close(fd);
        errno = reason;
    }
    return stream;
}

bool stream_status(FILE* stream, file_status& status) {
    struct stat st;
    if (fstat(fileno(stream), &st) != 0) return false;
    status = status_of(st);
    return true;
}

file_status dos_status(const char* name) {
    std::string path = detail::resolve_case(detail::slashes(name));
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return {};
    return status_of(st);
}

unsigned new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool same_file(FILE* a, FILE* b) {
    struct stat sa, sb;
    return fstat(fileno(a), &sa) == 0 && fstat(fileno(b), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool dos_names_file(const char* name, FILE* stream) {
    struct stat sn, ss;
    return stat(detail::resolve_case(detail::slashes(name)).c_str(), &sn) == 0 &&
           fstat(fileno(stream), &ss) == 0 && sn.st_dev == ss.st_dev && sn.st_ino == ss.st_ino;
}

std::string real_path(FILE* stream) {
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(stream));
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    return path;
}

void kernel_copy(FILE* from, FILE* to) {
    off_t in = ftello(from), out = ftello(to);
    if (in < 0 || out < 0) return;
    while (copy_file_range(fileno(from), &in, fileno(to), &out, kernel_copy_step, 0) > 0) {
    }
    fseeko(from, in, SEEK_SET);
    fseeko(to, out, SEEK_SET);
}

void binary_standard_streams() {} // POSIX streams are bytes already

bool dos_locked_elsewhere(const char* name, FILE* own) {
    if (dos_own_check(name) != own_file_ok) return false; // a FIFO's open would wait
    std::string path = detail::resolve_case(detail::slashes(name));
    int probe = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return false;
    struct stat sp, so;
    bool same = own && fstat(probe, &sp) == 0 && fstat(fileno(own), &so) == 0 &&
                sp.st_dev == so.st_dev && sp.st_ino == so.st_ino;
    bool locked = !same && flock(probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(probe); // its lock, if it took one, goes with it
    return locked;
}

} // namespace kit
