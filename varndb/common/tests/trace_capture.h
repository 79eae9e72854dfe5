// Test access to the back-ends' own trace: while a TraceCapture lives, the
// lines go into it instead of to standard error.
#pragma once

#include "library_trace.h"

#include <string>
#include <utility>
#include <vector>

namespace varndb_test {

class TraceCapture {
public:
    TraceCapture() : before_(varndb::set_trace_sink([this](const std::string& l) { lines_.push_back(l); })) {}
    ~TraceCapture() { varndb::set_trace_sink(std::move(before_)); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // The lines joined by newlines, for a look for a text.
    std::string text() const {
        std::string all;
        for (const auto& l : lines_) all += l + "\n";
        return all;
    }

private:
    std::vector<std::string> lines_;
    varndb::TraceSink before_;
};

} // namespace varndb_test
