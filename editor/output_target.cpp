// The output image is written into a temporary file in the chosen file's
// directory and renamed over the chosen name only once it is complete and
// closed: a save that fails part way leaves an existing file of that name as
// it was, and no half-written image under the user's name.
#include "editor/output_target.h"
#include "editor/editor.h"
#include "editor/streams.h"
#include "kit/kit.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FILE* temp_stream = nullptr;
std::string temp_path;
mode_t temp_mode = 0;

// The real path of an open stream: the file a DOS-style open of the name
// found, whatever case or separators the name was typed with.
std::string path_of(FILE* stream) {
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(stream));
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    return path;
}

std::string with_slashes(const char* name) {
    std::string path = name;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

mode_t mode_for_new_file() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string output_target_for(const char* name, FILE* working_copy) {
    if (std::strpbrk(name, "*?")) return "";
    if (FILE* existing = kit::dos_fopen(name, "rb+")) {
        std::string target = same_file(existing, working_copy) ? "" : path_of(existing);
        struct stat st;
        temp_mode = fstat(fileno(existing), &st) == 0 ? (st.st_mode & 07777) : mode_for_new_file();
        close_stream(existing);
        return target;
    }
    if (FILE* unwritable = kit::dos_fopen(name, "rb")) {
        close_stream(unwritable); // read-only, or a directory
        return "";
    }
    temp_mode = mode_for_new_file();
    return with_slashes(name);
}

FILE* create_output_temp(const std::string& target) {
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string pattern = dir + ".biosedit-save-XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0) return nullptr;
    fchmod(fd, temp_mode);
    temp_stream = fdopen(fd, "wb+");
    if (!temp_stream) {
        close(fd);
        unlink(pattern.c_str());
        return nullptr;
    }
    std::setvbuf(temp_stream, nullptr, _IONBF, 0);
    temp_path = pattern;
    return temp_stream;
}

bool finish_output(const std::string& target) {
    int closed = std::fclose(temp_stream);
    temp_stream = nullptr;
    if (closed != 0 || std::rename(temp_path.c_str(), target.c_str()) != 0) {
        discard_unfinished_output();
        return false;
    }
    temp_path.clear();
    return true;
}

void discard_unfinished_output() {
    if (temp_stream) std::fclose(temp_stream);
    temp_stream = nullptr;
    if (!temp_path.empty()) unlink(temp_path.c_str());
    temp_path.clear();
}
