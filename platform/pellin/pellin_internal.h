// Shared pieces of the wrapper's sources: the call record and scripts of
// pellin_test.h, bounded error texts, and the guard that keeps exceptions in
// and traces the server's reason for a session it refused during the call.
#pragma once

#include "pellin_test.h"

#include <optional>

namespace pellin {

// Records the call; gives the script that answers it instead of the
// database, if a test set one.
std::optional<pellin_test::Script> enter(pellin_test::Call call);
// Applies a script's result and text; true when the call failed.
int scripted(const pellin_test::Script& s, char* errText);

// Writes a text of at most 255 characters and a NUL (nothing for NULL).
void put_text(char* errText, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Sessions the server refused so far in this process.
int refused_sessions();
// When the server refused a session since `before` (a count of
// refused_sessions()), traces its reason for the last refusal, line by line.
void trace_refusal_since(int before);

template <class F>
int guarded(char* errText, F body) noexcept {
    try {
        const int before = refused_sessions();
        const int r = body();
        trace_refusal_since(before);
        return r;
    } catch (...) {
        put_text(errText, "pellin: internal error");
        return -1;
    }
}

} // namespace pellin
