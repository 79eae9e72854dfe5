/*
 * Formats a local disk failure once into a buffer of errText's size, copies it out, and traces it
 * with strerror's text when an errno is given.
 */
#include "local_fault.h"

#include "errtext.h"
#include "library_trace.h"
#include "varndb.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace varndb {

void put_local_fault(char* errText, int reason, const char* format, ...) {
    char text[VARNDB_ERRTEXT_SIZE];
    va_list ap;
    va_start(ap, format);
    // Text longer than the buffer is cut here, so errText and the trace show the same cut text.
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    put_text(errText, "%s", text);
    if (reason != 0) trace(std::string(text) + " (" + std::strerror(reason) + ")");
}

} // namespace varndb
