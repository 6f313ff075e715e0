// The working copy: the source image copied byte for byte into
// "QN____QN.BAK", kept open for update as `work_file` for the whole run.
#include "editor/editor.h"
#include "editor/streams.h"
#include "kit/kit.h"

#include <unistd.h>

FILE* work_file = nullptr;
uint32_t block_offset = 0;
uint8_t copy_buffer[copy_buffer_size];

FILE* open_image(const char* name, const char* mode) {
    FILE* stream = kit::dos_fopen(name, mode);
    if (stream) std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

namespace {

// Moves the rest of `from` into `to` inside the kernel, so that a whole-file
// copy costs about what a plain file copy costs and no byte of the image
// passes through the editor's memory. Stops at the end of `from` or at the
// first call the kernel refuses (a device, another file system, a full disk);
// both streams are then left after the bytes moved so far, and the loop
// through `copy_buffer` goes on from there and reports any failure.
constexpr size_t kernel_copy_step = 1 << 20; // bytes per call: fewer calls, nothing held here

void copy_in_kernel(FILE* from, FILE* to) {
    off_t in = ftello(from), out = ftello(to);
    if (in < 0 || out < 0) return;
    while (copy_file_range(fileno(from), &in, fileno(to), &out, kernel_copy_step, 0) > 0) {
    }
    fseeko(from, in, SEEK_SET);
    fseeko(to, out, SEEK_SET);
}

} // namespace

int copy_stream(FILE* from, FILE* to, int short_write_error) {
    copy_in_kernel(from, to);
    while (!std::feof(from)) {
        size_t got = std::fread(copy_buffer, 1, sizeof copy_buffer, from);
        if (std::fwrite(copy_buffer, 1, got, to) != got) return short_write_error;
        if (std::ferror(from)) return 9;
    }
    return 0;
}

namespace {

// Creating the working copy truncates "QN____QN.BAK" before anything is
// copied, so a source that is that very file (a copy left by an earlier run,
// under any name that leads to it) would be lost: it is refused instead.
bool source_is_working_copy(FILE* source) {
    FILE* existing = kit::dos_fopen(working_copy_name, "rb");
    if (!existing) return false;
    bool same = same_file(source, existing);
    close_stream(existing);
    return same;
}

} // namespace

void make_working_copy(const char* source_name) {
    FILE* source = open_image(source_name, "rb+");
    if (!source) fatal_exit(2);
    if (source_is_working_copy(source)) {
        close_stream(source);
        fatal_exit(2);
    }
    FILE* copy = open_image(working_copy_name, "wb+");
    if (!copy) fatal_exit(3);
    if (int error = copy_stream(source, copy, 8)) fatal_exit(error);
    if (close_stream(source) != 0 || close_stream(copy) != 0) fatal_exit(6);
    work_file = open_image(working_copy_name, "rb+");
    if (!work_file) fatal_exit(0);
    if (std::fseek(work_file, 0, SEEK_SET) != 0) fatal_exit(7);
    find_settings_block(work_file);
}
