// Where a save writes: the chosen name checked without creating anything, and
// the temporary file beside it that becomes the output only when complete.
#pragma once

#include <cstdio>
#include <string>

// The path the output replaces or creates for the name the user gave, or ""
// when that name could not be created for update: a wildcard, an existing
// file without write permission, a directory, or the working copy itself.
std::string output_target_for(const char* name, FILE* working_copy);

// Creates the temporary file in the target's directory; nullptr on failure.
FILE* create_output_temp(const std::string& target);
// Closes the temporary file and renames it over the target; false on failure
// (the temporary file is then removed).
bool finish_output(const std::string& target);
