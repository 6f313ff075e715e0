// The kit's file layer: files with the DOS meanings the editor relies on, the
// host's file operations beneath them, and the printer device.
//
// Owns dos_fopen and its siblings (one list of the streams they opened), the
// host's file status, identity, copies, unique files, atomic replacement and
// locks, and the printer file. Nothing here draws or reads a key, so the
// command-line tool and the module builder use it without a screen.
//
// May call: the C and C++ standard libraries and the host's file system calls
// (host_files_posix.cpp; a Win32 host's in host_files_win32.cpp).
//
// Files: dos_files.cpp (fopen, remove, the stream list), dos_names.cpp (the
// case-blind name lookup and patterns, shared with the screen's picker),
// host_files_posix.cpp, printer.cpp.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace kit {

// ---------------------------------------------------------------- printer
// printf-style text appended to $BIOSEDIT_PRN, or to "BIOSEDIT.PRN" in the
// current directory; a carriage return is sent before each line feed.
int printer_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
// From now on printer_print hands its text (line feeds alone) to `sink`
// instead of the printer file, for a program whose user reads standard error;
// an empty function gives the printer file back.
void redirect_printer(std::function<void(const std::string& text)> sink);
// Appends `text` to the printer file as printer_print does. False when the
// printer file cannot be written.
bool printer_write(const std::string& text);

// ---------------------------------------------------------------- files
// fopen with DOS meanings: '\' separates directories; a file without write
// permission is read-only for everyone (root too); names with * or ? cannot be
// created; a name not found as typed opens the one file of its directory that
// matches it ignoring case. New files get the name as given.
FILE* dos_fopen(const char* name, const char* mode);
// dos_fopen(name, "rb"), unbuffered, whose open does not wait: a FIFO without
// a writer does not hold the program in its open.
FILE* dos_fopen_no_wait(const char* name);
// Closes a stream of dos_fopen (use it instead of fclose for those streams).
int dos_fclose(FILE* stream);
// remove with the same name rules; a file without write permission is kept (EACCES).
int dos_remove(const char* name);
// Closes every stream the kit opened and that is still open.
void dos_close_all();

// What lies under a name or an open stream.
enum file_type : int {
    file_missing = 0, // no such name
    file_regular,
    file_directory,
    file_special, // a device, FIFO or socket
};
struct file_status {
    file_type type = file_missing;
    uint64_t size = 0; // bytes; regular files only
    unsigned mode = 0; // permission bits (07777)
};
// The status of the file a stream is open on; false (errno set) when the
// system cannot tell.
bool stream_status(FILE* stream, file_status& status);
// The status of the file a name leads to, with the name rules of dos_fopen;
// type file_missing when there is none (a link is followed).
file_status dos_status(const char* name);
// Permission bits a new file gets: 0666 less the process's file mode mask.
unsigned new_file_mode();
// Whether two streams are open on the same file, whatever names led to each.
bool same_file(FILE* a, FILE* b);
// The absolute path, links resolved, of the file a stream is open on: the
// file a DOS-style open found, however its name was typed. "" when unknown.
std::string real_path(FILE* stream);
// Moves the rest of `from` into `to` inside the kernel, so that no byte
// passes through the caller's memory. Stops at the end of `from` or at the
// first call the system refuses (a device, another file system, a full
// disk); both streams are left after the bytes moved so far, for a copy
// through a buffer to go on from there and meet any failure itself.
void kernel_copy(FILE* from, FILE* to);
// Creates a new file of a unique name `prefix` + six characters, open for
// update ("wb+", unbuffered) with permission bits `mode`; its name in `path`.
// The stream is not in the kit's list. nullptr (errno set) on failure.
FILE* create_unique_file(const std::string& prefix, unsigned mode, std::string& path);
// Creates a new directory that only this user can enter, of a unique name
// `prefix` + six characters in the system's folder for temporary files
// ($TMPDIR, else /tmp; on Windows the user's own, from TMP or TEMP); its path
// in `path`. 0, or -1 with errno set.
int create_private_directory(const std::string& prefix, std::string& path);
// Removes a directory made by create_private_directory and the files in it.
void remove_private_directory(const std::string& path);
// Renames `from` over `to` in one step: `to` is either the old file or the
// new one, never missing or partly written. 0, or -1 with errno set.
int replace_atomically(const std::string& from, const std::string& to);
// Opens a file for appending with the name rules of dos_fopen (creating it
// when missing, truncating nothing) and takes an exclusive lock on it without
// waiting. The lock lasts until the stream is closed with fclose or the
// process ends; the stream is not in the kit's list, so dos_close_all leaves
// it held. nullptr (errno EWOULDBLOCK while another open of the file holds
// the lock) on failure.
FILE* dos_lock_file(const char* name);
// Standard input, output and error carry bytes as they are, on Windows too
// (no CR LF for LF there): an image through "-" stays whole, and a listing is
// the same bytes on both hosts. Call before the first read or write.
void binary_standard_streams();
// Whether an existing file is locked as dos_lock_file locks it, through an
// open of it other than `own` (nullptr: any open). Creates nothing.
bool dos_locked_elsewhere(const char* name, FILE* own);

} // namespace kit
