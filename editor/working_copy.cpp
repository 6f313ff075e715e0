// The working copy: the source image copied byte for byte into
// "QN____QN.BAK", kept open for update as `work_file` for the whole run,
// and the settings block found and read in it.
#include "editor/editor.h"
#include "kit/kit.h"

FILE* work_file = nullptr;
uint32_t block_offset = 0;

namespace {

// Creating the working copy truncates "QN____QN.BAK" before anything is
// copied, so a source that is that very file (a copy left by an earlier run,
// under any name that leads to it) would be lost: it is refused instead.
bool source_is_working_copy(FILE* source) {
    FILE* existing = kit::dos_fopen(working_copy_name, "rb");
    if (!existing) return false;
    bool same = kit::same_file(source, existing);
    kit::dos_fclose(existing);
    return same;
}

// Two editors in one directory share "QN____QN.BAK": the second would
// truncate the first one's working copy. Each run holds an exclusive lock on
// it, taken before it is truncated and kept to the end of the run (on a
// stream of its own, since the copy is closed and opened again), so that a
// second run stops with error 3 and changes nothing.
FILE* working_copy_lock = nullptr;

void lock_working_copy() {
    if (working_copy_lock) std::fclose(working_copy_lock); // this process's earlier copy
    working_copy_lock = kit::dos_lock_file(working_copy_name);
    if (!working_copy_lock) fatal_exit(3);
    // A run that ended meanwhile removed the file locked here: the name now
    // leads to another file, which this lock would not guard.
    FILE* named = kit::dos_fopen(working_copy_name, "rb");
    bool same = named && kit::same_file(named, working_copy_lock);
    if (named) kit::dos_fclose(named);
    if (!same) fatal_exit(3);
}

} // namespace

void make_working_copy(const char* source_name) {
    // Only a regular file of less than 4 GiB is an image: a FIFO never ends,
    // a device fills the disk, and a longer image's offsets do not fit.
    if (check_image_name(source_name) != image_ok) fatal_exit(2);
    FILE* source = open_image(source_name, "rb+");
    if (!source) fatal_exit(2);
    if (check_image_stream(source) != image_ok || source_is_working_copy(source)) {
        kit::dos_fclose(source);
        fatal_exit(2);
    }
    lock_working_copy();
    FILE* copy = open_image(working_copy_name, "wb+");
    if (!copy) fatal_exit(3);
    if (int error = copy_stream(source, copy, 8)) fatal_exit(error);
    if (kit::dos_fclose(source) != 0 || kit::dos_fclose(copy) != 0) fatal_exit(6);
    work_file = open_image(working_copy_name, "rb+");
    if (!work_file) fatal_exit(0);
    if (std::fseek(work_file, 0, SEEK_SET) != 0) fatal_exit(7);
    find_settings_block(work_file);
}

void find_settings_block(FILE* stream) {
    uint32_t offset = 0;
    if (int error = search_settings_block(stream, offset)) fatal_exit(error);
    block_offset = offset;
    if (int error = read_settings_block(stream, block_offset)) fatal_exit(error);
}
