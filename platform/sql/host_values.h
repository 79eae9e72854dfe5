// A statement's host variables while it runs: taken in from the caller,
// sent as a query's parameters, given results, and copied back to the
// caller once the whole statement succeeded (internal to the layer).
#pragma once

#include "session_state.h"

#include <span>
#include <string>
#include <vector>

namespace sql::detail {

// The value a host variable holds while the statement runs.
struct Slot {
    bool null = true;
    bool assigned = false;
    long long number = 0;  // i32, i16
    std::string bytes;     // varchar, raw
};

// The value the caller gave (none for an OUT host variable).
Slot read_bind(const Bind& b);
// Converts one value for host variable b: a text for a number or a VARCHAR,
// bytes for a RAW.
Sqlca store(const Bind& b, Slot& slot, const char* value, std::size_t len, bool is_null);
// The slot's value into the caller's host variable, if it was given one.
void write_back(const Bind& b, const Slot& s);

// A query's parameters as libpq takes them: text for numbers and texts,
// bytes in binary format for RAW.
struct Params {
    std::vector<std::string> text;  // the numbers' text forms
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    std::vector<Oid> types;
};

// The parameters $1..$n of a step, from the slots of the host variables
// that feed them.
Sqlca parameters(const Step& st, std::span<const Bind> binds, const std::vector<Slot>& slots, Params& p);

} // namespace sql::detail
