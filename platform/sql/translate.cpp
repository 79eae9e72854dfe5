// Parser and planner of the PL/SQL subset (the rules are in sql_translate.h).
#include "sql_translate.h"

#include "lexer.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace sql {
namespace {

using detail::Token;
using Kind = Token::Kind;

// Refusals of text outside the subset get this code and the prefix "ORA-00900: cannot translate
// statement: ". Compile errors get -6550 and "ORA-06550: ", with a PLS code at the start of their
// text.
constexpr int kInvalidStatement = -900;  // outside the subset
constexpr int kCompileError = -6550;     // unknown routine, wrong arguments
// Expressions nest (calls, NVL, TO_NUMBER, TO_DATE) and are parsed and
// translated recursively: deeper text is refused before it can exhaust the
// stack. No statement of the system comes near this.
constexpr int kMaxNesting = 64;

// The cast through unsigned char keeps tolower defined for bytes above 127.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Identifiers are folded to lower case before quoting, so MERO and mero name the same object:
// LOCALC_CONNECT becomes "localc_connect".
std::string quote_ident(const std::string& s) { return "\"" + lower(s) + "\""; }

// Every single quote inside is doubled, so it's becomes 'it''s'.
std::string quote_text(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c;
        if (c == '\'') q += '\'';
    }
    return q + "'";
}

// Thrown by fail and caught only in run, which turns it into the plan's error code and text.
struct Failure {
    int code;
    std::string text;
};

struct Expr;
struct Arg {
    // The parser stores named argument names lowercased.
    std::string name;  // empty: by position
    std::unique_ptr<Expr> value;
};

// A parsed expression tree. Each node owns its children, and only the fields noted for its kind
// are used. NULL and '' both parse as text with an empty value.
struct Expr {
    enum class K { number, text, host, call, nvl, to_number, to_date } k = K::number;
    std::string value;                // number, text, to_date's format
    int bind = -1;                    // host
    std::vector<std::string> name;    // call: the qualified name
    std::vector<Arg> args;            // call
    std::vector<std::unique_ptr<Expr>> sub;  // nvl, to_number, to_date
};

// Used for one translate call. It tokenizes the whole text, then walks the tokens with at_, hands
// out bind indices in order of each host variable's first appearance, and appends steps to the
// plan as the inner statements are parsed.
class Translator {
public:
    Translator(std::span<const Bind> binds, Catalog& catalog) : binds_(binds), catalog_(catalog) {}

    // Every failure after tokenizing is thrown and caught here, and the steps gathered so far are
    // then cleared, so a plan carries either steps or an error.
    Plan run(std::string_view text) {
        Plan plan;
        std::string lex_error;
        if (!detail::tokenize(text, toks_, lex_error)) {
            plan.error_code = kInvalidStatement;
            plan.error = "ORA-00900: cannot translate statement: " + lex_error;
            return plan;
        }
        try {
            statement(plan);
            // Every bind must be used: "begin :a := 0 ; END ;" with shape "oo" uses one of two
            // binds and is refused.
            if (next_bind_ != static_cast<int>(binds_.size()))
                fail(kInvalidStatement, "the statement has " + std::to_string(next_bind_) +
                                            " host variables but " + std::to_string(binds_.size()) +
                                            " are bound");
        } catch (const Failure& f) {
            plan.steps.clear();
            plan.error_code = f.code;
            plan.error = (f.code == kInvalidStatement ? "ORA-00900: cannot translate statement: "
                                                      : "ORA-06550: ") + f.text;
        }
        return plan;
    }

private:
    [[noreturn]] void fail(int code, std::string text) { throw Failure{code, std::move(text)}; }
    // Describes the current token by kind, giving for example "expected '(' but found 'null' at
    // offset <pos>". The end token reads "end of text" and a host variable gets its colon back.
    [[noreturn]] void unexpected(const char* wanted) {
        const Token& t = toks_[at_];
        std::string got = t.kind == Kind::end ? "end of text"
                          : t.kind == Kind::host ? "':" + t.value + "'"
                          : t.kind == Kind::text ? "text '" + t.value + "'"
                                                 : "'" + t.value + "'";
        fail(kInvalidStatement, std::string("expected ") + wanted + " but found " + got +
                                    " at offset " + std::to_string(t.pos));
    }

