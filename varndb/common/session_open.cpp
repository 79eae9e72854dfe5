/*
 * Connects and, when the connect is refused, splits the connection library's error text into lines
 * and traces each non-blank one under the result code.
 */
#include "session_open.h"

#include "library_trace.h"
#include "sql_session.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace varndb {

int open_session(const char* user, const char* password, const char* database) {
    const int r = sql::lusken_connect(user, password, database);
    if (r == 0) return 0;
    std::istringstream reason(sql::last_connect_error());
    // snprintf, not std::to_string: its digit table would be exported.
    char head[48];
    std::snprintf(head, sizeof head, "db_connect refused (%d): ", r);
    bool traced = false;
    for (std::string line; std::getline(reason, line);) {
        // Leading spaces and tabs are dropped and a blank line is skipped; with r = 2, "  no such
        // user" is traced as "db_connect refused (2): no such user".
        const auto text = line.find_first_not_of(" \t");
        if (text == std::string::npos) continue;
        trace(std::string(head) + line.substr(text));
        traced = true;
    }
    // Keeps at least one trace line per refusal, even when the reason text is empty or blank.
    if (!traced) trace(std::string(head) + "no reason given");
    return r;
}

} // namespace varndb
