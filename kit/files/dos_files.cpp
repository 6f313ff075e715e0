// fopen and remove with the DOS meanings the editor relies on, and the list
// of streams they opened so that they can all be closed at once.
#include "kit/files/dos_names.h"
#include "kit/files/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace kit {
using namespace detail;

static std::vector<FILE*> open_streams;

static bool writes(const char* mode) {
    return std::strpbrk(mode, "wa+") != nullptr;
}

static bool has_wildcard(const std::string& path) {
    size_t slash = path.rfind('/');
    return path.find_first_of("*?", slash == std::string::npos ? 0 : slash + 1) !=
           std::string::npos;
}

FILE* dos_fopen(const char* name, const char* mode) {
    std::string path = resolve_case(slashes(name));
    if (writes(mode) && read_only(path)) {
        errno = EACCES;
        return nullptr;
    }
    if (writes(mode) && has_wildcard(path)) {
        errno = EINVAL;
        return nullptr;
    }
    FILE* stream = open_file(path, mode);
    if (stream) open_streams.push_back(stream);
    return stream;
}

FILE* dos_fopen_no_wait(const char* name) {
    FILE* stream = open_read_no_wait(resolve_case(slashes(name)).c_str());
    if (stream) open_streams.push_back(stream);
    return stream;
}

void detail::dos_remember(FILE* stream) {
    open_streams.push_back(stream);
}

void detail::dos_forget(FILE* stream) {
    auto found = std::find(open_streams.begin(), open_streams.end(), stream);
    if (found != open_streams.end()) open_streams.erase(found);
}

int dos_fclose(FILE* stream) {
    dos_forget(stream);
    return std::fclose(stream);
}

int dos_remove(const char* name) {
    std::string path = resolve_case(slashes(name));
    if (read_only(path)) {
        errno = EACCES;
        return -1;
    }
    return std::remove(path.c_str());
}

int dos_remove_own(const char* name) {
    if (dos_own_check(name) != own_file_ok) {
        errno = EPERM;
        return -1;
    }
    return dos_remove(name);
}

void dos_close_all() {
    for (FILE* stream : open_streams)
        std::fclose(stream);
    open_streams.clear();
}

} // namespace kit
