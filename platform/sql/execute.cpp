// Runs a translated statement on the session: the transaction's commands
// around its queries, the host variables in and out.
//
// Each query goes to the server in one exchange (one round trip) together
// with the transaction's commands it needs. Which commands those are is
// decided once per statement, as a Wrapping, from the session's transaction
// and the statement's shape (again for the queries after a COMMIT or
// ROLLBACK among its steps, which ends the transaction):
//
//                   one query, its    last run changed   last run changed   a COMMIT or
//                   routines STABLE   nothing            something, first   ROLLBACK follows
//   no transaction  alone             begins_guarded     begins_checked     begins
//   a change open   inside            inside             inside             inside
//
// Each wrapping is a row of kWrappings: the commands sent before the first
// query and after the last one, and what undoes the statement when a step
// fails (also when a result does not fit its host variable):
//
//   alone           query, varn_refuse                           nothing
//   begins_guarded  BEGIN, query, SAVEPOINT, varn_guard, COMMIT  ROLLBACK
//   begins_checked  BEGIN, query, SAVEPOINT, check               ROLLBACK
//   begins          BEGIN, query                                 ROLLBACK
//   inside          RELEASE SAVEPOINT, SAVEPOINT, query          ROLLBACK TO SAVEPOINT
//
// where every SAVEPOINT is the statement's savepoint varn_stmt; and their
// results move the session (Run::moved, Run::stopped):
//   BEGIN        the transaction is open, no change known
//   COMMIT       no transaction
//   check        whether the transaction changed something: yes, the change
//                stays open; no, the transaction ends with a COMMIT once the
//                host variables are taken
//   varn_guard   stops the exchange if the transaction changed something, so
//                that COMMIT does not run: going back to the savepoint after
//                the query (one more exchange) leaves the change open
//   varn_refuse  stops the exchange if a routine declared STABLE changed
//                something all the same: the server's own transaction, which
//                ends with the exchange, undoes it, and the statement fails
// A statement remembers whether its last run that began a transaction
// changed something, which picks the guard or the check for its next run;
// on its first run it is taken to change something, so that the guard
// stops (and the server logs an ERROR) only where a text that changed
// nothing last time changes something now.
// Between statements the session has no transaction or an open change; with
// an open change the savepoint varn_stmt stands, released by the next
// statement (so a statement whose results cannot be taken is still undone
// by going back to it).
#include "exchange.h"
#include "host_values.h"
#include "session_state.h"

#include <array>
#include <cassert>
#include <cstring>

