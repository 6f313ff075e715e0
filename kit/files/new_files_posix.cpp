// Files made anew, on a POSIX host: the fixed names taken only as files of
// this process's own (no link followed, no file with other names written,
// no open that waits), and new files that have no name until they are put
// in place (O_TMPFILE, linked in with linkat), with a hidden name and its
// removal on the ending signals where the file system has no unnamed files.
#include "kit/files/dos_names.h"
#include "kit/files/files.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

std::string host_path(const char* name) {
    return detail::resolve_case(detail::slashes(name));
}

own_file_check own_check_of(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return own_file_linked;
    if (S_ISDIR(st.st_mode)) return own_file_directory;
    if (!S_ISREG(st.st_mode)) return own_file_special;
    return st.st_nlink > 1 ? own_file_linked : own_file_ok;
}

// The file under `path` as it stands: no link followed, and nothing but a
// regular file of one name opened (a device's open may act, a FIFO's wait).
int open_existing_own(const std::string& path, own_file_check& check) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return -1;
    if ((check = own_check_of(st)) != own_file_ok) return -1;
    if (detail::read_only(path)) {
        errno = EACCES;
        return -1;
    }
    int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // What was opened is checked again: the name may have changed meanwhile.
    if (fstat(fd, &st) != 0 || (check = own_check_of(st)) != own_file_ok ||
        fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The lock, taken without waiting, on a file the name still leads to: a run
// that ended meanwhile may have removed the file locked here.
bool lock_own(int fd, const std::string& path) {
    struct stat held, named;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    if (fstat(fd, &held) != 0 || lstat(path.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino) {
        errno = EWOULDBLOCK;
        return false;
    }
    return true;
}

std::string proc_path(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

int fail_closing(int fd) {
    int reason = errno;
    close(fd);
    errno = reason;
    return -1;
}

} // namespace

own_file_check dos_own_check(const char* name) {
    struct stat st;
    return lstat(host_path(name).c_str(), &st) == 0 ? own_check_of(st) : own_file_ok;
}

FILE* dos_create_own(const char* name, bool lock, own_file_check& check) {
    check = own_file_ok;
    std::string path = host_path(name);
    // A name made here is empty: emptying it once more would cost the file
    // system a flush of everything written before it is closed.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    bool made = fd >= 0;
    if (!made && errno == EEXIST) fd = open_existing_own(path, check);
    if (fd < 0) return nullptr;
    if (lock && !lock_own(fd, path)) {
        fail_closing(fd);
        return nullptr;
    }
    if (!made && ftruncate(fd, 0) != 0) {
        fail_closing(fd);
        return nullptr;
    }
    FILE* stream = fdopen(fd, "rb+");
    if (!stream) {
        fail_closing(fd);
        return nullptr;
    }
    if (!lock) detail::dos_remember(stream);
    return stream;
}

FILE* dos_open_own(const char* name, own_file_check& check) {
    check = own_file_ok;
    int fd = open_existing_own(host_path(name), check);
    FILE* stream = fd >= 0 ? fdopen(fd, "rb+") : nullptr;
    if (!stream) {
        if (fd >= 0) fail_closing(fd);
        return nullptr;
    }
    detail::dos_remember(stream);
    return stream;
}

FILE* dos_reopen(FILE* stream, const char* mode) {
    // Through /proc: the file itself, whatever its name now leads to.
    int flags = std::strchr(mode, '+') ? O_RDWR : std::strchr(mode, 'r') ? O_RDONLY : O_WRONLY;
    int fd = open(proc_path(fileno(stream)).c_str(), flags | O_CLOEXEC);
    if (fd < 0) return nullptr;
    FILE* second = fdopen(fd, mode);
    if (!second) {
        fail_closing(fd);
        return nullptr;
    }
    detail::dos_remember(second);
    return second;
}

// ---------------------------------------------------------------- new files

namespace {

// The hidden names of new files on a file system without unnamed files:
// filled in before they are marked in use, so a handler sees whole names.
constexpr int most_named = 4;
char named_paths[most_named][PATH_MAX];
volatile sig_atomic_t named_in_use[most_named];
int named_count = 0; // changed outside handlers only

// Every signal that ends the process by default and can be caught.
constexpr std::array<int, 19> removing_signals = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGPOLL, SIGABRT, SIGBUS,  SIGFPE,  SIGILL,  SIGSEGV, SIGSYS};
// The ones that come from outside: held while a name is given or taken.
constexpr std::array<int, 13> outside_signals = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                                 SIGALRM,   SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
                                                 SIGVTALRM, SIGPROF, SIGPOLL};
struct sigaction before[removing_signals.size()];
bool installed[removing_signals.size()];

void remove_named(int sig, siginfo_t* info, void* context) {
    int saved_errno = errno;
    for (int i = 0; i < most_named; ++i)
        if (named_in_use[i]) unlink(named_paths[i]);
    for (size_t i = 0; i < removing_signals.size(); ++i) {
        if (removing_signals[i] != sig) continue;
        const struct sigaction& then = before[i];
        errno = saved_errno;
        if (then.sa_handler == SIG_DFL) {
            // Pending until this handler returns, then the default action.
            sigaction(sig, &then, nullptr);
            raise(sig);
        } else if (then.sa_flags & SA_SIGINFO) {
            then.sa_sigaction(sig, info, context);
        } else {
            then.sa_handler(sig);
        }
    }
}

// The handlers stand in front of those already there (a terminal's) while
// any hidden name is on disk, and give their place back after.
void install_removal() {
    struct sigaction action = {};
    action.sa_sigaction = remove_named;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int s : outside_signals)
        sigaddset(&action.sa_mask, s);
    for (size_t i = 0; i < removing_signals.size(); ++i) {
        sigaction(removing_signals[i], nullptr, &before[i]);
        installed[i] = before[i].sa_handler != SIG_IGN;
        if (installed[i]) sigaction(removing_signals[i], &action, nullptr);
    }
}

