// A failure at the station's own disk: its text goes to the caller's
// errText as the interface gives it, and, with the system's reason for it,
// onto the library's trace (library_trace.h), since the text alone
// does not tell a missing folder from a refused right or a full disk.
#pragma once

namespace varndb {

// Formats the text into errText (bounded as put_text does) and, when
// reason (an errno value) is not 0, traces "<text> (<reason>)".
void put_local_fault(char* errText, int reason, const char* format, ...) __attribute__((format(printf, 3, 4)));

} // namespace varndb