namespace sql {
namespace detail {
namespace {

enum class Wrapping { alone, begins_guarded, begins_checked, begins, inside };
enum class Command { none, begin, release, savepoint, guard, refuse, check, commit };
enum class Undo { nothing, rollback, to_savepoint };

struct WrappingRow {
    Wrapping wrapping;
    std::array<Command, 3> before, after;
    Undo undo;
};

using C = Command;
constexpr WrappingRow kWrappings[] = {
    {Wrapping::alone, {}, {C::refuse}, Undo::nothing},
    {Wrapping::begins_guarded, {C::begin}, {C::savepoint, C::guard, C::commit}, Undo::rollback},
    {Wrapping::begins_checked, {C::begin}, {C::savepoint, C::check}, Undo::rollback},
    {Wrapping::begins, {C::begin}, {}, Undo::rollback},
    {Wrapping::inside, {C::release, C::savepoint}, {}, Undo::to_savepoint},
};
constexpr bool rows_in_order() {
    for (std::size_t i = 0; i < std::size(kWrappings); ++i)
        if (static_cast<std::size_t>(kWrappings[i].wrapping) != i) return false;
    return true;
}
static_assert(rows_in_order());

// The statement's shape, the columns of the first table above.
enum class Shape { reads, unchanged, changes, ends };
constexpr Wrapping kChoice[2][4] = {
    // reads            unchanged                   changes                     ends
    {Wrapping::alone, Wrapping::begins_guarded, Wrapping::begins_checked, Wrapping::begins},  // no transaction
    {Wrapping::inside, Wrapping::inside, Wrapping::inside, Wrapping::inside},                // a change open
};

// The guards fail only when the transaction has a transaction id, that is
// when it changed something: the text of a boolean made of the id. The
// CASE evaluates only the branch its condition picks (the order in which OR
// evaluates its operands is not promised), and the failing branch depends
// on the transaction, so it is not folded into a constant when the command
// is planned. The server logs the stop as an ERROR with that text: the
// guard's says that it is expected.
#define GUARD_SQL(text)                                                                              \
    "SELECT CASE WHEN pg_catalog.txid_current_if_assigned() IS NULL THEN true"                       \
    " ELSE pg_catalog.format(" text ", pg_catalog.txid_current_if_assigned())::boolean END"
constexpr const char* kStopState = "22P02";  // invalid text for a boolean

struct CommandText {
    const char* label;  // in statement_trace(); the prepared statement's name for a guard
    const char* sql;
    bool prepared;      // prepared once per session and run by name
};
constexpr CommandText kCommands[] = {
    {"", "", false},
    {"BEGIN", "BEGIN", false},
    {"RELEASE SAVEPOINT varn_stmt", "RELEASE SAVEPOINT varn_stmt", false},
    {"SAVEPOINT varn_stmt", "SAVEPOINT varn_stmt", false},
    {"varn_guard",
     GUARD_SQL("'expected, not a fault: the statement changed data, and its transaction %s stays open'"), true},
    {"varn_refuse",
     GUARD_SQL("'a routine declared STABLE or IMMUTABLE changed data; transaction %s is undone'"), true},
    {"check", "SELECT pg_catalog.txid_current_if_assigned() IS NULL", false},
    {"COMMIT", "COMMIT", false},
};
#undef GUARD_SQL
static_assert(std::size(kCommands) == static_cast<std::size_t>(Command::commit) + 1);

const CommandText& text_of(Command c) { return kCommands[static_cast<int>(c)]; }

// The interpreter: runs the statement's steps in order under the wrapping
// of the part they belong to.
class Run {
public:
    Run(Prepared& statement, std::span<const Bind> binds) : statement_(statement), binds_(binds) {
        for (const auto& b : binds) slots_.push_back(read_bind(b));
    }

    Sqlca steps() {
        SessionState& s = state();
        assert(s.txn != Txn::open);
        for (std::size_t i = 0; i < statement_.plan.steps.size(); ++i) {
            Sqlca r = step(i);
            if (!r.ok()) {
                undo();
                return r;
            }
        }
        for (std::size_t i = 0; i < binds_.size(); ++i) write_back(binds_[i], slots_[i]);
        // Begun and found unchanged: it ends now that the results are taken.
        if (s.txn == Txn::open) end_transaction("COMMIT");
        assert(s.txn != Txn::open);
        return {};
    }

private:
    Sqlca step(std::size_t i) {
        const Step& st = statement_.plan.steps[i];
        switch (st.kind) {
        case Step::Kind::commit: return end_transaction("COMMIT");
        case Step::Kind::rollback: return end_transaction("ROLLBACK");
        case Step::Kind::literal: {
            const auto& v = st.literal;
            return store(binds_[st.target], slots_[st.target], v ? v->data() : "", v ? v->size() : 0, !v);
        }
        case Step::Kind::query:
        case Step::Kind::select_into:
            if (!row_) choose(i);
            return query(i);
        }
        return {};
    }

    // Picks the wrapping of the steps from query `first` up to the next
    // COMMIT or ROLLBACK.
    void choose(std::size_t first) {
        const auto& steps = statement_.plan.steps;
        int queries = 0;
        bool stable = true;
        std::size_t i = first;
        for (; i < steps.size(); ++i) {
            const Step& st = steps[i];
            if (st.kind == Step::Kind::commit || st.kind == Step::Kind::rollback) break;
            if (st.kind == Step::Kind::query || st.kind == Step::Kind::select_into) {
                ++queries;
                stable = stable && st.stable;
                last_ = i;
            }
        }
        const Shape shape = i < steps.size()                   ? Shape::ends
                            : queries == 1 && stable            ? Shape::reads
                            : statement_.changed_last_run       ? Shape::changes
                                                                : Shape::unchanged;
        const Txn txn = state().txn;
        assert(txn != Txn::open);
        row_ = &kWrappings[static_cast<int>(kChoice[txn == Txn::changed][static_cast<int>(shape)])];
        first_ = first;
        opened_ = false;
    }