    // The index is clamped to the last token, so looking ahead past the end returns that token
    // instead of reading out of range.
    const Token& peek(int ahead = 0) const {
        std::size_t i = std::min(at_ + ahead, toks_.size() - 1);
        return toks_[i];
    }
    // Keywords are ordinary identifier tokens compared without case, so BEGIN, begin and Begin all
    // match, and none are reserved.
    bool is_kw(const char* kw, int ahead = 0) const {
        const Token& t = peek(ahead);
        return t.kind == Kind::ident && lower(t.value) == kw;
    }
    bool is_sym(const char* s, int ahead = 0) const {
        const Token& t = peek(ahead);
        return t.kind == Kind::symbol && t.value == s;
    }
    void expect_kw(const char* kw) {
        if (!is_kw(kw)) unexpected(kw);
        ++at_;
    }
    void expect_sym(const char* s) {
        if (!is_sym(s)) unexpected((std::string("'") + s + "'").c_str());
        ++at_;
    }
    // Returns the name as written; callers lowercase or quote it as needed.
    std::string expect_ident() {
        if (peek().kind != Kind::ident) unexpected("a name");
        return toks_[at_++].value;
    }

    // A host variable token: the next bind, checked against the text.
    int take_host() {
        const Token& t = peek();
        if (t.kind != Kind::host) unexpected("a host variable");
        ++at_;
        // A name written twice is the same host variable, bound once.
        std::string key = lower(t.value);
        auto seen = std::find(names_.begin(), names_.end(), key);
        // Bind indices and positions in names_ grow together, so a name's position is its bind
        // index. In ":A := 0 ; :a := ..." both resolve to bind 0 and use up no second bind.
        if (seen != names_.end()) return static_cast<int>(seen - names_.begin());
        int b = next_bind_++;
        // Using more distinct host variables than there are binds fails here (TooFewBinds).
        if (b >= static_cast<int>(binds_.size()))
            fail(kInvalidStatement, "host variable :" + t.value + " has no bind (only " +
                                        std::to_string(binds_.size()) + " bound)");
        // The indicator is checked only where a name first appears; a later repeat returns early
        // above.
        if (!t.indicator.empty() && binds_[b].indicator == nullptr)
            fail(kInvalidStatement, "host variable :" + t.value + " has indicator :" +
                                        t.indicator + " but no indicator is bound");
        // Pushed only after both checks pass, so names_ never holds a name without a bind.
        names_.push_back(key);
        return b;
    }
    // Refuses an IN bind as a destination. The message uses the lowercased name from names_, which
    // is indexed by bind.
    void writable(int b, const std::string& what) {
        if (binds_[b].dir == Dir::in)
            fail(kInvalidStatement, "host variable :" + names_[b] + " is bound IN but receives " + what);
    }

    // ---- statements ----
    void statement(Plan& plan) {
        if (is_kw("commit") || is_kw("rollback")) {
            transaction(plan);
            if (is_sym(";")) ++at_;
            if (peek().kind != Kind::end) unexpected("end of text");
            return;
        }
        expect_kw("begin");
        while (!is_kw("end")) {
            // peek keeps returning the last token, so without this check a missing END would make
            // the loop spin on it.
            if (peek().kind == Kind::end) unexpected("END");
            inner(plan);
        }
        ++at_;
        if (is_sym(";")) ++at_;
        if (peek().kind != Kind::end) unexpected("end of text");
    }

    // Usable both as a whole statement and inside BEGIN ... END. A following WORK is skipped, as
    // in "rollback work".
    void transaction(Plan& plan) {
        Step s;
        s.kind = is_kw("commit") ? Step::Kind::commit : Step::Kind::rollback;
        ++at_;
        if (is_kw("work")) ++at_;
        plan.steps.push_back(std::move(s));
    }

