#include "cli/private_folder.h"

#include "cli/failure.h"
#include "cli/state.h"
#include "kit/files/files.h"
#include "settings/image.h"

#include <cerrno>
#include <cstring>

namespace cli {

namespace {

std::string reason() {
    return errno ? std::strerror(errno) : "input/output error";
}

// Closes a stream of the kit's files on every way out.
struct closing {
    FILE* stream;
    ~closing() {
        if (stream) kit::dos_fclose(stream);
    }
};

} // namespace

const std::string& private_folder() {
    if (state.private_folder.empty()) {
        errno = 0;
        if (kit::create_private_directory("bioscfg-", state.private_folder) != 0)
            fail(status_file, "cannot make a folder for temporary files: " + reason());
    }
    return state.private_folder;
}

bool copy_into_private_folder(const std::string& name, const char* copy_name, std::string& copy) {
    if (kit::dos_status(name.c_str()).type != kit::file_regular ||
        check_image_name(name.c_str()) != image_ok)
        return false;
    closing from{kit::dos_fopen_no_wait(name.c_str())};
    if (!from.stream || check_image_stream(from.stream) != image_ok) return false;
    copy = private_folder() + "/" + copy_name;
    errno = 0;
    closing to{open_image(copy.c_str(), "wb+")};
    if (!to.stream) fail(status_file, copy + ": cannot write: " + reason());
    errno = 0;
    const int copied = copy_stream(from.stream, to.stream, image_error::output_short_write);
    if (copied == image_error::read_failed) return false;
    if (copied != 0 || std::fflush(to.stream) != 0)
        fail(status_file, copy + ": cannot write: " + reason());
    return true;
}

} // namespace cli
