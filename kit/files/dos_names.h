// Name rules shared by the DOS file helpers and the file picker, and the
// list of streams the helpers opened.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kit::detail {
// '\' becomes '/'.
std::string slashes(const char* name);
// The path with every component that does not exist as typed replaced by the
// one entry of its directory matching it ignoring case (kept when none or
// several match).
std::string resolve_case(const std::string& path);
// fopen of a path in UTF-8, the encoding of the kit's names on both hosts.
FILE* open_file(const std::string& path, const char* mode);
// Whether path is a regular file nobody may write, as the DOS read-only
// attribute makes it.
bool read_only(const std::string& path);
// Shell-style match of * and ? ignoring case; a trailing ".*" also matches a
// name without a dot, as "*.*" matches every file.
bool matches(const char* pattern, const char* name);
// Takes a stream of dos_fopen off the list dos_close_all closes.
void dos_forget(FILE* stream);
// fopen(path, "rb"), unbuffered, that does not wait: a FIFO without a writer
// opens at once (and then reads as empty) instead of holding the program.
FILE* open_read_no_wait(const char* path);
// Puts a stream opened otherwise on that list.
void dos_remember(FILE* stream);
// fopen(path, "ab") that does not wait: a FIFO nobody reads is refused
// (nullptr, errno ENXIO) instead of holding the program until a reader comes.
FILE* open_append_no_wait(const char* path);

struct directory_entry {
    std::string name;
    bool directory; // links followed
};
// The entries of dir but "." and "..", in the order the system lists them
// (an entry whose status cannot be had is left out); false when dir cannot
// be read.
bool read_directory(const std::string& dir, std::vector<directory_entry>& entries);
// The process's working directory; empty when it cannot be had.
std::string current_directory();
} // namespace kit::detail