    // Dispatches on the first token. Any other identifier starts a call statement, so "loop null
    // ;" takes that path and fails on wanting '(' after loop.
    void inner(Plan& plan) {
        if (is_kw("commit") || is_kw("rollback")) {
            transaction(plan);
        } else if (is_kw("select")) {
            select_into(plan);
        } else if (peek().kind == Kind::host) {
            assignment(plan);
        } else if (peek().kind == Kind::ident) {
            // Resetting the flag makes the reads-only mark reflect only the routines this
            // statement calls. Target -1 discards the routine's own value.
            volatile_call_ = false;
            auto e = expression();
            // An identifier can also start NVL or TO_NUMBER, which are valid expressions but not
            // statements.
            if (e->k != Expr::K::call) unexpected("a call");
            Step s;
            s.sql = call_query(*e, s, -1);
            s.stable = !volatile_call_;
            plan.steps.push_back(std::move(s));
        } else {
            unexpected("a statement");
        }
        expect_sym(";");
    }

    // Number and text literals become literal steps with no SQL, and an empty text (from '' or
    // NULL) leaves the literal unset. A top-level call gets the target, so its value or result
    // column lands there. Any other expression (host variable, NVL, TO_NUMBER, TO_DATE) is wrapped
    // as one SELECT with a single unnamed output.
    void assignment(Plan& plan) {
        int target = take_host();
        writable(target, "an assignment");
        expect_sym(":=");
        volatile_call_ = false;
        auto e = expression();
        Step s;
        s.target = target;
        if (e->k == Expr::K::number) {
            s.kind = Step::Kind::literal;
            s.literal = e->value;
        } else if (e->k == Expr::K::text) {
            s.kind = Step::Kind::literal;
            if (!e->value.empty()) s.literal = e->value;
        } else if (e->k == Expr::K::call) {
            s.sql = call_query(*e, s, target);
        } else {
            s.sql = "SELECT " + as_host(scalar_sql(*e, s), target);
            s.outputs.push_back({"", 0, target});
        }
        // Literal steps are never marked. A query is marked only if no routine called anywhere in
        // it is volatile, so ":x := TO_NUMBER ( :v )" is reads-only.
        s.stable = s.kind == Step::Kind::query && !volatile_call_;
        plan.steps.push_back(std::move(s));
    }

    // Columns and INTO targets pair by position and must match in count. Each WHERE term is column
    // = expression, joined by AND, and its host variables become $n parameters. No reads-only mark
    // is set for SELECT INTO.
    void select_into(Plan& plan) {
        expect_kw("select");
        std::vector<std::string> cols;
        do {
            // Skips the comma that ended the previous pass.
            if (!cols.empty()) ++at_;
            cols.push_back(quote_ident(expect_ident()));
        } while (is_sym(","));
        expect_kw("into");
        Step s;
        s.kind = Step::Kind::select_into;
        std::vector<int> into;
        do {
            if (!into.empty()) ++at_;
            int b = take_host();
            writable(b, "a selected column");
            into.push_back(b);
        } while (is_sym(","));
        if (into.size() != cols.size())
            fail(kInvalidStatement, "SELECT has " + std::to_string(cols.size()) + " columns but INTO " +
                                        std::to_string(into.size()) + " host variables");
        expect_kw("from");
        auto table = qualified_name();
        // Unlike routine names, where three parts are joined into a schema, "a . b . c" is refused
        // for a table.
        if (table.size() > 2) fail(kInvalidStatement, "a table name has at most two parts");
        std::string sql = "SELECT ";
        for (std::size_t i = 0; i < cols.size(); ++i) sql += (i ? ", " : "") + as_host(cols[i], into[i]);
        sql += " FROM ";
        for (std::size_t i = 0; i < table.size(); ++i) sql += (i ? "." : "") + quote_ident(table[i]);
        if (is_kw("where")) {
            ++at_;
            sql += " WHERE ";
            for (bool first = true;; first = false) {
                if (!first) sql += " AND ";
                sql += quote_ident(expect_ident());
                expect_sym("=");
                auto e = expression();
                sql += " = " + scalar_sql(*e, s);
                if (!is_kw("and")) break;
                ++at_;
            }
        }
        // LIMIT 2 caps the result at two rows.
        s.sql = sql + " LIMIT 2";
        // Output i carries column i of the row into the i-th INTO bind.
        for (std::size_t i = 0; i < into.size(); ++i)
            s.outputs.push_back({"", static_cast<int>(i), into[i]});
        plan.steps.push_back(std::move(s));
    }

    // ---- expressions ----
    std::vector<std::string> qualified_name() {
        std::vector<std::string> parts{expect_ident()};
        while (is_sym(".")) {
            ++at_;
            parts.push_back(expect_ident());
        }
        return parts;
    }

