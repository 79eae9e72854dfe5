// Opening the process's database session for a connect of either back-end.
#pragma once

namespace varndb {

// The connection library's connect (sql::lusken_connect) and its result.
// When the server refuses the session or none answers, the server's (or
// the connection library's) reason goes to the library's trace, each of its
// lines as "db_connect refused (<result>): <line>", before the caller
// writes its "VaRndb.dll: db_connect returns <result>!".
int open_session(const char* user, const char* password, const char* database);

} // namespace varndb
