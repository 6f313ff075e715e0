// The DOS name rules both hosts share: '\' as a separator, wildcard matching.
#include "kit/files/dos_names.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kit::detail {

std::string slashes(const char* name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

static bool glob(const char* p, const char* s) {
    for (; *p; ++p, ++s) {
        if (*p == '*') {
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
    if (length >= 2 && std::strcmp(pattern + length - 2, ".*") == 0 && !std::strchr(name, '.'))
        return glob(std::string(pattern, length - 2).c_str(), name);
    return false;
}

} // namespace kit::detail
