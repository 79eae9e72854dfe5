// Test support for suites that run against the private PostgreSQL server
// that the tests' database fixture starts (testsupport/test_database, run by
// ctest before the first entry that needs it; the entry's own_database
// exports PGHOST, PGPORT, PGDATABASE, PGUSER, PHONELINE_PG_ADMIN and
// PHONELINE_PG=1). A test that needs the server fails when it is missing;
// it never skips.
//
// Two logins: the station login (PGUSER), with a station's rights only, is
// the one every session under test uses; the admin login (a superuser) is
// the fixtures'. Admin gives a connection of the admin login, apart from the
// session under test, for setting up fixtures and looking at what a test's
// session left behind; Admin(as_station) one of the station login, for a
// second station driven by hand; Admin(Login{name}) one of a login the test
// made for itself.
#pragma once

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pgtest {

// The database name the tests connect to.
inline std::string database() {
    const char* d = std::getenv("PGDATABASE");
    return d ? d : "";
}

// The station login of the test run.
inline std::string station_login() {
    const char* u = std::getenv("PGUSER");
    return u ? u : "";
}

// The admin login of the test run (empty: libpq's default).
inline std::string admin_login() {
    const char* u = std::getenv("PHONELINE_PG_ADMIN");
    return u ? u : "";
}

// Asks Admin for a session that no other Admin uses (a second station that
// holds its own transaction and locks, say).
struct OwnSession {};
inline constexpr OwnSession own_session{};
// Asks for a session of its own, logged in as the station login.
struct AsStation {};
inline constexpr AsStation as_station{};
// Asks for a session of its own, logged in as a login the test made.
struct Login {
    std::string name;
};

// Bytes bound as a bytea parameter.
struct Bytes {
    std::string data;
};

// What one statement sent with send() gave back, and how long it took.
struct Outcome {
    bool ok = false;
    std::string value;     // the first column of the first row
    std::string sqlstate;  // on error
    std::string message;   // on error
    double seconds = 0;
};

class Admin {
public:
    // The process's admin session, opened by the first Admin and kept for
    // the next: a test process runs a whole suite's cases, and a session of
    // its own for each would cost every case a server process started cold.
    // Each Admin gets it back as a fresh session would be: no transaction,
    // no settings, prepared statements, locks or temporary tables of an
    // earlier case; a session that the server ended is opened again.
    Admin() : conn_(shared_session()), owned_(false), made_at_(server_time()) {}
    explicit Admin(OwnSession) : conn_(open(admin_login())), owned_(true), made_at_(server_time()) {}
    explicit Admin(AsStation) : conn_(open(station_login())), owned_(true), made_at_(server_time()) {}
    explicit Admin(const Login& login) : conn_(open(login.name)), owned_(true), made_at_(server_time()) {}
    ~Admin() {
        if (owned_) PQfinish(conn_);
    }
    Admin(const Admin&) = delete;
    Admin& operator=(const Admin&) = delete;

    bool ok() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }
    std::string error() const { return conn_ ? PQerrorMessage(conn_) : "no connection"; }

    // Runs SQL (several commands allowed); adds a test failure on error.
    bool exec(const std::string& sql) {
        PGresult* r = PQexec(conn_, sql.c_str());
        bool good = r && (PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK);
        if (!good) ADD_FAILURE() << "admin SQL failed: " << PQerrorMessage(conn_) << "\n" << sql;
        PQclear(r);
        return good;
    }

    // The first column of every row (NULL as "<null>").
    std::vector<std::string> column(const std::string& sql) {
        PGresult* r = PQexec(conn_, sql.c_str());
        const std::vector<std::string> out = first_column(r);
        if (!r || PQresultStatus(r) != PGRES_TUPLES_OK)
            ADD_FAILURE() << "admin query failed: " << PQerrorMessage(conn_) << "\n" << sql;
        PQclear(r);
        return out;
    }

    std::string value(const std::string& sql) {
        auto c = column(sql);
        return c.empty() ? "<no row>" : c.front();
    }

    // column() of one statement with bound parameters, as value() below.
    template <class... Params>
    std::vector<std::string> column(const std::string& sql, const Params&... params) {
        PGresult* r = statement(sql, 0, {param_of(params)...});
        const std::vector<std::string> out = first_column(r);
        PQclear(r);
        return out;
    }

    // One statement with bound parameters ($1, $2, ...: texts, numbers sent
    // as their text, or Bytes sent as bytea); the first column of its first
    // row, as value().
    template <class... Params>
    std::string value(const std::string& sql, const Params&... params) {
        return first(sql, 0, {param_of(params)...});
    }

    // The same, the first column as its own bytes (a bytea column's bytes).
    template <class... Params>
    std::string bytes(const std::string& sql, const Params&... params) {
        return first(sql, 1, {param_of(params)...});
    }

    // One statement with bound parameters, as value(); adds a test failure
    // on error.
    template <class... Params>
    bool exec(const std::string& sql, const Params&... params) {
        PGresult* r = statement(sql, 0, {param_of(params)...});
        const bool good = r && (PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK);
        PQclear(r);
        return good;
    }

    // text as an SQL string literal, quoted and escaped, for the statements
    // that take no parameters (the options of ALTER SERVER, say).
    std::string literal(const std::string& text) const {
        char* quoted = PQescapeLiteral(conn_, text.data(), text.size());
        std::string out = quoted ? quoted : "NULL";
        PQfreemem(quoted);
        return out;
    }

    int backend_pid() const { return PQbackendPID(conn_); }

    // Sends one statement (or several) without waiting for its outcome.
    bool send(const std::string& sql) { return PQsendQuery(conn_, sql.c_str()) == 1; }

    // The outcome of what send() sent (its first result; the rest are read
    // and dropped): a failure here is what the test looks at, not a test
    // failure.
    Outcome outcome() {
        Outcome o;
        PGresult* r = PQgetResult(conn_);
        o.ok = r && PQresultStatus(r) == PGRES_TUPLES_OK;
        if (o.ok) {
            if (PQntuples(r) > 0) o.value = PQgetisnull(r, 0, 0) ? "<null>" : PQgetvalue(r, 0, 0);
        } else {
            const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
            const char* text = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
            o.sqlstate = state ? state : "";
            o.message = text ? text : PQerrorMessage(conn_);
        }
        PQclear(r);
        while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
        return o;
    }

    // send() and outcome(), timed.
    Outcome run(const std::string& sql) {
        const auto start = std::chrono::steady_clock::now();
        Outcome o = send(sql) ? outcome() : Outcome{false, "", "", PQerrorMessage(conn_), 0};
        o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return o;
    }

    // Ends the session of server process pid and waits until it is gone
    // (10 s at most); true once it is. The server's own answer says so:
    // pg_terminate_backend with a time-out is true once the process has
    // ended, false after the time-out or for a process that is no longer a
    // session (one that was leaving already); a look in a statement of its
    // own, on a fresh view of the sessions, tells those two apart.
    bool end_session(int pid) {
        if (value("SELECT pg_terminate_backend($1, 10000)", pid) == "t") return true;
        exec("SELECT pg_stat_clear_snapshot()");
        return value("SELECT count(*) FROM pg_stat_activity WHERE pid = $1", pid) == "0";
    }

    // Ends the sessions of the database that began before this Admin was
    // made (except its own) and waits until each is gone. Call it first
    // thing in a case: the sessions of earlier cases may still be leaving (a
    // backend ends a moment after its client closes), holding their locks,
    // and a case starts as it would on a server of its own, without them.
    // Sessions that the case opened after its Admin stay.
    bool end_earlier_sessions() {
        return exec("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity"
                    " WHERE datname = current_database() AND backend_type = 'client backend'"
                    " AND pid <> pg_backend_pid() AND backend_start < $1",
                    made_at_);
    }

    bool exec_file(const std::string& path) {
        std::ifstream in(path);
        if (!in) {
            ADD_FAILURE() << "cannot read " << path;
            return false;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        return exec(ss.str());
    }

private:
    struct Param {
        std::string data;
        bool binary = false;
    };
    static Param param_of(const std::string& s) { return {s}; }
    static Param param_of(const char* s) { return {s}; }
    static Param param_of(long long n) { return {std::to_string(n)}; }
    static Param param_of(const Bytes& b) { return {b.data, true}; }

    // Runs one statement with its parameters bound (bytes as bytea, in
    // binary); the result in the given format (0 text, 1 binary). Adds a
    // test failure on error.
    PGresult* statement(const std::string& sql, int format, const std::vector<Param>& params) {
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        std::vector<Oid> types;
        for (const Param& p : params) {
            values.push_back(p.data.data());
            lengths.push_back(static_cast<int>(p.data.size()));
            formats.push_back(p.binary ? 1 : 0);
            types.push_back(p.binary ? kByteaOid : 0);
        }
        PGresult* r = PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), types.data(),
                                   values.data(), lengths.data(), formats.data(), format);
        if (!r || (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK))
            ADD_FAILURE() << "admin statement failed: " << PQerrorMessage(conn_) << "\n" << sql;
        return r;
    }

    // The first column of every row of a result (NULL as "<null>"); none
    // when the statement failed.
    static std::vector<std::string> first_column(const PGresult* r) {
        std::vector<std::string> out;
        if (r && PQresultStatus(r) == PGRES_TUPLES_OK)
            for (int i = 0; i < PQntuples(r); ++i) out.push_back(PQgetisnull(r, i, 0) ? "<null>" : PQgetvalue(r, i, 0));
        return out;
    }

    // The first column of the first row of one statement, in the format.
    std::string first(const std::string& sql, int format, const std::vector<Param>& params) {
        PGresult* r = statement(sql, format, params);
        std::string out = "<no row>";
        if (r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
            out = PQgetisnull(r, 0, 0) ? "<null>" : std::string(PQgetvalue(r, 0, 0), PQgetlength(r, 0, 0));
        PQclear(r);
        return out;
    }

    static constexpr Oid kByteaOid = 17;

    static PGconn* open(const std::string& login) {
        const char* keys[] = {"user", "application_name", nullptr};
        const char* values[] = {login.empty() ? nullptr : login.c_str(), "phoneline-test-admin", nullptr};
        return PQconnectdbParams(keys, values, 0);
    }

    static PGconn* shared_session() {
        static PGconn* conn = nullptr;  // ends with the process
        if (conn && PQstatus(conn) == CONNECTION_OK) {
            // ROLLBACK first: DISCARD ALL cannot run inside a transaction.
            if (PQtransactionStatus(conn) != PQTRANS_IDLE) PQclear(PQexec(conn, "ROLLBACK"));
            PGresult* r = PQexec(conn, "DISCARD ALL");
            const bool good = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (good) return conn;
        }
        PQfinish(conn);
        conn = open(admin_login());
        return conn;
    }

    // The server's clock now ("-infinity" without a server).
    std::string server_time() const {
        PGresult* r = PQexec(conn_, "SELECT clock_timestamp()");
        std::string t = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "-infinity";
        PQclear(r);
        return t;
    }

    PGconn* conn_;
    bool owned_;
    std::string made_at_;
};

// Fails the current test (fatally) when the private server is not there.
#define PGTEST_REQUIRE_SERVER(admin)                                                        \
    do {                                                                                    \
        ASSERT_TRUE(std::getenv("PHONELINE_PG") != nullptr)                                 \
            << "no test database: run the tests through scripts/test or ctest";                      \
        ASSERT_TRUE((admin).ok()) << "test database unreachable: " << (admin).error();      \
    } while (0)

} // namespace pgtest