    // One query in one exchange, with the row's commands before it when it
    // is the first query of its part and after it when it is the last.
    Sqlca query(std::size_t index) {
        const Step& st = statement_.plan.steps[index];
        Params params;
        if (Sqlca r = parameters(st, binds_, slots_, params); !r.ok()) return r;
        SessionState& ss = state();
        Exchange ex(ss.conn);
        trace_exchange();
        Queued before, after;
        if (index == first_)
            for (Command c : row_->before) queue(ex, c, before);

        // The query is prepared at its first run on the session.
        std::string& name = statement_.names[index];
        std::string fresh;
        int prepare = -1;
        if (name.empty()) {
            fresh = "varn_" + std::to_string(++ss.prepared);
            prepare = ex.prepare(fresh, st.sql, static_cast<int>(params.types.size()), params.types.data());
        }
        trace("query");
        const int q = ex.add_prepared(name.empty() ? fresh : name, static_cast<int>(params.values.size()),
                                      params.values.data(), params.lengths.data(), params.formats.data(), true);
        if (index == last_)
            for (Command c : row_->after) queue(ex, c, after);

        ex.run();
        opened_ = true;
        if (prepare >= 0 && ex.ok(prepare)) name = fresh;
        for (const Queued* queued : {&before, &after})
            for (auto [bit, i] : queued->prepares)
                if (ex.ok(i)) ss.guards_prepared |= bit;
        for (auto [c, i] : before.commands) {
            if (!ex.ok(i)) return ex.failure(i);
            moved(c, ex.result(i));
        }
        if (!ex.ok(q)) return ex.failure(prepare >= 0 && !ex.ok(prepare) ? prepare : q);
        for (auto [c, i] : after.commands) {
            if (ex.ok(i)) {
                moved(c, ex.result(i));
                continue;
            }
            Sqlca r = stopped(c, ex, i);
            if (!r.ok()) return r;
            break;  // the change is kept; the commands after the guard did not run
        }
        return take_row(st, ex.result(q));
    }

    // The row's commands queued in an exchange, by their index in it, and
    // the guards prepared there (by their bit in guards_prepared).
    struct Queued {
        std::vector<std::pair<Command, int>> commands;
        std::vector<std::pair<unsigned, int>> prepares;
    };

    // Queues a command of the row; a guard is prepared in the exchange of
    // its first use on the session.
    static void queue(Exchange& ex, Command c, Queued& queued) {
        if (c == Command::none) return;
        const CommandText& t = text_of(c);
        trace(t.label);
        if (!t.prepared) {
            queued.commands.emplace_back(c, ex.add(t.sql));
            return;
        }
        const unsigned bit = 1u << static_cast<int>(c);
        if (!(state().guards_prepared & bit)) queued.prepares.emplace_back(bit, ex.prepare(t.label, t.sql, 0, nullptr));
        queued.commands.emplace_back(c, ex.add_prepared(t.label, 0, nullptr, nullptr, nullptr, false));
    }

    // How a command that completed moves the session.
    void moved(Command c, const PGresult* r) {
        SessionState& s = state();
        switch (c) {
        case Command::begin: s.txn = Txn::open; break;
        case Command::commit: s.txn = Txn::none; break;
        case Command::check: {
            const bool unchanged = PQntuples(r) == 1 && std::strcmp(PQgetvalue(r, 0, 0), "t") == 0;
            statement_.changed_last_run = !unchanged;
            if (!unchanged) s.txn = Txn::changed;
            break;
        }
        case Command::none:
        case Command::release:
        case Command::savepoint:
        case Command::guard:
        case Command::refuse: break;
        }
    }

    // A command after the query that did not complete: a guard's stop, or a
    // failure.
    Sqlca stopped(Command c, const Exchange& ex, int i) {
        const PGresult* r = ex.result(i);
        const char* sqlstate = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        const bool stop = sqlstate && std::strcmp(sqlstate, kStopState) == 0;
        if (stop && c == Command::refuse)
            return error(-600, "ORA-00600: a routine declared not to change the database changed it; "
                               "the change was undone (" + statement_.plan.steps[last_].sql + ")");
        if (!stop || c != Command::guard) return ex.failure(i);
        // Changed: back to the savepoint after the query, and the change
        // stays open.
        statement_.changed_last_run = true;
        state().txn = Txn::changed;
        return command("ROLLBACK TO SAVEPOINT varn_stmt");
    }

