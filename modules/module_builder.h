// The module file builder's steps, for BuildModule (module_file.h) and its
// tests. A build prepares and checks both names, reads the input's length and
// any header it already has, writes the module header, has the compressor
// append the data, and completes the header with the compressed size.
//
// Names: at most 255 characters before and after a leading "$(VAR)" is
// replaced by the variable's value; the name part (not the drive, directory or
// extension) is upper-cased, so "logo.bmp" becomes "LOGO.bmp"; the name part
// may have 8 characters, the extension 4 with its dot. Every refusal is a
// message on the printer and counts as a name error.
#pragma once

#include "modules/module_file.h"

#include <cstdint>
#include <memory>
#include <string>

// The builder's steps share modules::state.builder (modules/state.h): the
// name errors of the current build, its header, and whether the input had one.

struct split_name {
    std::string drive, directory, name, extension; // extension with its dot
};
split_name SplitName(const std::string& path);

// The prepared name, or nullptr: after a name error (counted, message
// printed) or, with `out_of_memory` set, when no memory can be had for it.
std::unique_ptr<char[]> NormalizeName(const char* name, bool& out_of_memory);
// The name with a leading "$(VAR)" replaced; false (nothing printed) when the
// variable is not set.
bool ExpandReference(const char* name, std::string& expanded);
// The 8.3 checks of both prepared names; counts and prints each refusal.
void CheckModuleNames(const char* input_name, const char* output_name);
// 0, 11 (name errors) or 12 (no memory); the prepared names in `input` and `output`.
int PrepareModuleNames(const char* input_name, const char* output_name,
                       std::unique_ptr<char[]>& input, std::unique_ptr<char[]>& output);

// Fills the header from the input's length and first bytes; false after a
// stop (255) when the input cannot be opened or is exactly 27 bytes long.
bool ReadInputHeader(const char* input_name);
// Writes the module file; false after a stop: 255 when it cannot be created,
// or the compressor's.
bool WriteModule(const char* input_name, const char* output_name);
