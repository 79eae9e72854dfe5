// The host variables' values while a statement runs (host_values.h).
#include "host_values.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace sql::detail {
namespace {

// The server's type OIDs for int4, int2, text and bytea, sent with each parameter so the server
// does not have to infer its type.
constexpr Oid kInt4 = 23, kInt2 = 21, kText = 25, kBytea = 17;

} // namespace

// An OUT variable or a negative indicator yields the default slot, which is NULL and not assigned;
// otherwise the caller's value is copied in.
Slot read_bind(const Bind& b) {
    Slot s;
    if (b.dir == Dir::out) return s;
    if (b.indicator && *b.indicator < 0) return s;
    switch (b.type) {
    case Type::i32: s.number = *static_cast<const std::int32_t*>(b.data); s.null = false; break;
    case Type::i16: s.number = *static_cast<const std::int16_t*>(b.data); s.null = false; break;
    case Type::varchar:
    case Type::raw: {
        // The caller's length is clamped to the buffer's capacity, so a length of 300 with
        // capacity 255 copies 255 bytes; with no length pointer nothing is copied and the value is
        // NULL.
        std::size_t n = b.length ? std::min<std::size_t>(*b.length, b.capacity) : 0;
        s.bytes.assign(static_cast<const char*>(b.data), n);
        s.null = n == 0;  // the empty text is NULL
        break;
    }
    }
    return s;
}

Sqlca store(const Bind& b, Slot& slot, const char* value, std::size_t len, bool is_null) {
    // The slot is marked assigned before any check, so the value is written back once the
    // statement succeeds.
    slot.assigned = true;
    slot.null = is_null || len == 0;
    slot.bytes.clear();
    if (slot.null) return {};
    if (b.type == Type::i32 || b.type == Type::i16) {
        std::string text(value, len);
        // Clearing errno first means an ERANGE seen below comes from this strtold call and not
        // from an earlier one.
        errno = 0;
        char* end = nullptr;
        long double d = std::strtold(text.c_str(), &end);
        // The whole text must be consumed: "12x" and " " fail here, while "12.6" passes and is
        // rounded below.
        if (end == text.c_str() || *end != '\0')
            return error(-6502, "ORA-06502: PL/SQL: numeric or value error: character to number conversion error");
        // std::round rounds halves away from zero, so "2.5" gives 3 and "-2.5" gives -3; for i16,
        // "40000" is above 32767 and gives -1455.
        long double r = std::round(d);
        long double lo = b.type == Type::i32 ? std::numeric_limits<std::int32_t>::min()
                                             : std::numeric_limits<std::int16_t>::min();
        long double hi = b.type == Type::i32 ? std::numeric_limits<std::int32_t>::max()
                                             : std::numeric_limits<std::int16_t>::max();
        if (errno == ERANGE || std::isnan(r) || r < lo || r > hi)
            return error(-1455, "ORA-01455: converting column overflows integer datatype");
        slot.number = static_cast<long long>(r);
        return {};
    }
    // Only VARCHAR and RAW reach this check: a 300-byte value for capacity 255 fails with "(300 >
    // 255)", even when an indicator is given.
    if (len > b.capacity)
        return error(-6502, "ORA-06502: PL/SQL: numeric or value error: character string buffer too small (" +
                                std::to_string(len) + " > " + std::to_string(b.capacity) + ")");
    slot.bytes.assign(value, len);
    return {};
}

void write_back(const Bind& b, const Slot& s) {
    if (!s.assigned) return;
    if (b.indicator) *b.indicator = s.null ? -1 : 0;
    if (s.null) {
        // With an indicator the value stays as it was.
        if (!b.indicator && (b.type == Type::varchar || b.type == Type::raw) && b.length) *b.length = 0;
        return;
    }
    switch (b.type) {
    case Type::i32: *static_cast<std::int32_t*>(b.data) = static_cast<std::int32_t>(s.number); break;
    case Type::i16: *static_cast<std::int16_t*>(b.data) = static_cast<std::int16_t>(s.number); break;
    case Type::varchar:
    case Type::raw:
        // A slot filled by store holds at most capacity bytes, so the copy fits the caller's
        // buffer.
        std::memcpy(b.data, s.bytes.data(), s.bytes.size());
        if (b.length) *b.length = static_cast<std::uint16_t>(s.bytes.size());
        break;
    }
}

Sqlca parameters(const Step& st, std::span<const Bind> binds, const std::vector<Slot>& slots, Params& p) {
    const std::size_t n = st.params.size();
    p.text.resize(n);
    p.values.resize(n);
    p.lengths.resize(n);
    p.formats.resize(n);
    p.types.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // st.params holds host-variable indexes, and binds and slots are indexed alike by them.
        const Bind& b = binds[st.params[i]];
        const Slot& s = slots[st.params[i]];
        switch (b.type) {
        case Type::i32: p.types[i] = kInt4; break;
        case Type::i16: p.types[i] = kInt2; break;
        case Type::varchar: p.types[i] = kText; break;
        // Format 1 is libpq's binary format, so RAW bytes are sent as they are, without escaping.
        case Type::raw: p.types[i] = kBytea; p.formats[i] = 1; break;
        }
        // A NULL slot gets only its type; its value and length entries are not set.
        if (s.null) continue;
        // Numbers go as text; texts and bytes straight from their slot,
        // which stays as it is while the query runs.
        const std::string* value = &s.bytes;
        if (b.type == Type::i32 || b.type == Type::i16) {
            // The number's text is kept in p.text, which was sized before the loop, so the pointer
            // stored in values stays valid for as long as p lives.
            p.text[i] = std::to_string(s.number);
            value = &p.text[i];
        } else if (b.type == Type::varchar && s.bytes.find('\0') != std::string::npos) {
            return error(-6502, "ORA-06502: PL/SQL: numeric or value error: a text holds a NUL byte");
        }
        p.values[i] = value->data();
        p.lengths[i] = static_cast<int>(value->size());
    }
    return {};
}

} // namespace sql::detail
