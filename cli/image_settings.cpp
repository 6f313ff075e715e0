/*
 * Opens an image, finds and reads its settings block, and writes the image out again to a new
 * file, in place or to standard output. read_image_settings has to run first: it leaves the open
 * stream, the image's name and the block's offset in cli::state, where the output check and the
 * write pick them up. Standard input and standard output each pass through a file in the private
 * folder. Problems leave as a cli_failure thrown by fail().
 */
#include "cli/image_settings.h"

#include "cli/failure.h"
#include "cli/private_folder.h"
#include "cli/state.h"
#include "kit/files/files.h"
#include "settings/image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

namespace {

using cli::state;

// With errno at 0 the general text is given. Callers therefore clear errno before the call they
// report on, or a leftover value would be named as the cause.
std::string reason() {
    return errno ? std::strerror(errno) : "input/output error";
}

std::string hex_offset(uint32_t offset) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", offset);
    return text;
}

[[noreturn]] void cannot_read() {
    // Names the image by state.source_name, so that has to be set before anything here can fail.
    fail(status_file, state.source_name + ": cannot read: " + reason());
}

[[noreturn]] void cannot_write(const std::string& out, const std::string& why) {
    fail(status_file, out + ": cannot write: " + why);
}

// OUT "-" is standard output: the image is written into the private folder
// first, whole, and then copied out.
constexpr const char* standard_output_image = "STDOUT.IMG";

void check_output(const std::string& out, bool in_place, output_target& target) {
    if (out == "-") {
        if (in_place) fail(status_usage, "--in-place replaces a file, and '-' is standard input");
        // The target is filled in by hand, as this name is the run's own and not the user's; mode
        // 0600 keeps the file to its owner.
        target.path = cli::private_folder() + "/" + standard_output_image;
        target.mode = 0600;
        return;
    }
    // In place the output is the image itself, so no source is passed for the name to be matched
    // against. The failing cases need no break, since cannot_write and fail do not return.
    switch (check_output_name(out.c_str(), in_place ? nullptr : state.source, target)) {
    case output_ok:
        return;
    case output_wildcard:
        cannot_write(out, "'*' and '?' cannot be in its name");
    case output_read_only:
        cannot_write(out, "the file is read-only");
    case output_not_regular:
        cannot_write(out, "not a regular file");
    case output_is_source:
        fail(status_usage, out + " is the image itself; --in-place replaces it");
    }
}

// The file at `path` onto standard output.
void copy_to_standard_output(const std::string& path) {
    errno = 0;
    FILE* from = open_image(path.c_str(), "rb");
    if (!from) fail(status_file, path + ": cannot read: " + reason());
    char chunk[copy_buffer_size];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, from)) > 0)
        state.out->write(chunk, static_cast<std::streamsize>(got));
    // fread returns 0 both at the end and on an error; ferror tells them apart and has to be asked
    // before the stream is closed.
    const bool read = !std::ferror(from);
    kit::dos_fclose(from);
    if (!read) fail(status_file, path + ": cannot read: " + reason());
    // A failed write leaves the stream in a failed state, so this one test after the flush covers
    // the chunks written above too.
    if (!state.out->flush()) fail(status_file, "cannot write standard output");
}

// Standard input copied whole into the private folder, once a run: the block
// search and the save read an image more than once, at offsets.
std::string standard_input_image() {
    // Standard input can be read only once, so a later open of "-" gets the same copy. The name is
    // stored at the very end, so a copy that failed is not taken for a whole one.
    if (!state.input_copy.empty()) return state.input_copy;
    std::string copy = cli::private_folder() + "/STDIN.IMG";
    errno = 0;
    FILE* to = open_image(copy.c_str(), "wb+");
    if (!to) fail(status_file, copy + ": cannot write: " + reason());
    std::istream& in = *state.in;
    char chunk[copy_buffer_size];
    uint64_t total = 0;
    bool written = true;
    while (written && in) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and ends the loop, but its bytes are still written.
        // When the input ends exactly on a chunk, got is 0 and fwrite's 0 counts as success.
        const size_t got = static_cast<size_t>(in.gcount());
        total += got;
        // Tested before the write, so the copy stays below the limit; the 64-bit total cannot wrap
        // at 4 GiB.
        if (total >= image_size_limit) break;
        written = std::fwrite(chunk, 1, got, to) == got;
    }
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    const bool closed = kit::dos_fclose(to) == 0;
    if (in.bad()) fail(status_file, "-: cannot read standard input");
    if (total >= image_size_limit)
        fail(status_file, "-: cannot read: 4 GiB or more, more than an image holds");
    if (!written || !closed) fail(status_file, copy + ": cannot write: " + reason());
    state.input_copy = copy;
    return copy;
}

