// Opening image files, telling which files can be images, and copying them
// whole.
#include "kit/files/files.h"
#include "settings/image.h"
#include "settings/state.h"

#include <cerrno>

FILE* open_image(const char* name, const char* mode) {
    FILE* stream = kit::dos_fopen(name, mode);
    // setvbuf has to come before the first read or write on the stream, so it is done right at the
    // opening.
    if (stream) std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

image_check check_image_status(const kit::file_status& status) {
    if (status.type != kit::file_regular) return image_not_regular;
    return status.size >= image_size_limit ? image_too_large : image_ok;
}

image_check check_image_name(const char* name) {
    kit::file_status status = kit::dos_status(name);
    return status.type == kit::file_missing ? image_ok : check_image_status(status);
}

image_check check_image_stream(FILE* stream) {
    kit::file_status status;
    // A stream whose status cannot be read is refused like a file of the wrong type.
    return kit::stream_status(stream, status) ? check_image_status(status) : image_not_regular;
}

int copy_stream(FILE* from, FILE* to, int short_write_error) {
    kit::kernel_copy(from, to);
    errno = 0;
    while (!std::feof(from)) {
        size_t got =
            std::fread(settings::state.copy_buffer, 1, sizeof settings::state.copy_buffer, from);
        if (std::fwrite(settings::state.copy_buffer, 1, got, to) != got) return short_write_error;
        if (std::ferror(from)) return image_error::read_failed;
    }
    return 0;
}
