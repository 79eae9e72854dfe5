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
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varndb {

namespace {

// Temporary files of fetches: the prefix, the process and a counter.
std::atomic<unsigned> g_counter{0};

std::string nextTempName() {
    char name[64];
    std::snprintf(name, sizeof name, "%.*s%ld.%u", static_cast<int>(kFetchTempPrefix.size()), kFetchTempPrefix.data(),
                  static_cast<long>(::getpid()), g_counter++);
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

// Holds off, in the calling thread, every signal that can be held but those
// a fault of the thread itself raises; they come when it ends.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigfillset(&held);
        for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&held, s);
        pthread_sigmask(SIG_BLOCK, &held, &old_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_;
};

// A file's flush to the disk; a file system that has nothing to flush for
// it (EINVAL) counts as flushed.
bool flushed(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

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
        if (std::string_view(e->d_name).substr(0, kFetchTempPrefix.size()) != kFetchTempPrefix) continue;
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

FetchedFile::FetchedFile(const std::string& directory, const std::string& name, FetchOptions options)
    : path_(join_path(directory, name)), name_(name), options_(options) {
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

bool FetchedFile::openTemporary(int mode) {
    if (options_.unnamedFiles) out_ = ::openat(dir_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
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
        // The folder takes no temporary file. Only where its rights refuse
        // the station a new file may an earlier plain copy be written over
        // (once the whole file is gathered): a folder that is full, say,
        // would let the copy over fail part-way too.
        if (errno != EACCES && errno != EPERM) return fail(Fault::no_temporary);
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
    reason_ = f == Fault::no_reader ? 0 : errno;
    fault_ = f;
    return false;
}

bool FetchedFile::write(const void* bytes, std::size_t n) {
    if (!ok()) return false;
    return writeAll(out_, bytes, n, way_ == Way::in_place) || fail(Fault::write);
}

// The gathered file written over the earlier copy, from its start; the copy
// is cut to the file's length at the end, so that the room taken for it is
// never given back part-way.
bool FetchedFile::copyOver() {
    struct stat st {};
    if (::fstat(out_, &st) != 0) return false;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > 0 && ::fallocate(target_, FALLOC_FL_KEEP_SIZE, 0, st.st_size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return false;
    const SignalsHeld held;
    if (::lseek(out_, 0, SEEK_SET) != 0 || ::lseek(target_, 0, SEEK_SET) != 0) return false;
    char buffer[65536];
    std::uint64_t written = 0;
    for (;;) {
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (!writeAll(target_, buffer, static_cast<std::size_t>(n), false)) return false;
        written += static_cast<std::uint64_t>(n);
        if (options_.overCopy) options_.overCopy(written);
    }
    if (::ftruncate(target_, st.st_size) != 0 || !flushed(target_)) return false;
    const int fd = target_;
    target_ = -1;
    return ::close(fd) == 0;
}

bool FetchedFile::finish() {
    if (!ok()) return false;
    if (way_ == Way::in_place) {
        const int fd = out_;
        out_ = -1;
        return ::close(fd) == 0 || fail(Fault::write);
    }
    if (way_ == Way::gathered) return copyOver() || fail(Fault::write);
    // The whole file on the disk, and the errors of its writing seen at its
    // close, before it takes the name. A second descriptor keeps the lock
    // (a sweep leaves a locked file alone) and, for an unnamed file, the
    // way to give it a name.
    if (!flushed(out_)) return fail(Fault::write);
    const int kept = ::fcntl(out_, F_DUPFD_CLOEXEC, 0);
    if (kept < 0) return fail(Fault::write);
    const int closed = ::close(out_);
    out_ = kept;
    if (closed != 0) return fail(Fault::write);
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
    // The rename itself on the disk: until then a power loss may undo it.
    return flushed(dir_) || fail(Fault::write);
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