[[noreturn]] void not_an_image(const std::string& name, image_check check, bool directory) {
    fail(status_file, name + ": cannot read: " +
                          (check == image_too_large ? "4 GiB or more, more than an image holds"
                           : directory              ? std::strerror(EISDIR)
                                                    : "not a regular file"));
}

} // namespace

FILE* open_image_to_read(const std::string& name) {
    const std::string path = name == "-" ? standard_input_image() : name;
    if (image_check check = check_image_name(path.c_str()))
        not_an_image(name, check, kit::dos_status(path.c_str()).type == kit::file_directory);
    errno = 0;
    FILE* stream = kit::dos_fopen_no_wait(path.c_str());
    if (!stream) fail(status_file, name + ": cannot open: " + reason());
    kit::file_status status;
    // Checked again on the open stream, since the name may lead to another file by now than when
    // it was checked. The stream is closed before failing because the caller never receives it.
    if (image_check check = check_image_stream(stream)) {
        const bool directory =
            kit::stream_status(stream, status) && status.type == kit::file_directory;
        kit::dos_fclose(stream);
        not_an_image(name, check, directory);
    }
    return stream;
}

void read_image_settings(const std::string& image) {
    // Lets a run read a second image: the earlier stream is closed, and the pointer cleared so
    // that a failed open does not leave it dangling.
    if (state.source) kit::dos_fclose(state.source);
    state.source = nullptr;
    state.source_name = image;
    state.source = open_image_to_read(image);
    switch (search_settings_block(state.source, state.block_offset)) {
    case 0:
        break;
    case image_error::no_block:
        fail(status_no_block, image + ": no settings block (\"BCPOEM\") at or after offset " +
                                  hex_offset(search_start));
    default:
        cannot_read();
    }
    if (read_settings_block(state.source, state.block_offset) != 0) {
        // A failed read with neither errno nor the stream's error flag set means the file ended
        // inside the block, which gives status_no_block; anything else is a read error.
        if (errno == 0 && !std::ferror(state.source))
            fail(status_no_block, image + ": the settings block at " +
                                      hex_offset(state.block_offset) +
                                      " is cut short by the end of the file");
        cannot_read();
    }
}

// Lets a command refuse a bad output before it does any work, as place_new_module does. The target
// is dropped, and write_image_settings checks again.
void check_output_image(const std::string& out, bool in_place) {
    output_target target;
    check_output(out, in_place, target);
}

void write_image_settings(const std::string& out, bool in_place, FILE* working_copy) {
    output_target target;
    check_output(out, in_place, target);
    output_file output;
    if (open_output(target, output) != 0) cannot_write(out, reason());
    // Cleared so that write_failed with errno still 0 can be told below from a system error; it is
    // reported as the source having changed.
    errno = 0;
    switch (write_output(working_copy ? working_copy : state.source, state.block_offset, output)) {
    case 0:
        // Reached only once the whole image is written, so a write that fails puts nothing on
        // standard output.
        if (out == "-") copy_to_standard_output(target.path);
        return;
    case image_error::seek_failed:
    case image_error::read_failed:
        cannot_read();
    case image_error::write_failed:
        if (errno == 0) fail(status_file, state.source_name + ": changed while it was being read");
        cannot_write(out, reason());
    default:
        cannot_write(out, reason());
    }
}
