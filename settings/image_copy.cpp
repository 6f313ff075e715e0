// Opening image files and copying them whole.
#include "kit/kit.h"
#include "settings/image.h"

#include <cerrno>

uint8_t copy_buffer[copy_buffer_size];

FILE* open_image(const char* name, const char* mode) {
    FILE* stream = kit::dos_fopen(name, mode);
    if (stream) std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

int copy_stream(FILE* from, FILE* to, int short_write_error) {
    kit::kernel_copy(from, to);
    errno = 0;
    while (!std::feof(from)) {
        size_t got = std::fread(copy_buffer, 1, sizeof copy_buffer, from);
        if (std::fwrite(copy_buffer, 1, got, to) != got) return short_write_error;
        if (std::ferror(from)) return image_error::read_failed;
    }
    return 0;
}
