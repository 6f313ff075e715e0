// The settings block of an image file, read and written through the same code
// as the editor's: the block search from 0x30000, and the save path (copy,
// encode, checksum compensation, temporary file + rename).
#pragma once

#include <string>

// Reads the block of `image` into the codec's globals; fails with
// status_no_block or status_file.
void read_image_settings(const std::string& image);

// Writes `out` as the editor saves `image` with the edits now in
// `settings_values`. `out` may be `image` itself (--in-place): it is replaced
// only when the new file is complete. Fails with status_file; a failure leaves
// `image` and an existing `out` as they were.
void write_image_settings(const std::string& image, const std::string& out);

// True when both names lead to one existing file.
bool same_file(const std::string& a, const std::string& b);
