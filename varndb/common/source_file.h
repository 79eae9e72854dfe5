// A local file to be stored. It is opened without waiting (a pipe without a
// writer does not hold up the open) and taken only when it is a plain file:
// a device or a pipe may deliver bytes without end, so neither back-end
// stores one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace varndb {

class SourceFile {
public:
    enum class State { ok, cannot_open, not_plain };

    explicit SourceFile(const std::string& path);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    State state() const { return state_; }
    std::uint64_t size() const { return size_; }  // when it was opened
    std::uint64_t sizeNow() const;
    // Up to n bytes: the count read (0 at the end), or -1 on an error.
    long read(void* bytes, std::size_t n);
    // Exactly n bytes; false on an error or an end before n.
    bool readExact(void* bytes, std::size_t n);
    // The system's reason (an errno value) why it could not be opened or
    // the last read failed; 0 when none.
    int reason() const { return reason_; }

private:
    int fd_ = -1;
    int reason_ = 0;
    State state_ = State::cannot_open;
    std::uint64_t size_ = 0;
};

// "Can't read file <path>: not a plain file!" (the path cut to 128
// characters) into errText.
void put_not_plain_text(char* errText, const std::string& path);

} // namespace varndb