void uninstall_removal() {
    for (size_t i = 0; i < removing_signals.size(); ++i)
        if (installed[i]) sigaction(removing_signals[i], &before[i], nullptr);
}

// Holds the signals from outside over a few calls that give or take a name,
// so that none ends the process between them.
struct signals_held {
    sigset_t old;
    signals_held() {
        sigset_t held;
        sigemptyset(&held);
        for (int s : outside_signals)
            sigaddset(&held, s);
        sigprocmask(SIG_BLOCK, &held, &old);
    }
    ~signals_held() { sigprocmask(SIG_SETMASK, &old, nullptr); }
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;
};

bool note_name(const std::string& path) {
    if (path.size() >= PATH_MAX) return false;
    for (int i = 0; i < most_named; ++i) {
        if (named_in_use[i]) continue;
        std::memcpy(named_paths[i], path.c_str(), path.size() + 1);
        if (named_count++ == 0) install_removal();
        named_in_use[i] = 1;
        return true;
    }
    return false;
}

void forget_name(const std::string& path) {
    for (int i = 0; i < most_named; ++i) {
        if (!named_in_use[i] || path != named_paths[i]) continue;
        named_in_use[i] = 0;
        if (--named_count == 0) uninstall_removal();
        return;
    }
}

std::string directory_of(const std::string& prefix) {
    size_t slash = prefix.rfind('/');
    return slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
}

std::string unique_name(const std::string& prefix) {
    static std::mt19937 random{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = prefix;
    for (int i = 0; i < 6; ++i)
        name += letters[random() % (sizeof letters - 1)];
    return name;
}

// O_TMPFILE is refused by a file system without unnamed files (and by a
// kernel older than it); an unnamed file is linked in through /proc.
int open_unnamed(const std::string& prefix, bool& unsupported) {
    int fd = open(directory_of(prefix).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    unsupported = fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
    if (fd >= 0 && access("/proc/self/fd", X_OK) != 0) {
        close(fd);
        unsupported = true;
        return -1;
    }
    return fd;
}

int open_named(const std::string& prefix, std::string& path) {
    signals_held held;
    std::string pattern = prefix + "XXXXXX";
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (!note_name(pattern)) {
        unlink(pattern.c_str());
        errno = EMFILE;
        return fail_closing(fd);
    }
    path = pattern;
    return fd;
}

// linkat cannot replace a name: over an existing file the new one is linked
// under a hidden name first and renamed from there, the signals held between.
int link_unnamed(int fd, const std::string& prefix, const std::string& path) {
    const std::string from = proc_path(fd);
    if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != EEXIST) return -1;
    signals_held held;
    for (int tries = 0; tries < 100; ++tries) {
        std::string hidden = unique_name(prefix);
        if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        if (std::rename(hidden.c_str(), path.c_str()) == 0) return 0;
        int reason = errno;
        unlink(hidden.c_str());
        errno = reason;
        return -1;
    }
    return -1;
}

} // namespace

int create_new_file(const std::string& prefix, unsigned mode, new_file& file) {
    bool unsupported = false;
    std::string path;
    int fd = open_unnamed(prefix, unsupported);
    if (fd < 0 && unsupported) fd = open_named(prefix, path);
    if (fd < 0) return -1;
    FILE* stream = fchmod(fd, mode) == 0 ? fdopen(fd, "wb+") : nullptr;
    if (!stream) {
        int reason = errno;
        close(fd);
        if (!path.empty()) {
            signals_held held;
            unlink(path.c_str());
            forget_name(path);
        }
        errno = reason;
        return -1;
    }
    std::setvbuf(stream, nullptr, _IONBF, 0);
    file = {stream, prefix, path};
    return 0;
}

int put_new_file_in_place(new_file& file, const std::string& path) {
    // The close is checked before the file is put in place (a file system
    // may report a failed write only then); a second descriptor keeps an
    // unnamed file alive across it.
    int keep = file.temp_path.empty() ? fcntl(fileno(file.stream), F_DUPFD_CLOEXEC, 0) : -1;
    int closed = std::fclose(file.stream);
    file.stream = nullptr;
    int result = -1;
    if (closed == 0 && file.temp_path.empty() && keep >= 0) {
        result = link_unnamed(keep, file.prefix, path);
    } else if (closed == 0 && !file.temp_path.empty()) {
        signals_held held;
        result = std::rename(file.temp_path.c_str(), path.c_str());
        if (result == 0) {
            forget_name(file.temp_path);
            file.temp_path.clear();
        }
    }
    int reason = errno;
    if (keep >= 0) close(keep);
    discard_new_file(file);
    errno = reason;
    return result == 0 ? 0 : -1;
}

void discard_new_file(new_file& file) {
    if (file.stream) std::fclose(file.stream);
    file.stream = nullptr;
    if (!file.temp_path.empty()) {
        signals_held held;
        unlink(file.temp_path.c_str());
        forget_name(file.temp_path);
    }
    file.temp_path.clear();
}

} // namespace kit
