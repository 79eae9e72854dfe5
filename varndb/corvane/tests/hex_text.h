// Bytes as the test server's commands and journal carry them: two
// lower-case hex digits a byte. Shared by the server and the tests that
// talk to it.
#pragma once

#include <cstddef>
#include <string>

inline std::string hex(const void* p, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * n);
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[b[i] >> 4];
        out += digits[b[i] & 15];
    }
    return out;
}
inline std::string hex(const std::string& s) { return hex(s.data(), s.size()); }
