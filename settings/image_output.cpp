// The output image: the name checked without creating anything, the image
// written into a new file in the target's directory that has no name of its
// own (kit::new_file), and that file put in place of the target only once it
// is complete and closed. A save that fails or is stopped part way leaves an
// existing file of that name as it was, no half-written image under the
// name and no temporary file beside it.
#include "kit/files/files.h"
#include "settings/codec.h"
#include "settings/image.h"
#include "settings/state.h"

#include <cerrno>
#include <cstring>

namespace {

std::string with_slashes(const char* name) {
    std::string path = name;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// Puts the encoded block over its place in the output, after checking that
// the copy holds the signature where it was found.
int write_block(FILE* output, uint32_t block_offset) {
    uint8_t signature[settings_signature_size];
    if (std::fseek(output, block_offset, SEEK_SET) != 0) return image_error::seek_failed;
    if (std::fread(signature, 1, sizeof signature, output) != sizeof signature)
        return image_error::read_failed;
    if (std::memcmp(signature, settings_signature, sizeof signature) != 0) {
        errno = 0;
        return image_error::write_failed;
    }
    encode_settings();
    compensate_checksum();
    if (std::fseek(output, block_offset, SEEK_SET) != 0) return image_error::seek_failed;
    if (std::fwrite(settings::state.settings_block, 1, settings_block_size, output) !=
        settings_block_size)
        return image_error::write_failed;
    return 0;
}

} // namespace

output_check check_output_name(const char* name, FILE* source, output_target& target) {
    if (std::strpbrk(name, "*?")) return output_wildcard;
    // Renaming over a device or FIFO would put a file in its place, and
    // opening one to look at it could block: only its status is taken.
    kit::file_type type = kit::dos_status(name).type;
    if (type == kit::file_directory || type == kit::file_special) return output_not_regular;
    if (FILE* existing = kit::dos_fopen(name, "rb+")) {
        output_check check = output_ok;
        kit::file_status status;
        if (source && kit::same_file(existing, source)) check = output_is_source;
        target.path = kit::real_path(existing);
        if (target.path.empty()) target.path = with_slashes(name);
        target.mode = kit::stream_status(existing, status) ? status.mode : kit::new_file_mode();
        kit::dos_fclose(existing);
        return check;
    }
    if (FILE* unwritable = kit::dos_fopen(name, "rb")) {
        kit::dos_fclose(unwritable);
        return output_read_only;
    }
    target.path = with_slashes(name);
    target.mode = kit::new_file_mode();
    return output_ok;
}

int open_output(const output_target& target, output_file& output) {
    size_t slash = target.path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : target.path.substr(0, slash + 1);
    if (kit::create_new_file(dir + ".biosedit-save-", target.mode, output) != 0) return -1;
    output.target = target;
    return 0;
}

int write_output(FILE* source, uint32_t block_offset, output_file& output) {
    int result = std::fseek(source, 0, SEEK_SET) != 0 ? image_error::seek_failed : 0;
    if (result == 0) result = copy_stream(source, output.stream, image_error::output_short_write);
    if (result == 0) result = write_block(output.stream, block_offset);
    if (result == 0) return commit_output(output);
    int reason = errno;
    discard_output(output);
    errno = reason;
    return result;
}

int commit_output(output_file& output) {
    if (kit::put_new_file_in_place(output, output.target.path) != 0)
        return image_error::cannot_close;
    return 0;
}

void discard_output(output_file& output) {
    kit::discard_new_file(output);
}
