// A folder of the run's own in the system's folder for temporary files, for
// the files bioscfg makes on its way to OUT (the module builder's input and
// module file): no other run, and nothing in the current directory, meets
// them. Made on first use; reset_state() (cli/state.h) removes it and what
// it holds.
#pragma once

#include <string>

namespace cli {

// The folder's path; fails with status_file when it cannot be made.
const std::string& private_folder();

// Copies file `name` into the private folder as `copy_name`, its path in
// `copy`. False when `name` is no file to copy: missing, or no regular file
// below 4 GiB (checked before the open, which is for reading alone and does
// not wait: a FIFO or device has no end to copy), or unreadable. Fails with
// status_file where the copy cannot be made.
bool copy_into_private_folder(const std::string& name, const char* copy_name, std::string& copy);

} // namespace cli