    // The Nesting guard counts this call in depth_ and undoes the count when it returns or when a
    // Failure unwinds through it. The limit is checked before anything is parsed, so recursion
    // stops at 65 frames whatever the input.
    std::unique_ptr<Expr> expression() {
        struct Nesting {
            int& depth;
            explicit Nesting(int& d) : depth(d) { ++depth; }
            ~Nesting() { --depth; }
        } nesting(depth_);
        if (depth_ > kMaxNesting)
            fail(kInvalidStatement, "expressions nested deeper than " + std::to_string(kMaxNesting) +
                                        " levels at offset " + std::to_string(peek().pos));
        auto e = std::make_unique<Expr>();
        const Token& t = peek();
        // A '-' is taken only directly before a number, so "-2" becomes one number token pair with
        // value "-2".
        if (t.kind == Kind::number || (is_sym("-") && peek(1).kind == Kind::number)) {
            e->k = Expr::K::number;
            if (is_sym("-")) { e->value = "-"; ++at_; }
            e->value += toks_[at_++].value;
        } else if (t.kind == Kind::text) {
            e->k = Expr::K::text;
            e->value = toks_[at_++].value;
        } else if (t.kind == Kind::host) {
            e->k = Expr::K::host;
            e->bind = take_host();
        } else if (t.kind == Kind::ident && lower(t.value) == "null") {
            e->k = Expr::K::text;  // '' and NULL are the same
            ++at_;
        } else if (t.kind == Kind::ident) {
            std::string fn = lower(t.value);
            // Without a '(' after them, these names fall through to the call path, like routine
            // names.
            if ((fn == "nvl" || fn == "to_number" || fn == "to_date") && is_sym("(", 1)) {
                at_ += 2;
                e->sub.push_back(expression());
                if (fn == "nvl") {
                    e->k = Expr::K::nvl;
                    expect_sym(",");
                    e->sub.push_back(expression());
                } else if (fn == "to_number") {
                    e->k = Expr::K::to_number;
                } else {
                    e->k = Expr::K::to_date;
                    expect_sym(",");
                    if (peek().kind != Kind::text) unexpected("a date format text");
                    e->value = toks_[at_++].value;
                    check_date_format(e->value);
                }
                expect_sym(")");
            } else {
                e->k = Expr::K::call;
                e->name = qualified_name();
                expect_sym("(");
                while (!is_sym(")")) {
                    if (!e->args.empty()) expect_sym(",");
                    Arg a;
                    // "name =>" marks a named argument; its name is lowercased for matching
                    // against the catalogue.
                    if (peek().kind == Kind::ident && is_sym("=>", 1)) {
                        a.name = lower(toks_[at_].value);
                        at_ += 2;
                    } else if (!e->args.empty() && !e->args.back().name.empty()) {
                        fail(kInvalidStatement, "a positional argument follows a named one");
                    }
                    a.value = expression();
                    e->args.push_back(std::move(a));
                }
                // Consumes the closing ')' that ended the loop.
                ++at_;
            }
        } else {
            unexpected("an expression");
        }
        return e;
    }

    // Scans the upper-cased format, consuming a known field where one starts and otherwise one
    // separator from "-:/. ". Anything else refuses the whole format: 'YYYY-MM-DD HH24:MI:SS'
    // passes, while 'DD-MON-RR' stops at the M of MON, which starts no field and is no separator.
    void check_date_format(const std::string& f) {
        static const char* fields[] = {"YYYY", "HH24", "MM", "DD", "MI", "SS"};
        std::string u;
        for (char c : f) u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (std::size_t i = 0; i < u.size();) {
            bool hit = false;
            for (const char* fld : fields) {
                std::string_view v(fld);
                if (u.compare(i, v.size(), v) == 0) { i += v.size(); hit = true; break; }
            }
            if (hit) continue;
            if (std::string_view("-:/. ").find(u[i]) == std::string_view::npos)
                fail(kInvalidStatement, "unsupported date format '" + f + "'");
            ++i;
        }
    }

    // Placeholders number from 1 within one step in order of use, and params[n-1] is the bind
    // index. A repeated host variable therefore gets a new $n each time, with the same bind.
    std::string param(int bind, Step& s) {
        s.params.push_back(bind);
        return "$" + std::to_string(s.params.size());
    }

