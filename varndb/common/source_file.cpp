/*
 * Holds a read-only descriptor for a file to be stored. The constructor opens and classifies it,
 * size() keeps the length seen then, and reads proceed only while the state is ok. The destructor
 * closes the descriptor.
 */
#include "source_file.h"

#include "errtext.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varndb {

SourceFile::SourceFile(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    // If open succeeds but fstat fails, the state stays cannot_open with fstat's errno, and the
    // destructor still closes the descriptor.
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        reason_ = errno;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        state_ = State::not_plain;
        return;
    }
    state_ = State::ok;
    size_ = static_cast<std::uint64_t>(st.st_size);
}

SourceFile::~SourceFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::uint64_t SourceFile::sizeNow() const {
    struct stat st {};
    // Falls back to the size at open when there is no descriptor or fstat fails.
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : size_;
}

long SourceFile::read(void* bytes, std::size_t n) {
    if (state_ != State::ok) return -1;
    for (;;) {
        const ssize_t r = ::read(fd_, bytes, n);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) reason_ = errno;
        return static_cast<long>(r);
    }
}

bool SourceFile::readExact(void* bytes, std::size_t n) {
    char* p = static_cast<char*>(bytes);
    while (n > 0) {
        const long r = read(p, n);
        // An early end (0) and an error (-1) both give false; only the error sets reason().
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

void put_not_plain_text(char* errText, const std::string& path) {
    put_text(errText, "Can't read file <%.128s>: not a plain file!", path.c_str());
}

} // namespace varndb
