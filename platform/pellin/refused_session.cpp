// The server's reason for refusing a session, put into the station's trace:
// the back-ends' texts give only the connection library's code.
#include "pellin_internal.h"

#include "sql_session.h"
#include "tracer.h"

#include <sstream>
#include <string>

namespace pellin {

int refused_sessions() { return sql::stats().connect_failures; }

void trace_refusal_since(int before) {
    if (refused_sessions() == before) return;
    std::istringstream reason(sql::last_connect_error());
    for (std::string line; std::getline(reason, line);) {
        if (line.empty()) continue;
        const std::string trace = "db_connect refused: " + line;
        tracer_write(PELLIN_TRACE_SESSION, trace.c_str());
    }
}

} // namespace pellin
