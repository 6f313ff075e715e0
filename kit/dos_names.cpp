/*
 * Turns names typed the DOS way into paths of a case-sensitive file system, and matches names
 * against wildcard patterns. A name goes through slashes first, since resolve_case splits at '/'
 * alone. The lookup reads directories but changes nothing, and hands back a path even when no such
 * file exists.
 */
#include "kit/dos_names.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace kit::detail {

std::string slashes(const char* name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

static bool exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling link counts as existing and keeps its typed name.
    return lstat(path.c_str(), &st) == 0;
}

// The one entry of dir named `name` ignoring case, or name itself.
static std::string case_match(const std::string& dir, const std::string& name) {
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

// Works from left to right, looking each component up in the directory already resolved: for
// images/board.rom, images becomes Images first, and board.rom is then sought in Images.
std::string resolve_case(const std::string& path) {
    if (path.empty() || exists(path)) return path;
    std::string done = path[0] == '/' ? "/" : "";
    size_t start = done.size();
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty()) {
            // done ends in a slash here, which is cut off unless it is the root; an empty dir
            // means the current one.
            std::string dir = done.empty() || done == "/" ? done : done.substr(0, done.size() - 1);
            if (part != "." && part != ".." && !exists(done + part)) part = case_match(dir, part);
            done += part;
        }
        if (end < path.size()) done += '/';
        start = end + 1;
    }
    return done;
}

static bool glob(const char* p, const char* s) {
    for (; *p; ++p, ++s) {
        if (*p == '*') {
            // Tries the rest of the pattern on each tail of s, the empty one included, so '*' can
            // stand for no characters.
            for (const char* rest = s;; ++rest) {
                if (glob(p + 1, rest)) return true;
                if (!*rest) return false;
            }
        }
        if (!*s) return false;
        if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) !=
                             std::tolower(static_cast<unsigned char>(*s)))
            return false;
    }
    return *s == '\0';
}

bool matches(const char* pattern, const char* name) {
    if (glob(pattern, name)) return true;
    size_t length = std::strlen(pattern);
    // For "*.*" and README the first glob fails for want of a dot; without ".*" the pattern is
    // "*", which matches.
    if (length >= 2 && std::strcmp(pattern + length - 2, ".*") == 0 && !std::strchr(name, '.'))
        return glob(std::string(pattern, length - 2).c_str(), name);
    return false;
}

} // namespace kit::detail