    // A failed statement undoes its part that reached the server; earlier
    // parts ended with their COMMIT or ROLLBACK.
    void undo() {
        if (!row_ || !opened_ || state().txn == Txn::none || !usable()) return;
        switch (row_->undo) {
        case Undo::nothing: break;
        case Undo::rollback: end_transaction("ROLLBACK"); break;
        case Undo::to_savepoint: command("ROLLBACK TO SAVEPOINT varn_stmt"); break;
        }
    }

    Sqlca end_transaction(const char* c) {
        row_ = nullptr;
        if (state().txn == Txn::none) return {};
        Sqlca r = command(c);
        state().txn = Txn::none;
        return r;
    }

    // A command in an exchange of its own.
    Sqlca command(const char* c) {
        trace_exchange();
        trace(c);
        return run_command(c);
    }

    static void trace_exchange() {
        if (!state().trace.empty()) state().trace += " | ";
    }
    static void trace(const char* label) {
        std::string& t = state().trace;
        if (!t.empty() && !t.ends_with(" | ")) t += ", ";
        t += label;
    }

    // The query's one row into the host variables' slots. It comes in
    // binary format, where a text and bytes are what they are.
    Sqlca take_row(const Step& st, const PGresult* r) {
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            return error(-6550, "ORA-06550: the statement returned no rows");
        if (PQntuples(r) == 0)
            return st.kind == Step::Kind::select_into ? error(1403, "ORA-01403: no data found")
                                                      : error(-6550, "ORA-06550: the routine returned no row");
        if (PQntuples(r) > 1)
            return error(-1422, "ORA-01422: exact fetch returns more than requested number of rows");
        for (const Output& o : st.outputs) {
            if (o.index >= PQnfields(r)) return error(-6550, "ORA-06550: the result has too few columns");
            Sqlca out = store(binds_[o.bind], slots_[o.bind], PQgetvalue(r, 0, o.index),
                              static_cast<std::size_t>(PQgetlength(r, 0, o.index)), PQgetisnull(r, 0, o.index));
            if (!out.ok()) return out;
        }
        return {};
    }

    Prepared& statement_;
    std::span<const Bind> binds_;
    std::vector<Slot> slots_;
    // The part of the statement being run: its wrapping, its first and last
    // query, and whether its first exchange has gone out.
    const WrappingRow* row_ = nullptr;
    std::size_t first_ = 0, last_ = 0;
    bool opened_ = false;
};

} // namespace
} // namespace detail

Sqlca execute(std::string_view statement, std::span<const Bind> binds) {
    using namespace detail;
    SessionState& s = state();
    ++s.stats.statements;
    s.trace.clear();
    // After the server ended the session (killed or lost), the statements
    // find no session, as on a session that was never opened: -1012 is a
    // code on which callers reconnect.
    if (!usable()) return error(-1012, "ORA-01012: not logged on");
    // A text is translated once per shape of its host variables (their
    // types, directions and indicators decide the translation).
    std::string key(statement);
    key += '\0';
    for (const Bind& b : binds) {
        key += static_cast<char>('0' + static_cast<int>(b.type));
        key += static_cast<char>('0' + static_cast<int>(b.dir));
        key += b.indicator ? 'i' : '-';
    }
    auto it = s.statements.find(key);
    if (it == s.statements.end()) {
        Plan plan = translate(statement, binds, s.catalog);
        if (!usable()) return error(-3113, "ORA-03113: end-of-file on communication channel");
        if (plan.error_code) return error(plan.error_code, plan.error);
        std::size_t steps = plan.steps.size();
        it = s.statements.emplace(std::move(key), Prepared{std::move(plan), std::vector<std::string>(steps)}).first;
    }
    return Run(it->second, binds).steps();
}

Sqlca execute(std::string_view statement, std::initializer_list<Bind> binds) {
    return execute(statement, std::span<const Bind>(binds.begin(), binds.size()));
}

} // namespace sql
