// What the unit tests of every folder need from the host and C++ lacks:
// scratch directories, and environment variables set and cleared.
#pragma once

#include <filesystem>
#include <string>

namespace test_host {

// A new, empty directory under the system's temporary directory, its name
// beginning with prefix. Aborts the test program when none can be made.
std::filesystem::path make_scratch_directory(const std::string& prefix);
// Sets the environment variable for this process and the programs it starts.
void set_env(const char* name, const std::string& value);
// Removes the environment variable; nothing when it is not set.
void unset_env(const char* name);

} // namespace test_host