    // An expression that yields one value inside a query.
    std::string scalar_sql(const Expr& e, Step& s) {
        switch (e.k) {
        case Expr::K::number: return "(" + e.value + ")";
        case Expr::K::text: return e.value.empty() ? "NULL" : quote_text(e.value);
        case Expr::K::host: return param(e.bind, s);
        case Expr::K::nvl:
            return "coalesce(nullif((" + scalar_sql(*e.sub[0], s) + ")::text, ''), (" +
                   scalar_sql(*e.sub[1], s) + ")::text)";
        case Expr::K::to_number:
            return "(nullif((" + scalar_sql(*e.sub[0], s) + ")::text, ''))::numeric";
        case Expr::K::to_date:
            return "to_timestamp(nullif((" + scalar_sql(*e.sub[0], s) + ")::text, ''), " +
                   quote_text(e.value) + ")::timestamp(0)";
        case Expr::K::call: return call_sql(e, s, -2);
        }
        return {};
    }

    // A value as the host variable `bind` receives it: bytes for a RAW, else
    // text, so that a result holds only texts and bytes whatever the types
    // of the routines and columns it comes from.
    std::string as_host(const std::string& value, int bind) const {
        return value + (binds_[bind].type == Type::raw ? "::bytea" : "::text");
    }

    // A call at the top of a step, as a query whose columns are the step's
    // outputs in order: each OUT parameter by its name, the value of a
    // routine without OUT parameters as r, the call's own alias.
    std::string call_query(const Expr& e, Step& s, int target) {
        // call_sql must run first, because it fills s.outputs. Indices are then set from 0 in the
        // order outputs were added: OUT parameters in declaration order, then the value. A call
        // statement with no OUT parameters has no outputs and gives "SELECT FROM ...".
        const std::string call = call_sql(e, s, target);
        std::string columns;
        for (std::size_t i = 0; i < s.outputs.size(); ++i) {
            Output& o = s.outputs[i];
            o.index = static_cast<int>(i);
            columns += (i ? ", " : " ") + as_host(o.column.empty() ? "r" : "r." + quote_ident(o.column), o.bind);
        }
        return "SELECT" + columns + " FROM " + call + " AS r";
    }

