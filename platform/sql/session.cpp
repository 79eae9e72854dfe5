// The connection library's two calls: open and close the process's session.
#include "session_state.h"

#include <cstring>

namespace sql {
namespace detail {

SessionState& state() {
    // A function-local static gives the process one session state, built on first use.
    static SessionState s;
    return s;
}

bool usable() {
    const SessionState& s = state();
    // A lost session is refused even if libpq still reports the connection as OK.
    return s.conn && !s.lost && PQstatus(s.conn) == CONNECTION_OK;
}

namespace {

// Maps libpq's connect error text to Oracle-style codes by substring, tested in order: 'role "x"
// does not exist' gives -1017, and a null or unmatched text gives -12500.
int classify(const char* message) {
    std::string m = message ? message : "";
    auto has = [&](const char* s) { return m.find(s) != std::string::npos; };
    if (has("authentication failed") || (has("role \"") && has("does not exist"))) return -1017;
    if (has("database \"") && has("does not exist")) return -12154;
    if (has("No such file or directory") || has("Connection refused") || has("could not connect"))
        return -12541;
    return -12500;
}

void close_session() {
    SessionState& s = state();
    if (!s.conn) return;
    // An orderly logoff keeps the work of the open transaction.
    if (s.txn != Txn::none && usable()) run_command("COMMIT");
    PQfinish(s.conn);
    s.conn = nullptr;
    s.txn = Txn::none;
    s.lost = false;
    // Cached routines and prepared statement names belong to the server session being closed, so
    // they are dropped with it.
    s.catalog.clear();
    s.statements.clear();
    s.prepared = 0;
    s.guards_prepared = 0;
}

} // namespace
} // namespace detail

int lusken_connect(const char* user, const char* password, const char* database) {
    using namespace detail;
    SessionState& s = state();
    close_session();
    auto given = [](const char* v) { return v && *v ? v : nullptr; };
    const char* keys[] = {"dbname", "user", "password", "client_encoding", "application_name",
                          "connect_timeout", nullptr};
    const char* values[] = {given(database), given(user), given(password), "SQL_ASCII",
                            "phoneline", "10", nullptr};
    // Unset entries must not end the list early: move them to the back.
    const char* k[7] = {};
    const char* v[7] = {};
    int n = 0;
    // Because k and v start zeroed, the entries after the given ones stay null and end the list;
    // with no user given, password and the later keys move up one place.
    for (int i = 0; keys[i]; ++i)
        if (values[i]) { k[n] = keys[i]; v[n] = values[i]; ++n; }
    // An expand_dbname of 1 makes libpq read a database value that holds '=' as a connection
    // string.
    PGconn* c = PQconnectdbParams(k, v, 1);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        s.last_connect_error = c ? PQerrorMessage(c) : "out of memory";
        int code = classify(s.last_connect_error.c_str());
        PQfinish(c);
        ++s.stats.connect_failures;
        return code;
    }
    s.conn = c;
    s.txn = Txn::none;
    s.lost = false;
    s.statements.clear();
    s.prepared = 0;
    ++s.stats.connects;
    return 0;
}

int lusken_disconnect() {
    detail::close_session();
    // The call is counted even when no session was open.
    ++detail::state().stats.disconnects;
    return 0;
}

// Only the handle is checked, so a session known to be lost still counts as open until it is
// closed.
bool session_open() { return detail::state().conn != nullptr; }

int session_backend_pid() {
    auto* c = detail::state().conn;
    return c ? PQbackendPID(c) : 0;
}

std::string last_connect_error() { return detail::state().last_connect_error; }

Stats stats() { return detail::state().stats; }

std::string statement_trace() { return detail::state().trace; }

} // namespace sql
