// The kit's file layer: files with the DOS meanings the editor relies on, the
// host's file operations beneath them, and the printer device.
//
// Owns dos_fopen and its siblings (one list of the streams they opened), the
// host's file status, identity and copies, the files made anew (the fixed
// names taken only as files of the process's own, with their locks; new
// files without a name until they are put in place), and the printer file. Nothing here draws or
// reads a key, so the command-line tool and the module builder use it without a screen.
//
// May call: the C and C++ standard libraries and the host's file system calls
// (host_files_posix.cpp; a Win32 host's in host_files_win32.cpp).
//
// Files: dos_files.cpp (fopen, remove, the stream list), dos_names.cpp (the
// case-blind name lookup and patterns, shared with the screen's picker),
// host_files_posix.cpp, new_files_posix.cpp (files made anew), printer.cpp.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace kit {

// ---------------------------------------------------------------- printer
// printf-style text appended to $BIOSEDIT_PRN, or to "BIOSEDIT.PRN" in the
// current directory; a carriage return is sent before each line feed.
int printer_print(const char* format, ...) __attribute__((format(PRINTF_FORMAT, 1, 2)));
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
// Whether a name (the name rules of dos_fopen, links followed) leads to the
// file a stream is open on; nothing is opened to tell.
bool dos_names_file(const char* name, FILE* stream);
// The absolute path, links resolved, of the file a stream is open on: the
// file a DOS-style open found, however its name was typed. "" when unknown.
std::string real_path(FILE* stream);
// Moves the rest of `from` into `to` inside the kernel, so that no byte
// passes through the caller's memory. Stops at the end of `from` or at the
// first call the system refuses (a device, another file system, a full
// disk); both streams are left after the bytes moved so far, for a copy
// through a buffer to go on from there and meet any failure itself.
void kernel_copy(FILE* from, FILE* to);
// Creates a new directory that only this user can enter, of a unique name
// `prefix` + six characters in the system's folder for temporary files
// ($TMPDIR, else /tmp; on Windows the user's own, from TMP or TEMP); its path
// in `path`. 0, or -1 with errno set.
int create_private_directory(const std::string& prefix, std::string& path);
// Removes a directory made by create_private_directory and the files in it.
void remove_private_directory(const std::string& path);

// ---------------------------------------------------------------- files made anew
// The fixed names of the editor (its working copy, the module files) are
// only ever written as files of this process's own: nothing is written
// through a link left under such a name, nor into a file that also has
// another name.
enum own_file_check : int {
    own_file_ok = 0, // nothing there, or a regular file with no other name
    own_file_linked, // a symbolic link, or a file with other hard links
    own_file_directory,
    own_file_special, // a device, FIFO or socket
};
// What stands under a name (the name rules of dos_fopen), no link followed
// and nothing opened.
own_file_check dos_own_check(const char* name);
// Opens `name` for update, emptied, as a file of this process's own: made
// anew when nothing stands there, else the file there only when
// dos_own_check finds it ok and it may be written (dos_fopen's read-only
// rule); no link is followed and no open waits. With `lock`, an exclusive
// lock is taken without waiting, the file is emptied only once it is held
// and the name still leads to it, and it lasts until the stream is closed
// with fclose or the process ends; that stream is not in the kit's list
// (dos_close_all leaves it held). Without, the stream is in the list.
// nullptr on failure: `check` names a refusal, else errno tells
// (EWOULDBLOCK: another open holds the lock, or the file lost the name).
FILE* dos_create_own(const char* name, bool lock, own_file_check& check);
// Opens an existing file of this process's own kind for update, its
// contents kept: refused as dos_create_own refuses (a missing name: errno
// ENOENT).
FILE* dos_open_own(const char* name, own_file_check& check);
// A second stream on the file `stream` is open on (not through its name),
// with a position of its own, in the kit's list. nullptr (errno set) on failure.
FILE* dos_reopen(FILE* stream, const char* mode);
// Removes `name` only when it is a file of this process's own kind
// (dos_own_check ok, writable): a link left there, or a name of a file that
// has others, stays. 0, or -1 with errno set.
int dos_remove_own(const char* name);

// A new file being written, under no name until it is complete: unnamed
// where the file system allows it (it then goes with the process however
// that ends, a kill included), else under a hidden unique name that the
// signals which would end the process, and can be caught, remove first.
struct new_file {
    FILE* stream = nullptr; // open for update, unbuffered
    std::string prefix;     // where it is, and the start of any name it is given
    std::string temp_path;  // its hidden name while it has one
};
// Makes a new file in the directory of `prefix` (a path that ends in the
// start of a file name), with permission bits `mode`. 0, or -1 with errno
// set (a directory that does not exist or cannot be written).
int create_new_file(const std::string& prefix, unsigned mode, new_file& file);
// Closes a complete new file and puts it under `path`, in its directory, in
// one step: `path` is then either the old file or the new one, never missing
// or partly written. 0, or -1 with errno set, the new file then gone.
int put_new_file_in_place(new_file& file, const std::string& path);
// Closes an unfinished new file: nothing of it stays. Nothing when none.
void discard_new_file(new_file& file);

// Standard input, output and error carry bytes as they are, on Windows too
// (no CR LF for LF there): an image through "-" stays whole, and a listing is
// the same bytes on both hosts. Call before the first read or write.
void binary_standard_streams();
// Whether a file of this process's own kind under `name` is locked as
// dos_create_own locks it, through an open of it other than `own` (nullptr:
// any open). Creates nothing, follows no link.
bool dos_locked_elsewhere(const char* name, FILE* own);

} // namespace kit