    // A routine call. target >= 0: an assignment's top-level call whose value
    // goes to that host variable; -1: a call statement; -2: nested in an
    // expression (no OUT parameters allowed).
    std::string call_sql(const Expr& e, Step& s, int target) {
        std::string schema, name, shown;
        for (std::size_t i = 0; i < e.name.size(); ++i) shown += (i ? "." : "") + e.name[i];
        // Three parts join the first two with '_', so mero . bootPin . getBootPin looks up schema
        // mero_bootpin, routine getbootpin.
        if (e.name.size() == 3) {
            schema = lower(e.name[0]) + "_" + lower(e.name[1]);
            name = lower(e.name[2]);
        } else if (e.name.size() == 2) {
            schema = lower(e.name[0]);
            name = lower(e.name[1]);
        } else {
            // One part, or more than three, is refused before the catalogue is asked.
            fail(kInvalidStatement, "routine " + shown + " is not qualified by its owner");
        }
        std::string why;
        auto r = catalog_.find(schema, name, why);
        if (!r) fail(kCompileError, "PLS-00201: " + shown + ": " + why);
        // A single volatile routine anywhere in the step removes the mark for the whole step
        // (StableBesideAChangingCall).
        if (!r->stable) volatile_call_ = true;

        std::vector<const RoutineParam*> plparams;
        bool has_out = false, has_result = false;
        // The OUT parameter named result is the routine's value and is kept out of the argument
        // list; every other parameter, including OUT and IN OUT ones, needs an argument. has_out
        // also counts result, so a routine with only a result column counts as having OUT
        // parameters.
        for (const auto& p : r->params) {
            if (p.mode != 'i') has_out = true;
            if (p.mode == 'o' && p.name == "result") has_result = true;
            else plparams.push_back(&p);
        }
        if (target == -2 && has_out)
            fail(kCompileError, "PLS-00306: " + shown + " has OUT parameters and cannot be used in an expression");
        // A call statement (target -1) skips this check, since its value is not kept.
        if (target >= 0 && has_out && !has_result)
            fail(kCompileError, "PLS-00222: " + shown + " has OUT parameters but no result column");

        // Pair each parameter with its argument.
        std::vector<const Arg*> given(plparams.size(), nullptr);
        // The last argument decides. A positional argument may not follow a named one, so a named
        // last argument means the call uses names, and every argument is then written with its
        // parameter's name, including any given by position before it.
        bool named = !e.args.empty() && !e.args.back().name.empty();
        // By position the count must match exactly. With names, a missing parameter is reported
        // further down instead.
        if (!named && e.args.size() != plparams.size())
            fail(kCompileError, "PLS-00306: wrong number of arguments in call to " + shown + " (" +
                                    std::to_string(e.args.size()) + " given, " +
                                    std::to_string(plparams.size()) + " expected)");
        std::size_t positional = 0;
        for (const auto& a : e.args) {
            if (a.name.empty()) {
                if (positional >= plparams.size())
                    fail(kCompileError, "PLS-00306: too many arguments in call to " + shown);
                given[positional++] = &a;
                continue;
            }
            // Matching is exact against the already lowercased argument name, so a catalogue
            // parameter spelt with capitals is never found by name.
            auto it = std::find_if(plparams.begin(), plparams.end(),
                                   [&](const RoutineParam* p) { return p->name == a.name; });
            if (it == plparams.end())
                fail(kCompileError, "PLS-00306: " + shown + " has no parameter " + a.name);
            std::size_t i = static_cast<std::size_t>(it - plparams.begin());
            if (given[i]) fail(kCompileError, "PLS-00306: parameter " + a.name + " given twice");
            given[i] = &a;
        }

        std::string args;
        // Parameters are walked in declaration order, not argument order. NamedArguments passes
        // i_var1 first, but the SQL lists "i_imei" => $1 (bind 2) then "i_var1" => $2 (bind 1), so
        // params read [2,1].
        for (std::size_t i = 0; i < plparams.size(); ++i) {
            const RoutineParam& p = *plparams[i];
            if (!given[i]) fail(kCompileError, "PLS-00306: no argument for parameter " + p.name + " of " + shown);
            const Expr& v = *given[i]->value;
            // An OUT or IN OUT argument must be a writable host variable and becomes an output
            // read from r.<name>. A pure OUT stops here because the query passes no argument for
            // it, while IN OUT is also passed in, so getBootPin ( :v_imei , :r_bootPin , :n_len )
            // passes only $1.
            if (p.mode != 'i') {
                if (v.k != Expr::K::host)
                    fail(kCompileError, "PLS-00363: the OUT argument " + p.name + " of " + shown +
                                            " must be a host variable");
                if (p.name.empty())
                    fail(kCompileError, "PLS-00306: an OUT parameter of " + shown + " has no name");
                writable(v.bind, "the OUT parameter " + p.name);
                s.outputs.push_back({p.name, 0, v.bind});
                if (p.mode == 'o') continue;
            }
            if (!args.empty()) args += ", ";
            if (named) args += quote_ident(p.name) + " => ";
            args += scalar_sql(v, s);
        }
        // Added after the OUT outputs. For an assignment, the value goes to the target: from
        // column result when the routine has OUT parameters, or else from the alias r itself.
        if (target >= 0) s.outputs.push_back({has_out ? "result" : "", 0, target});
        return quote_ident(schema) + "." + quote_ident(name) + "(" + args + ")";
    }

    // A view of the caller's binds; they must stay alive while translate runs.
    std::span<const Bind> binds_;
    Catalog& catalog_;
    std::vector<Token> toks_;
    // Index of the next unread token in toks_.
    std::size_t at_ = 0;
    // Number of distinct host variables seen; run compares it with the bind count at the end.
    int next_bind_ = 0;
    int depth_ = 0;  // expressions being parsed, one inside the other
    bool volatile_call_ = false;  // the step being parsed calls a routine not declared STABLE
    std::vector<std::string> names_;  // host variable names in bind order
};

} // namespace

// A fresh Translator per call, so no tokens, bind names, nesting depth or flags carry over from
// one translation to the next.
Plan translate(std::string_view text, std::span<const Bind> binds, Catalog& catalog) {
    return Translator(binds, catalog).run(text);
}

} // namespace sql
