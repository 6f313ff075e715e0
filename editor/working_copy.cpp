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

} // namespace

void make_working_copy(const char* source_name) {
    FILE* source = open_image(source_name, "rb+");
    if (!source) fatal_exit(2);
    if (source_is_working_copy(source)) {
        kit::dos_fclose(source);
        fatal_exit(2);
    }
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
