// The Windows side of the kit's file layer, host_files_posix.cpp's twin: the
// kit's UTF-8 names turned into the system's UTF-16 ones, file status from the
// handle's type and attributes (Windows' reserved device names are devices in
// every folder), identity by volume and file index, the fixed names taken
// only as files of the process's own (no link opened through, no file with
// other names written), new files under a hidden name replaced over their
// target by MoveFileExW, locks by LockFileEx, and the directory listings of
// the file picker. Names are case-blind on Windows already, so a name opens
// as typed.
#include "kit/files/dos_names.h"
#include "kit/files/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <random>
#include <windows.h>

namespace kit {

namespace {

std::wstring wide(const std::string& text) {
    int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        length);
    return result;
}

// ReplaceFileW takes full paths only.
std::wstring full_path(const std::wstring& path) {
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    if (length == 0 || GetFullPathNameW(path.c_str(), length, full.data(), nullptr) + 1 != length)
        return path;
    full.pop_back();
    return full;
}

// UTF-8 with '/' between directories, as the kit's names are on both hosts.
std::string narrow(const wchar_t* text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return "";
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    result.pop_back();
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}

// The C library hands out the stream's handle as an integer.
HANDLE handle_of(FILE* stream) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// errno for the system's errors, for callers that report strerror.
const struct {
    DWORD error;
    int number;
} errno_of[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},      {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES}, {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},    {ERROR_LOCK_VIOLATION, EWOULDBLOCK},
    {ERROR_DISK_FULL, ENOSPC},         {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
};

void set_errno() {
    DWORD error = GetLastError();
    errno = EIO;
    for (const auto& known : errno_of)
        if (known.error == error) errno = known.number;
}

// NUL, CON, PRN, AUX, COM1-9 and LPT1-9 (and the console's CONIN$ and
// CONOUT$) name a device in every folder, with any extension after them.
bool reserved_device_name(const std::string& path) {
    size_t start = path.find_last_of("/\\:");
    start = start == std::string::npos ? 0 : start + 1;
    std::string base = path.substr(start, path.find('.', start) - start);
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (base == "NUL" || base == "CON" || base == "PRN" || base == "AUX" || base == "CONIN$" ||
        base == "CONOUT$")
        return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

bool handle_status(HANDLE handle, file_status& status) {
    DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
        set_errno();
        return false;
    }
    status = {};
    if (type != FILE_TYPE_DISK) {
        status.type = file_special;
        status.mode = 0666;
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) {
        set_errno();
        return false;
    }
    bool directory = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    status.type = directory ? file_directory : file_regular;
    if (!directory) status.size = uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
    status.mode = info.dwFileAttributes & FILE_ATTRIBUTE_READONLY ? 0444 : 0666;
    return true;
}

// The lock of dos_create_own: one byte far beyond any image's end, so that it
// keeps other locks out without keeping anybody from reading or writing.
constexpr DWORD lock_offset_high = 0x40000000;

bool lock_byte(HANDLE handle) {
    OVERLAPPED at = {};
    at.OffsetHigh = lock_offset_high;
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

void unlock_byte(HANDLE handle) {
    OVERLAPPED at = {};
    at.OffsetHigh = lock_offset_high;
    UnlockFileEx(handle, 0, 1, 0, &at);
}

// A stream over a handle of the system's (closed with it on failure).
FILE* stream_of(HANDLE handle, const char* mode) {
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    FILE* stream = fd >= 0 ? _fdopen(fd, mode) : nullptr;
    if (!stream) {
        int reason = errno;
        fd >= 0 ? _close(fd) : CloseHandle(handle);
        errno = reason;
    }
    return stream;
}

FILE* create_unique_file(const std::string& prefix, unsigned mode, std::string& path) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    DWORD attributes = mode & 0222 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += letters[pick(random)];
        HANDLE handle = CreateFileW(wide(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, attributes, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            set_errno();
            return nullptr;
        }
        FILE* stream = stream_of(handle, "wb+");
        if (!stream) {
            int reason = errno;
            DeleteFileW(wide(name).c_str());
            errno = reason;
            return nullptr;
        }
        std::setvbuf(stream, nullptr, _IONBF, 0);
        path = name;
        return stream;
    }
    errno = EEXIST;
    return nullptr;
}

// MoveFileExW cannot replace a file that is open, even one open with delete
// shared (the source of a save in place): ReplaceFileW does, moving the open
// file aside to be deleted once its last handle closes.
int replace_atomically(const std::string& from, const std::string& to) {
    std::wstring source = wide(from), target = wide(to);
    if (MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    if (GetLastError() == ERROR_ACCESS_DENIED &&
        ReplaceFileW(full_path(target).c_str(), full_path(source).c_str(), nullptr, 0, nullptr,
                     nullptr))
        return 0;
    set_errno();
    return -1;
}

own_file_check own_check_of(DWORD attributes, DWORD links) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return own_file_linked;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return own_file_directory;
    return links > 1 ? own_file_linked : own_file_ok;
}

// The file under `path` itself (a link is opened as the link, not followed).
HANDLE open_own(const std::string& path, DWORD access, DWORD disposition) {
    return CreateFileW(
        wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        disposition,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

own_file_check handle_own_check(HANDLE handle) {
    if (GetFileType(handle) != FILE_TYPE_DISK) return own_file_special;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return own_file_special;
    return own_check_of(info.dwFileAttributes, info.nNumberOfLinks);
}

bool same_identity(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return GetFileInformationByHandle(a, &ia) && GetFileInformationByHandle(b, &ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

// An existing file of the process's own kind, checked on the handle opened.
HANDLE open_existing_own(const std::string& path, own_file_check& check) {
    if ((check = dos_own_check(path.c_str())) != own_file_ok) return INVALID_HANDLE_VALUE;
    if (detail::read_only(path)) {
        errno = EACCES;
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = open_own(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) {
        set_errno();
        return handle;
    }
    if ((check = handle_own_check(handle)) != own_file_ok) {
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

} // namespace

std::string detail::resolve_case(const std::string& path) {
    return path;
}

// fopen's modes over CreateFileW, sharing delete too: as on POSIX, a file
// open here may be renamed over or removed by the program itself (a save in
// place, the module files it deletes) and by anybody else. Always binary.
FILE* detail::open_file(const std::string& path, const char* mode) {
    bool update = std::strchr(mode, '+') != nullptr;
    DWORD access = update           ? GENERIC_READ | GENERIC_WRITE
                   : mode[0] == 'r' ? GENERIC_READ
                                    : GENERIC_WRITE;
    DWORD disposition = mode[0] == 'r'   ? OPEN_EXISTING
                        : mode[0] == 'w' ? CREATE_ALWAYS
                                         : OPEN_ALWAYS;
    int flags = _O_BINARY |
                (update           ? _O_RDWR
                 : mode[0] == 'r' ? _O_RDONLY
                                  : _O_WRONLY) |
                (mode[0] == 'a' ? _O_APPEND : 0);
    std::wstring name = wide(path);
    HANDLE handle =
        CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD attributes = GetFileAttributesW(name.c_str());
        set_errno();
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            errno = EISDIR;
        return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE* stream = _fdopen(fd, mode);
    if (!stream) _close(fd);
    return stream;
}

bool detail::read_only(const std::string& path) {
    DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

bool detail::read_directory(const std::string& dir, std::vector<directory_entry>& entries) {
    std::string pattern = dir;
    if (!pattern.ends_with('/')) pattern += '/';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide(pattern + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    entries.clear();
    do {
        std::string name = narrow(found.cFileName);
        if (name == "." || name == "..") continue;
        entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

std::string detail::current_directory() {
    DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring dir(length, L'\0');
    if (length == 0 || GetCurrentDirectoryW(length, dir.data()) + 1 != length) return "";
    return narrow(dir.c_str());
}

// No FIFO on Windows can hold an open: a plain append.
FILE* detail::open_append_no_wait(const char* path) {
    return open_file(path, "ab");
}

// A file's open never waits on Windows; unbuffered as on POSIX.
FILE* detail::open_read_no_wait(const char* path) {
    FILE* stream = open_file(path, "rb");
    if (stream) std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

// In the user's own temporary folder (GetTempPathW, from TMP or TEMP), which
// other users cannot enter.
int create_private_directory(const std::string& prefix, std::string& path) {
    wchar_t folder[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) {
        set_errno();
        return -1;
    }
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    const std::string base = narrow(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = base;
        if (!name.ends_with('/')) name += '/';
        name += prefix;
        for (int i = 0; i < 6; ++i)
            name += letters[pick(random)];
        if (CreateDirectoryW(wide(name).c_str(), nullptr)) {
            path = name;
            return 0;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    set_errno();
    return -1;
}

void remove_private_directory(const std::string& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide(path + "/*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = narrow(found.cFileName);
            if (name != "." && name != "..") DeleteFileW(wide(path + "/" + name).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(wide(path).c_str());
}

bool stream_status(FILE* stream, file_status& status) {
    return handle_status(handle_of(stream), status);
}

file_status dos_status(const char* name) {
    std::string path = detail::slashes(name);
    file_status status;
    if (reserved_device_name(path)) {
        status.type = file_special;
        status.mode = 0666;
        return status;
    }
    // No access asked: only the status is read, of the file a link leads to.
    HANDLE handle =
        CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return status;
    if (!handle_status(handle, status)) status = {};
    CloseHandle(handle);
    return status;
}

unsigned new_file_mode() {
    return 0666;
}

bool same_file(FILE* a, FILE* b) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return GetFileInformationByHandle(handle_of(a), &ia) &&
           GetFileInformationByHandle(handle_of(b), &ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

std::string real_path(FILE* stream) {
    HANDLE handle = handle_of(stream);
    DWORD length = GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED);
    if (length == 0) return "";
    std::wstring path(length, L'\0');
    if (GetFinalPathNameByHandleW(handle, path.data(), length, FILE_NAME_NORMALIZED) + 1 != length)
        return "";
    // \\?\C:\dir\file and \\?\UNC\server\share\file, without the prefix.
    if (path.starts_with(L"\\\\?\\UNC\\"))
        path = L"\\\\" + path.substr(8);
    else if (path.starts_with(L"\\\\?\\"))
        path = path.substr(4);
    return narrow(path.c_str());
}

// Windows copies whole files only: the caller's buffer does it all.
void kernel_copy(FILE*, FILE*) {}

void binary_standard_streams() {
    for (FILE* stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
}

bool dos_locked_elsewhere(const char* name, FILE* own) {
    if (dos_own_check(name) != own_file_ok) return false;
    FILE* probe = dos_fopen(name, "rb");
    if (!probe) return false;
    bool locked = false;
    if (!own || !same_file(probe, own)) {
        locked = !lock_byte(handle_of(probe)) && GetLastError() == ERROR_LOCK_VIOLATION;
        if (!locked) unlock_byte(handle_of(probe));
    }
    dos_fclose(probe);
    return locked;
}

own_file_check dos_own_check(const char* name) {
    std::string path = detail::slashes(name);
    if (reserved_device_name(path)) return own_file_special;
    HANDLE handle = open_own(path, 0, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) return own_file_ok; // nothing there
    own_file_check check = handle_own_check(handle);
    CloseHandle(handle);
    return check;
}

FILE* dos_create_own(const char* name, bool lock, own_file_check& check) {
    check = own_file_ok;
    std::string path = detail::slashes(name);
    if (reserved_device_name(path)) {
        check = own_file_special;
        return nullptr;
    }
    HANDLE handle = open_own(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    bool made = handle != INVALID_HANDLE_VALUE;
    if (!made && GetLastError() == ERROR_FILE_EXISTS)
        handle = open_existing_own(path, check);
    else if (!made)
        set_errno();
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    if (lock) {
        // Taken on this file, which the name must still lead to.
        HANDLE named = open_own(path, 0, OPEN_EXISTING);
        bool held = lock_byte(handle);
        if (!held) set_errno();
        if (held && (named == INVALID_HANDLE_VALUE || !same_identity(handle, named))) {
            held = false;
            errno = EWOULDBLOCK;
        }
        if (named != INVALID_HANDLE_VALUE) CloseHandle(named);
        if (!held) {
            CloseHandle(handle);
            return nullptr;
        }
    }
    if (!made && !SetEndOfFile(handle)) {
        set_errno();
        CloseHandle(handle);
        return nullptr;
    }
    FILE* stream = stream_of(handle, "rb+");
    if (stream && !lock) detail::dos_remember(stream);
    return stream;
}

FILE* dos_open_own(const char* name, own_file_check& check) {
    check = own_file_ok;
    HANDLE handle = open_existing_own(detail::slashes(name), check);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    FILE* stream = stream_of(handle, "rb+");
    if (stream) detail::dos_remember(stream);
    return stream;
}

FILE* dos_reopen(FILE* stream, const char* mode) {
    bool update = std::strchr(mode, '+') != nullptr;
    DWORD access = update           ? GENERIC_READ | GENERIC_WRITE
                   : mode[0] == 'r' ? GENERIC_READ
                                    : GENERIC_WRITE;
    HANDLE handle = ReOpenFile(handle_of(stream), access,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    if (handle == INVALID_HANDLE_VALUE) {
        set_errno();
        return nullptr;
    }
    FILE* second = stream_of(handle, mode);
    if (second) detail::dos_remember(second);
    return second;
}

bool dos_names_file(const char* name, FILE* stream) {
    HANDLE named = CreateFileW(wide(detail::slashes(name)).c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    bool same = same_identity(named, handle_of(stream));
    CloseHandle(named);
    return same;
}

// A new file here has a hidden name beside its target from the start: the
// system's unnamed files (delete on close) cannot be given a name after.
int create_new_file(const std::string& prefix, unsigned mode, new_file& file) {
    std::string path;
    FILE* stream = create_unique_file(prefix, mode, path);
    if (!stream) return -1;
    file = {stream, prefix, path};
    return 0;
}

int put_new_file_in_place(new_file& file, const std::string& path) {
    int closed = std::fclose(file.stream);
    file.stream = nullptr;
    if (closed == 0 && replace_atomically(file.temp_path, path) == 0) {
        file.temp_path.clear();
        return 0;
    }
    int reason = errno;
    discard_new_file(file);
    errno = reason;
    return -1;
}

void discard_new_file(new_file& file) {
    if (file.stream) std::fclose(file.stream);
    file.stream = nullptr;
    if (!file.temp_path.empty()) DeleteFileW(wide(file.temp_path).c_str());
    file.temp_path.clear();
}

} // namespace kit
