// The image file path shared by the editor and the command-line tool: the
// whole-file copy, the settings-block search and read, the check of an output
// name, and the output image written through a temporary file.
//
// Nothing here draws or asks: every failure is returned as a number of the
// editor's error table (the constants below), with errno holding the
// system's reason where there is one and 0 where there is none. A caller
// shows or prints it. The functions change only the files and globals they
// name: `settings_block`, `settings_values` and `checksum_base` of the codec,
// and `copy_buffer`.
//
// May call: kit/ (its files), settings/ codec.
#pragma once

#include "kit/files/files.h"

#include <cstdint>
#include <cstdio>
#include <string>

// ---------------------------------------------------------------- error numbers
// The numbers of the editor's error table that these functions return.
namespace image_error {
constexpr int cannot_open_source = 2;
constexpr int no_block = 5; // "Unable to locate BCPOEM structure!"
constexpr int cannot_close = 6;
constexpr int seek_failed = 7;
constexpr int write_failed = 8;
constexpr int read_failed = 9;
constexpr int output_short_write = 10; // a short write of the output's copy
} // namespace image_error

// ---------------------------------------------------------------- whole-file copy
constexpr int copy_buffer_size = 8192;
// The one buffer of every whole-file copy is settings::state.copy_buffer
// (settings/state.h); nothing is kept in it between copies.

// Opens an image file with kit::dos_fopen, unbuffered: every pass moves 8192
// bytes per call, so a stream buffer would only copy each byte once more.
FILE* open_image(const char* name, const char* mode);

// Copies `from` (from its current position) to `to`: inside the kernel where
// it can, else 8192 bytes at a time through `copy_buffer`, which also meets
// and reports every failure. Returns 0, or `short_write_error` for a short
// write; read_failed when a read fails (stopping there rather than waiting
// for an end-of-file that never comes).
int copy_stream(FILE* from, FILE* to, int short_write_error);

// ---------------------------------------------------------------- source image
// Why a file cannot be an image to read.
enum image_check : int {
    image_ok = 0,
    image_not_regular, // a directory, device, FIFO or socket: no end, or no bytes of an image
    image_too_large,   // 4 GiB or more: the block's offset is 32 bits
};
constexpr uint64_t image_size_limit = uint64_t(1) << 32;

// Whether a file of this status can be read as an image.
image_check check_image_status(const kit::file_status& status);
// The same for the file a name leads to (before opening it: opening a device
// or FIFO can block) and for an open stream (the file actually opened).
// A name that leads to nothing is image_ok here: opening it fails.
image_check check_image_name(const char* name);
image_check check_image_stream(FILE* stream);

// ---------------------------------------------------------------- settings block
constexpr uint32_t search_start = 0x30000; // the block lies at or after this offset

// Searches `stream` from `search_start` for the first "BCPOEM", 8192 bytes a
// read (see block_search.cpp for the exact rule). Returns 0 with `offset` the
// offset of its 'B', or no_block, seek_failed, read_failed.
int search_settings_block(FILE* stream, uint32_t& offset);

// Reads the 73 bytes at `offset` into `settings_block`, decodes them into
// `settings_values` and takes their sum as `checksum_base`. Returns 0, or
// seek_failed, read_failed (the globals then unchanged but `settings_block`).
int read_settings_block(FILE* stream, uint32_t offset);

// ---------------------------------------------------------------- output image
// Why a name cannot be an output image. No file is made or changed to tell.
enum output_check : int {
    output_ok = 0,
    output_wildcard,    // '*' or '?' in the file name
    output_read_only,   // an existing file that cannot be opened for writing
    output_not_regular, // an existing directory, device, FIFO or socket
    output_is_source,   // the file being read (the editor's working copy)
};

// Where a save writes, as checked: the path it replaces or creates and the
// permission bits the new file gets (those of the file it replaces, else
// the process's default for a new file).
struct output_target {
    std::string path;
    unsigned mode = 0;
};

// Checks a name for an output image with the kit's DOS name rules (case,
// '\'). `source` is the stream the image will be copied from, refused as the
// target; nullptr when a save may replace its own source (through the
// temporary file, so that a failure leaves it whole). Returns output_ok with
// `target` set, or the reason.
output_check check_output_name(const char* name, FILE* source, output_target& target);

// An output image being written: a new file in its target's directory,
// under no name of its own until it is put in place (kit::new_file).
struct output_file : kit::new_file {
    output_target target;
};

// Creates the new file in the target's directory. 0, or -1 with errno
// set (a directory that does not exist or cannot be written).
int open_output(const output_target& target, output_file& output);

// The rest of a save, from an open output: copies all of `source` into it,
// checks that the copy holds the signature at `block_offset`, encodes
// `settings_values` into `settings_block`, compensates the checksum byte,
// writes the 73 bytes there and commits it (commit_output).
// Returns 0, or seek_failed, read_failed, write_failed (no signature there,
// or a short block write), output_short_write, cannot_close (the close or
// the rename failed); on every failure the new file is gone and an existing
// target is left as it was.
int write_output(FILE* source, uint32_t block_offset, output_file& output);

// Closes a complete output and puts it in place of its target in one step:
// the target is then the new file, or still the old one (or missing) after
// a failure, never partly written. Returns 0, or cannot_close with errno set
// (the close or the rename failed), the new file then gone.
int commit_output(output_file& output);

// Closes an unfinished output: nothing of it stays. Nothing when none.
void discard_output(output_file& output);
