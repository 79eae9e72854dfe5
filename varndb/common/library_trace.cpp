/*
 * Sends each trace line to a test's sink when one is set, otherwise to standard error. trace looks
 * at the sink on every call, so a swap takes effect at the next line.
 */
#include "library_trace.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace varndb {
namespace {

TraceSink& sink() {
    static TraceSink s;
    return s;
}

void to_stderr(const std::string& line) {
    // The prefix and newline are joined into one buffer so a line normally leaves in one write;
    // the loop finishes a partial write.
    std::string whole = "VaRndb.dll: " + line + "\n";
    const char* p = whole.data();
    std::size_t left = whole.size();
    while (left > 0) {
        ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nowhere to trace to: the call's result stands
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

} // namespace

void trace(const std::string& line) {
    if (sink())
        sink()("VaRndb.dll: " + line);
    else
        to_stderr(line);
}

// Hands back the old sink so a test can put it back when done.
TraceSink set_trace_sink(TraceSink s) { return std::exchange(sink(), std::move(s)); }

} // namespace varndb
