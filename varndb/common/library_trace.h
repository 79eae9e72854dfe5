// The back-ends' own trace: what a result code and its text cannot say,
// such as the server's reason for a refused session. Each line goes to
// standard error whole, in one write, beginning "VaRndb.dll: " (as the
// connection library's own notices go there), so a program that calls the
// library directly sees it without setting anything up.
#pragma once

#include <functional>
#include <string>

namespace varndb {

// Puts out one trace line (a newline is added; the text holds none).
void trace(const std::string& line);

// Where trace lines go instead of standard error, for tests; an empty sink
// sends them to standard error again. Returns the sink it replaces.
using TraceSink = std::function<void(const std::string& line)>;
TraceSink set_trace_sink(TraceSink sink);

} // namespace varndb
