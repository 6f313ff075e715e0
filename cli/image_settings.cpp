#include "cli/image_settings.h"

#include "cli/failure.h"
#include "cli/state.h"
#include "kit/files/files.h"
#include "settings/image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

using cli::state;

std::string reason() {
    return errno ? std::strerror(errno) : "input/output error";
}

std::string hex_offset(uint32_t offset) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", offset);
    return text;
}

[[noreturn]] void cannot_read() {
    fail(status_file, state.source_name + ": cannot read: " + reason());
}

[[noreturn]] void cannot_write(const std::string& out, const std::string& why) {
    fail(status_file, out + ": cannot write: " + why);
}

void check_output(const std::string& out, bool in_place, output_target& target) {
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

} // namespace

namespace {

[[noreturn]] void not_an_image(const std::string& name, image_check check, bool directory) {
    fail(status_file, name + ": cannot read: " +
                          (check == image_too_large ? "4 GiB or more, more than an image holds"
                           : directory              ? std::strerror(EISDIR)
                                                    : "not a regular file"));
}

} // namespace

FILE* open_image_to_read(const std::string& name) {
    if (image_check check = check_image_name(name.c_str()))
        not_an_image(name, check, kit::dos_status(name.c_str()).type == kit::file_directory);
    errno = 0;
    FILE* stream = kit::dos_fopen_no_wait(name.c_str());
    if (!stream) fail(status_file, name + ": cannot open: " + reason());
    kit::file_status status;
    if (image_check check = check_image_stream(stream)) {
        const bool directory =
            kit::stream_status(stream, status) && status.type == kit::file_directory;
        kit::dos_fclose(stream);
        not_an_image(name, check, directory);
    }
    return stream;
}

void read_image_settings(const std::string& image) {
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
        if (errno == 0 && !std::ferror(state.source))
            fail(status_no_block, image + ": the settings block at " +
                                      hex_offset(state.block_offset) +
                                      " is cut short by the end of the file");
        cannot_read();
    }
}

void check_output_image(const std::string& out, bool in_place) {
    output_target target;
    check_output(out, in_place, target);
}

void write_image_settings(const std::string& out, bool in_place, FILE* working_copy) {
    output_target target;
    check_output(out, in_place, target);
    output_file output;
    if (open_output(target, output) != 0) cannot_write(out, reason());
    errno = 0;
    switch (write_output(working_copy ? working_copy : state.source, state.block_offset, output)) {
    case 0:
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
