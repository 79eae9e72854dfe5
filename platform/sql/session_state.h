// The one session of the process (internal to the layer).
#pragma once

#include "sql_session.h"
#include "sql_translate.h"

#include <libpq-fe.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sql::detail {

// Routine signatures read from the server's catalogue, kept per session.
class PgCatalog : public Catalog {
public:
    std::optional<Routine> find(const std::string& schema, const std::string& name,
                                std::string& error) override;
    void clear() {
        cache_.clear();
        loaded_.clear();
    }

private:
    // Reads every routine of the schema that can be called into the cache.
    void load_schema(const std::string& schema);

    std::map<std::string, Routine> cache_;  // by schema.name
    std::set<std::string> loaded_;          // schemas read whole
};

// A statement text as the session runs it: translated once, each of its
// queries prepared on the server at its first run.
struct Prepared {
    Plan plan;
    std::vector<std::string> names;  // per step: the server's statement name, empty until prepared
    bool changed_last_run = true;    // its last run that began a transaction changed something (or none yet)
};

// The session's transaction. Between statements it is none or changed;
// open lasts from a statement's BEGIN until the statement finds out
// whether it changed anything.
enum class Txn { none, open, changed };

struct SessionState {
    PGconn* conn = nullptr;
    Txn txn = Txn::none;
    bool lost = false;  // the server went away; the session is of no further use
    PgCatalog catalog;
    // Statement texts seen on this session (with the shape of their host
    // variables), and the number of statements prepared on the server.
    std::map<std::string, Prepared> statements;
    int prepared = 0;
    unsigned guards_prepared = 0;  // the guards prepared on the server, one bit each
    Stats stats;
    std::string last_connect_error;
    std::string trace;  // the commands of the last statement (statement_trace())
};

SessionState& state();

// The session can take statements: open, and not known to be lost.
bool usable();

// Error texts and codes.
Sqlca error(int code, const std::string& text);
// The communication area for a failed libpq call (res may be null).
Sqlca from_failure(PGconn* conn, const PGresult* res);
// Runs a command without parameters; ok() on success.
Sqlca run_command(const char* command);

} // namespace sql::detail
