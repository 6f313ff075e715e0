// --dry-run of set, apply, logo and video: what a write would change, printed
// and not written.
#pragma once

#include "settings/codec.h"

#include <cstdio>
#include <iosfwd>

namespace cli {

// For each setting whose value differs from `before` (the values as read):
// "KEY: OLD -> NEW (byte 0xOFFSET, bits F-L)", the image offset and bits of
// its place; then, when any does, the checksum byte as the save would make
// it: "checksum: byte 0xOFFSET 0xAA -> 0xBB". Returns whether any differs.
// Leaves `settings_block` as read.
bool print_setting_changes(std::ostream& out, const decoded_settings& before);

// "AREA: module of N bytes at 0xOFFSET, K of them differ; compressed size C
// of at most LIMIT" after a placement into `working_copy`, compared with
// `image`. Returns whether any byte differs.
bool print_module_change(std::ostream& out, const char* area, long offset, uint32_t limit,
                         FILE* image, FILE* working_copy);

} // namespace cli
