// The working copy: the source image copied byte for byte into
// "QN____QN.BAK", kept open for update as `work_file` for the whole run,
// and the settings block found and read in it.
#include "editor/editor.h"
#include "kit/files/files.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Creating the working copy truncates "QN____QN.BAK" before anything is
// copied, so a source that is that very file (a copy left by an earlier run,
// under any name that leads to it) would be lost: it is refused instead.
bool source_is_working_copy(FILE* source) {
    return kit::dos_names_file(working_copy_name, source);
}

// The source as named at start-up: a copy without a settings block is the
// source's fault, and the line after the fatal exit names the source.
std::string source_shown;

// Two editors in one directory share "QN____QN.BAK": the second would
// truncate the first one's working copy. Each run holds an exclusive lock on
// it, taken before it is truncated and kept to the end of the run (on a
// stream of its own, since the copy is closed and opened again), so that a
// second run stops with error 3 and changes nothing.
FILE* working_copy_lock = nullptr;
constexpr const char* in_use = "in use by another biosedit in this directory";

// Whatever stands in the working copy's place and is not a file of its own
// ends with error 3: a FIFO would hold the program in its open, a device
// take the copy where no file can be, and a link (or another name of a
// file) would have the copy written over the file it leads to.
[[noreturn]] void not_own(kit::own_file_check check) {
    errno = EISDIR; // the system's own reason, for a directory
    fatal_exit_on(editor_error::cannot_open_backup, working_copy_name,
                  check == kit::own_file_directory ? nullptr
                  : check == kit::own_file_special
                      ? "not a regular file"
                      : "a link, or a file with other names, which is never written through");
}

// The working copy made anew (or one an earlier run left, emptied), locked;
// every stream on it is opened from this one, never through the name again.
void take_working_copy() {
    if (working_copy_lock) std::fclose(working_copy_lock); // this process's earlier copy
    kit::own_file_check check = kit::own_file_ok;
    working_copy_lock = kit::dos_create_own(working_copy_name, true, check);
    if (working_copy_lock) return;
    if (check != kit::own_file_ok) not_own(check);
    fatal_exit_on(editor_error::cannot_open_backup, working_copy_name,
                  errno == EWOULDBLOCK ? in_use : nullptr);
}

FILE* reopen_working_copy(const char* mode) {
    FILE* stream = kit::dos_reopen(working_copy_lock, mode);
    if (stream) std::setvbuf(stream, nullptr, _IONBF, 0); // as open_image: 8192 bytes a call
    return stream;
}

} // namespace

bool working_copy_held_elsewhere() {
    return kit::dos_locked_elsewhere(working_copy_name, working_copy_lock);
}

namespace {

const char* why_not_an_image(image_check check) {
    return check == image_too_large ? "4 GiB or larger (the settings block's offset is 32 bits)"
                                    : "not a regular file";
}

// The source is opened for update, so a file that may be read but not
// written is refused too: the system's reason alone would puzzle.
[[noreturn]] void cannot_open_source(const char* source_name) {
    int reason = errno;
    std::string why = reason != 0 ? std::strerror(reason) : "";
    if (reason == EACCES || reason == EPERM || reason == EROFS)
        why += " (the image is opened for reading and writing)";
    fatal_exit_on(image_error::cannot_open_source, source_name, why.c_str());
}

} // namespace

void make_working_copy(const char* source_name) {
    // Only a regular file of less than 4 GiB is an image: a FIFO never ends,
    // a device fills the disk, and a longer image's offsets do not fit.
    source_shown = source_name;
    if (image_check check = check_image_name(source_name))
        fatal_exit_on(image_error::cannot_open_source, source_name, why_not_an_image(check));
    FILE* source = open_image(source_name, "rb+");
    if (!source) cannot_open_source(source_name);
    if (image_check check = check_image_stream(source)) {
        kit::dos_fclose(source);
        fatal_exit_on(image_error::cannot_open_source, source_name, why_not_an_image(check));
    }
    if (source_is_working_copy(source)) {
        kit::dos_fclose(source);
        fatal_exit_on(image_error::cannot_open_source, source_name,
                      "this directory's working copy");
    }
    if (kit::own_file_check check = kit::dos_own_check(working_copy_name)) {
        kit::dos_fclose(source);
        not_own(check);
    }
    take_working_copy();
    FILE* copy = reopen_working_copy("wb+");
    if (!copy) fatal_exit_on(editor_error::cannot_open_backup, working_copy_name);
    if (int error = copy_stream(source, copy, image_error::write_failed))
        fatal_exit_on(error, error == image_error::read_failed ? source_name : working_copy_name);
    if (kit::dos_fclose(source) != 0) fatal_exit_on(image_error::cannot_close, source_name);
    if (kit::dos_fclose(copy) != 0) fatal_exit_on(image_error::cannot_close, working_copy_name);
    editor::state.work_file = reopen_working_copy("rb+");
    if (!editor::state.work_file) fatal_exit_on(editor_error::internal, working_copy_name);
    if (std::fseek(editor::state.work_file, 0, SEEK_SET) != 0)
        fatal_exit_on(image_error::seek_failed, working_copy_name);
    find_settings_block(editor::state.work_file);
}

void find_settings_block(FILE* stream) {
    uint32_t offset = 0;
    if (int error = search_settings_block(stream, offset)) {
        if (error == image_error::no_block)
            fatal_exit_on(error, source_shown.c_str(), "no settings block at or after 0x30000");
        else
            fatal_exit_on(error, working_copy_name);
    }
    editor::state.block_offset = offset;
    if (int error = read_settings_block(stream, editor::state.block_offset)) {
        if (std::feof(stream))
            fatal_exit_on(error, source_shown.c_str(), "the file ends inside the settings block");
        fatal_exit_on(error, working_copy_name);
    }
}
