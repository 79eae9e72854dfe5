#include "fetched_file.h"

#include "file_name.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varndb {

namespace {

// Temporary files of fetches: the prefix, the process and a counter.
constexpr char kTempPrefix[] = ".varndb-fetch.";
std::atomic<unsigned> g_counter{0};
std::atomic<bool> g_unnamed{true};

std::string nextTempName() {
    char name[64];
    std::snprintf(name, sizeof name, "%s%ld.%u", kTempPrefix, static_cast<long>(::getpid()), g_counter++);
    return name;
}

bool sameFile(int fd, int dirFd, const char* name) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && S_ISREG(a.st_mode) && ::fstatat(dirFd, name, &b, AT_SYMLINK_NOFOLLOW) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes all n bytes. A pipe whose reader went away fails the write with
// EPIPE instead of ending the process with SIGPIPE.
bool writeAll(int fd, const void* bytes, std::size_t n, bool maybePipe) {
    sigset_t pipeSet, old;
    bool wasPending = false;
    if (maybePipe) {
        sigemptyset(&pipeSet);
        sigaddset(&pipeSet, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
        sigset_t pending;
        sigpending(&pending);
        wasPending = sigismember(&pending, SIGPIPE) == 1;
    }
    const char* p = static_cast<const char*>(bytes);
    bool ok = true;
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            ok = false;
            break;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    const int saved = errno;
    if (maybePipe) {
        if (!ok && saved == EPIPE && !wasPending) {
            const timespec zero{};
            sigtimedwait(&pipeSet, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
    errno = saved;
    return ok;
}

// Gives an unnamed file a name in the folder; false with errno EEXIST
// when the name is taken.
bool linkUnnamed(int fd, int dirFd, const std::string& name) {
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, proc, dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) return false;
    return ::linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0;
}

int openGatherFile() {
    const char* tmp = std::getenv("TMPDIR");
    return ::open(tmp && *tmp ? tmp : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

bool copyOver(int from, int to) {
    if (::lseek(from, 0, SEEK_SET) != 0 || ::ftruncate(to, 0) != 0 || ::lseek(to, 0, SEEK_SET) != 0) return false;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        if (!writeAll(to, buffer, static_cast<std::size_t>(n), false)) return false;
    }
}

} // namespace

void sweep_fetch_leftovers(int dirFd) {
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        if (std::strncmp(e->d_name, kTempPrefix, sizeof kTempPrefix - 1) != 0) continue;
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int f = ::openat(dirFd, e->d_name, O_RDONLY | flags);
        if (f < 0) f = ::openat(dirFd, e->d_name, O_WRONLY | flags);
        if (f < 0) continue;
        // A fetch holds the lock on its file until the file is in place.
        if (::flock(f, LOCK_EX | LOCK_NB) == 0 && sameFile(f, dirFd, e->d_name)) ::unlinkat(dirFd, e->d_name, 0);
        ::close(f);
    }
    ::closedir(d);
}

FetchedFile::FetchedFile(const std::string& directory, const std::string& name)
    : path_(join_path(directory, name)), name_(name) {
    dir_ = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_ < 0) {
        fail(Fault::open);
        return;
    }
    sweep_fetch_leftovers(dir_);
    target_ = ::openat(dir_, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (target_ < 0) {
        // A missing name, or a symlink (replaced, never written through).
        if (errno == ENOENT || errno == ELOOP) openTemporary(-1);
        else fail(errno == ENXIO ? Fault::no_reader : Fault::open);
        return;
    }
    struct stat st {};
    if (::fstat(target_, &st) != 0) {
        fail(Fault::open);
        return;
    }
    if (S_ISREG(st.st_mode)) {
        openTemporary(static_cast<int>(st.st_mode & 0777));
        return;
    }
    // Not a plain file: written in place, and waited for as a plain write is.
    ::fcntl(target_, F_SETFL, ::fcntl(target_, F_GETFL) & ~O_NONBLOCK);
    out_ = target_;
    target_ = -1;
    way_ = Way::in_place;
}

void FetchedFile::useUnnamedFiles(bool on) { g_unnamed = on; }

bool FetchedFile::openTemporary(int mode) {
    if (g_unnamed) out_ = ::openat(dir_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    else errno = EOPNOTSUPP;
    if (out_ >= 0) {
        way_ = Way::unnamed;
        ::flock(out_, LOCK_EX);  // before it has a name a sweep could see
    } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        // No unnamed files in this file system: a named one, locked at once;
        // one that a sweep took between its creation and the lock is left.
        for (int attempt = 0; attempt < 100 && out_ < 0; ++attempt) {
            temp_ = nextTempName();
            out_ = ::openat(dir_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (out_ < 0) {
                if (errno == EEXIST) continue;
                break;
            }
            if (::flock(out_, LOCK_EX | LOCK_NB) != 0 || !sameFile(out_, dir_, temp_.c_str())) {
                ::close(out_);
                out_ = -1;
            }
        }
        if (out_ >= 0) way_ = Way::named;
        else temp_.clear();
    }
    if (out_ < 0) {
        // The folder takes no temporary file: an earlier plain copy that may
        // be written is written over once the whole file is gathered.
        if (target_ < 0) return fail(Fault::open);
        out_ = openGatherFile();
        if (out_ < 0) return fail(Fault::no_temporary);
        way_ = Way::gathered;
        return true;
    }
    if (mode >= 0) ::fchmod(out_, static_cast<mode_t>(mode));
    if (target_ >= 0) ::close(target_);
    target_ = -1;
    return true;
}

FetchedFile::~FetchedFile() {
    if (!temp_.empty()) ::unlinkat(dir_, temp_.c_str(), 0);
    for (int fd : {out_, target_, dir_})
        if (fd >= 0) ::close(fd);
}

bool FetchedFile::fail(Fault f) {
    fault_ = f;
    return false;
}

bool FetchedFile::write(const void* bytes, std::size_t n) {
    if (!ok()) return false;
    return writeAll(out_, bytes, n, way_ == Way::in_place) || fail(Fault::write);
}

bool FetchedFile::finish() {
    if (!ok()) return false;
    if (way_ == Way::in_place) {
        const int fd = out_;
        out_ = -1;
        return ::close(fd) == 0 || fail(Fault::write);
    }
    if (way_ == Way::gathered) return copyOver(out_, target_) || fail(Fault::write);
    if (way_ == Way::unnamed) {
        for (int attempt = 0; attempt < 100 && temp_.empty(); ++attempt) {
            temp_ = nextTempName();
            if (linkUnnamed(out_, dir_, temp_)) break;
            const bool taken = errno == EEXIST;
            temp_.clear();
            if (!taken) return fail(Fault::write);
        }
        if (temp_.empty()) return fail(Fault::write);
    }
    if (::renameat(dir_, temp_.c_str(), dir_, name_.c_str()) != 0) return fail(Fault::write);  // the destructor removes it
    temp_.clear();
    return true;
}

std::string FetchedFile::error(int pathWidth) const {
    const char* format = "";
    switch (fault_) {
    case Fault::none: return {};
    case Fault::open: format = "Can't open file <%.*s> for writing!"; break;
    case Fault::no_reader: format = "Can't open file <%.*s> for writing: nothing reads it!"; break;
    case Fault::no_temporary: format = "Can't open file <%.*s> for writing: its folder takes no temporary file!"; break;
    case Fault::write: format = "Can't write file <%.*s>!"; break;
    }
    char text[512];
    std::snprintf(text, sizeof text, format, pathWidth, path_.c_str());
    return text;
}

} // namespace varndb
