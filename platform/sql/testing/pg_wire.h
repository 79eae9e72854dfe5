// Messages of PostgreSQL's wire protocol, for tests that stand between a
// client and the server (pg_relay.h) or in place of a server: each message
// is a type byte, its length (four bytes, big-endian, counting themselves)
// and its body.
#pragma once

#include <arpa/inet.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace pgwire {

// A number as the protocol writes it: four bytes, big-endian.
inline std::string be32(std::uint32_t v) {
    v = htonl(v);
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

// A message of the given type and body.
inline std::string message(char type, const std::string& body) {
    return std::string(1, type) + be32(static_cast<std::uint32_t>(body.size() + 4)) + body;
}

// An ErrorResponse ('E') or NoticeResponse ('N'): severity, SQLSTATE and text.
inline std::string report(char type, const char* severity, const char* sqlstate, const char* text) {
    std::string body;
    for (const auto& [field, value] : {std::pair{'S', severity}, {'V', severity}, {'C', sqlstate}, {'M', text}}) {
        body += field;
        body += value;
        body += '\0';
    }
    return message(type, body + '\0');
}

// The size of the whole message at `at` in `bytes`, its type byte included;
// 0 while the message has not all come yet.
inline std::size_t whole_message(const std::string& bytes, std::size_t at) {
    if (bytes.size() - at < 5) return 0;
    std::uint32_t len = 0;
    std::memcpy(&len, bytes.data() + at + 1, 4);
    const std::size_t size = 1 + static_cast<std::size_t>(ntohl(len));
    return bytes.size() - at < size ? 0 : size;
}

// The value of field `field` of an ErrorResponse or NoticeResponse body
// (`len` bytes at `fields`), or "" when it has none.
inline std::string report_field(const char* fields, std::size_t len, char field) {
    for (std::size_t i = 0; i < len && fields[i] != '\0';) {
        const char* value = fields + i + 1;
        const std::size_t value_len = strnlen(value, len - i - 1);
        if (fields[i] == field) return std::string(value, value_len);
        i += value_len + 2;
    }
    return "";
}

} // namespace pgwire
