// The settings block of an image file, read and written through the same code
// as the editor's (settings/image.h): the block search from 0x30000, and the
// save path (copy, encode, checksum compensation, temporary file + rename).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Opens `name` to read as an image: a regular file below 4 GiB, checked
// before the open (which does not wait: a FIFO or device holds nothing to
// read) and on the file opened. Fails with status_file and one line.
FILE* open_image_to_read(const std::string& name);

// Reads the block of `image` into the codec's globals and keeps the image
// open for write_image_settings (cli::state.source); fails with status_no_block or status_file.
void read_image_settings(const std::string& image);

// Writes `out` as the editor saves the image read last with the edits now in
// `settings_values`: its bytes, or those of `working_copy` when given (a copy
// of the image that changes have been made in, as the editor's working copy). `out` is refused when
// it is that image, unless `in_place`: then the image itself is replaced, once the new file is
// complete. Fails with status_file (status_usage for an OUT that is the
// image); a failure leaves the image and an existing `out` as they were.
void write_image_settings(const std::string& out, bool in_place, FILE* working_copy = nullptr);

// Fails as write_image_settings would for `out` (before anything is made).
void check_output_image(const std::string& out, bool in_place);
