// Connecting: the connect texts, the station's registration and its
// refusals, the tracing switch, the sibling module and disconnecting.
#include "dalmire_fixture.h"
#include "scratch_dir.h"
#include "tests/trace_capture.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <regex>

namespace {

// One case per row: the lengths of the three connect texts and the expected result.
struct TextRow {
    const char* name;
    std::size_t user, password, database;  // lengths
    int result;
};

void PrintTo(const TextRow& r, std::ostream* os) { *os << r.name; }

class DalmireConnectTexts : public DalmireDb, public ::testing::WithParamInterface<TextRow> {};

// A user of the given length that exists on the server, a password of the
// given length (the test server trusts its socket) and a connection string
// of the given length naming the test database.
TEST_P(DalmireConnectTexts, LimitsOfTheThreeTexts) {
    const TextRow& row = GetParam();
    // "u" plus row.user - 1 letters makes the user exactly row.user characters long; the role is
    // created as a superuser login when missing.
    std::string user = "u" + std::string(row.user - 1, 'x');
    admin.exec("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = " + admin.literal(user) +
               ") THEN CREATE ROLE " + user + " LOGIN SUPERUSER; END IF; END $$");
    std::string password(row.password, 'p');
    std::string database = "dbname=" + pgtest::database();
    // Padded with spaces to exactly row.database characters; the trailing spaces leave the
    // connection string naming the same database.
    database.resize(row.database, ' ');
    ASSERT_EQ(database.size(), row.database);

    auto before = sql::stats();
    char err[256] = "junk";
    EXPECT_EQ(varndb_Connect(user.c_str(), password.c_str(), database.c_str(), err), row.result) << err;
    if (row.result == VARNDB_E_PARAM_LONG) {
        EXPECT_STREQ(err, "VaRndb.dll: varndb_Connect() - parameter to long!");
        // A too-long text is refused before any connect attempt: neither the successful nor the
        // failed connect counter moves, and no session is open.
        EXPECT_EQ(sql::stats().connects + sql::stats().connect_failures, before.connects + before.connect_failures);
        EXPECT_FALSE(sql::session_open());
    } else {
        // An accepted connect registers the station with the given user and password.
        EXPECT_EQ(admin.value("SELECT username || ' ' || password FROM mero.station_login"), user + " " + password);
    }
}

// The limits are 30, 50 and 50 characters: one more in any single text is refused.
INSTANTIATE_TEST_SUITE_P(Texts, DalmireConnectTexts,
                         ::testing::Values(TextRow{"AllAtTheirLimits", 30, 50, 50, 0},
                                           TextRow{"UserTooLong", 31, 50, 50, VARNDB_E_PARAM_LONG},
                                           TextRow{"PasswordTooLong", 30, 51, 50, VARNDB_E_PARAM_LONG},
                                           TextRow{"DatabaseTooLong", 30, 50, 51, VARNDB_E_PARAM_LONG}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DalmireDb, RegistrationAccepted) {
    char err[256] = "junk";
    ASSERT_EQ(connect(err), 0) << err;
    EXPECT_TRUE(dalmire::state().connected);
    EXPECT_TRUE(sql::session_open());
    char host[HALDEN_NAME_SIZE] = {};
    char ip2[HALDEN_IP_SIZE] = {};
    getHostData(host, ip2);
    // The registered host name is cut to 50 characters, as keepIdentity does.
    std::string cut(host, std::min<std::size_t>(std::strlen(host), 50));
    EXPECT_EQ(admin.value("SELECT concat_ws('|', pid, username, password, pcname, macadr, ipadr) FROM mero.station_login"),
              std::to_string(getpid()) + "|" + user() + "|secret|" + cut + "|" + mac + "|" + ip);
}

// Null user, password and errText must not stop the connect.
TEST_F(DalmireDb, NullTextsAreEmpty) {
    // No user and no password: the server's default role and trust.
    EXPECT_EQ(varndb_Connect(nullptr, nullptr, pgtest::database().c_str(), nullptr), 0);
    // The user is stored as SQL NULL, made visible here through coalesce.
    EXPECT_EQ(admin.value("SELECT coalesce(username, 'NULL') FROM mero.station_login"), "NULL");
}

TEST_F(DalmireDb, RegistrationFailsWithSqlError) {
    // The fault injected into localc_connect fails the registration with -1400; the result is
    // VARNDB_E_REGISTER_SQL and its text names that code.
    admin.exec("SELECT mero_test.inject('localc_connect', -1400, -1)");
    char err[256] = "junk";
    EXPECT_EQ(connect(err), VARNDB_E_REGISTER_SQL);
    EXPECT_STREQ(err, "LOCALC_CONNECT returns sqlerror (-1400) (ORA-01400: injected fault in localc_connect)!");
    EXPECT_FALSE(dalmire::state().connected);
    EXPECT_FALSE(sql::session_open());  // the session is closed again
}

TEST_F(DalmireDb, RegistrationRefusedWithACode) {
    // A station registered with -5 is refused with VARNDB_E_REGISTER and a text carrying -5, and
    // the session is closed again.
    addStation(-5);
    char err[256] = "junk";
    EXPECT_EQ(connect(err), VARNDB_E_REGISTER);
    EXPECT_STREQ(err, "Station not released for this line (-5)");
    EXPECT_FALSE(dalmire::state().connected);
    EXPECT_FALSE(sql::session_open());
}

TEST_F(DalmireDb, RegistrationRefusedForAnUnknownMac) {
    // With no stations, the MAC address is unknown and the refusal text carries it and the code
    // -2.
    admin.exec("DELETE FROM mero.station");
    char err[256] = "junk";
    EXPECT_EQ(connect(err), VARNDB_E_REGISTER);
    EXPECT_EQ(std::string(err),
              "Station unknown (MAC address " + std::string(mac) + " unknown)[Consult your MERO administrator](-2)");
    EXPECT_FALSE(sql::session_open());
}

TEST_F(DalmireDb, RefusalWithoutErrTextStillFails) {
    // Without errText the refusal still returns the code and leaves the state unconnected.
    addStation(-3);
    EXPECT_EQ(connect(nullptr), VARNDB_E_REGISTER);
    EXPECT_FALSE(dalmire::state().connected);
}

TEST_F(DalmireDb, LongMessageStaysInsideErrText) {
    // The station-unknown text is made 255 characters long, so the full message with the MAC part
    // appended is longer than errText may hold.
    admin.exec("UPDATE mero.bas_meltex_row SET text = repeat('m', 255) WHERE nr = 200002");
    admin.exec("DELETE FROM mero.station");
    char err[300];
    std::memset(err, '#', sizeof err);
    EXPECT_EQ(connect(err), VARNDB_E_REGISTER);
    // Restored before the checks so the changed text cannot leak into later tests.
    admin.exec("UPDATE mero.bas_meltex_row SET text = 'Station unknown' WHERE nr = 200002");
    // errText holds 255 characters plus its terminator, and err[256] is untouched.
    EXPECT_EQ(std::strlen(err), 255u);
    EXPECT_EQ(err[256], '#');
}

// A session the server refuses, or no server: the bare code in the text,
// and the server's reason in the library's trace, on lines of their own.
struct Login {
    std::string user, password, database;
};
struct RefusalRow {
    const char* name;
    // The login to try; `noServer` is a folder where no server listens,
    // `limited` a login of the test's own at its connection limit.
    std::function<Login(const std::string& noServer, const std::string& limited)> login;
    // The negative code expected both in the returned text and in the trace for this login.
    int code;
    const char* reason;  // part of the server's reason; "{user}" stands for the user
};
void PrintTo(const RefusalRow& r, std::ostream* os) { *os << r.name; }

class DalmireSessionRefused : public DalmireDb, public ::testing::WithParamInterface<RefusalRow> {
protected:
    void TearDown() override {
        // client_min_messages = warning hides the notice when the role is already gone.
        admin.exec("SET client_min_messages = warning; DROP ROLE IF EXISTS " + limited);
        DalmireDb::TearDown();
    }
    // The process id in the name keeps concurrent test runs from sharing the role.
    const std::string limited = "st_full_" + std::to_string(getpid());
};

TEST_P(DalmireSessionRefused, BareCodeAndTheServersReasonTraced) {
    const RefusalRow& row = GetParam();
    testsupport::ScratchDir noServer("dalmire-no-server");
    ASSERT_TRUE(noServer.ok());
    // CONNECTION LIMIT 0 makes every login with this role fail with too many connections, though
    // it is a member of mero_station.
    ASSERT_TRUE(admin.exec("SET client_min_messages = warning; DROP ROLE IF EXISTS " + limited + "; CREATE ROLE " +
                           limited + " LOGIN CONNECTION LIMIT 0 IN ROLE mero_station"));
    const Login login = row.login(noServer.path(), limited);

    // Collects the lines the library traces while the connect runs.
    varndb_test::TraceCapture trace;
    char err[256] = "junk";
    EXPECT_EQ(varndb_Connect(login.user.c_str(), login.password.c_str(), login.database.c_str(), err),
              VARNDB_E_SESSION);
    // The returned text holds only the bare code; the server's reason goes to the trace.
    EXPECT_EQ(std::string(err), "VaRndb.dll: db_connect returns " + std::to_string(row.code) + "!");
    EXPECT_FALSE(dalmire::state().connected);
    EXPECT_FALSE(sql::session_open());

    ASSERT_FALSE(trace.lines().empty());
    const std::string head = "VaRndb.dll: db_connect refused (" + std::to_string(row.code) + "): ";
    // Each traced line starts with the refusal head and code, has a reason after it and contains
    // no line break.
    for (const auto& line : trace.lines()) {
        EXPECT_EQ(line.rfind(head, 0), 0u) << line;
        EXPECT_GT(line.size(), head.size()) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    // Puts the tried user into the expected reason, e.g. role "no_such_login" does not exist.
    const std::string reason = std::regex_replace(row.reason, std::regex("\\{user\\}"), login.user);
    EXPECT_NE(trace.text().find(reason), std::string::npos) << trace.text();
    // A given password must never show up in the trace.
    if (!login.password.empty()) {
        EXPECT_EQ(trace.text().find(login.password), std::string::npos) << trace.text();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DalmireSessionRefused,
    ::testing::Values(
        // The test server asks only the schema's owner for a password.
        RefusalRow{"WrongPassword",
                   [](const std::string&, const std::string&) {
                       // The schema owner's login is the one the server checks a password for, so
                       // a wrong one is expected to give -1017.
                       return Login{"mero_owner", "not-the-owners-password", pgtest::database()};
                   },
                   -1017, "password authentication failed for user \"{user}\""},
        RefusalRow{"UnknownLogin",
                   [](const std::string&, const std::string&) {
                       return Login{"no_such_login", "secret", pgtest::database()};
                   },
                   -1017, "role \"{user}\" does not exist"},
        RefusalRow{"UnknownDatabase",
                   [](const std::string&, const std::string&) {
                       // An unknown database name is expected to give -12154.
                       return Login{pgtest::station_login(), "secret", "no_such_database"};
                   },
                   -12154, "database \"no_such_database\" does not exist"},
        RefusalRow{"NoServer",
                   [](const std::string& noServer, const std::string&) {
                       // A folder with no server socket in it as host makes the connect fail
                       // without any server answer, expected as -12541.
                       return Login{pgtest::station_login(), "secret", "host=" + noServer + " dbname=mero"};
                   },
                   -12541, "No such file or directory"},
        RefusalRow{"ConnectionLimit",
                   [](const std::string&, const std::string& limited) {
                       // The role with connection limit 0 is expected to give -12500.
                       return Login{limited, "secret", pgtest::database()};
                   },
                   -12500, "too many connections for role \"{user}\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DalmireDb, AcceptedSessionTracesNothing) {
    varndb_test::TraceCapture trace;
    char err[256] = "junk";
    ASSERT_EQ(connect(err), 0) << err;
    // An accepted connect writes no trace line.
    EXPECT_TRUE(trace.lines().empty()) << trace.text();
}

// A reconnect inside an operation goes the same way: its refusal is traced
// too, though the operation's text says only that there is no connection.
TEST_F(DalmireDb, RefusedAutoConnectTracesTheReason) {
    ASSERT_EQ(connect(nullptr), 0);
    varndb_Disconnect();
    varndb_AutoDisconnect(1);
    // CONNECTION LIMIT 0 on the database makes the check's own reconnect fail with -12500.
    ASSERT_TRUE(admin.exec("ALTER DATABASE " + pgtest::database() + " CONNECTION LIMIT 0"));
    varndb_test::TraceCapture trace;
    char err[256] = "junk";
    const int r = dalmire::connectionCheck(err, VARNDB_E_NOT_CONNECTED);
    // -1 removes the limit again right after the call, before the checks.
    admin.exec("ALTER DATABASE " + pgtest::database() + " CONNECTION LIMIT -1");
    // The result is the failed connect's VARNDB_E_SESSION, not the not-connected code passed in.
    EXPECT_EQ(r, VARNDB_E_SESSION);
    EXPECT_STREQ(err, "VaRndb.dll: db_connect returns -12500!");
    EXPECT_NE(trace.text().find("VaRndb.dll: db_connect refused (-12500): "), std::string::npos) << trace.text();
    EXPECT_NE(trace.text().find("too many connections for database \"" + pgtest::database() + "\""),
              std::string::npos)
        << trace.text();
}

TEST_F(DalmireDb, DisconnectClosesTheSession) {
    ASSERT_EQ(connect(nullptr), 0);
    EXPECT_EQ(varndb_Disconnect(), 0);
    EXPECT_FALSE(dalmire::state().connected);
    EXPECT_FALSE(sql::session_open());
    EXPECT_EQ(varndb_Disconnect(), 0);  // again, without a session
}

struct TraceRow {
    const char* name;
    const char* value;  // nullptr: not set
    int sent;
};

void PrintTo(const TraceRow& r, std::ostream* os) { *os << r.name; }

class DalmireTracing : public DalmireDb, public ::testing::WithParamInterface<TraceRow> {};

TEST_P(DalmireTracing, OnOnlyForUpperCaseOn) {
    // VARNDB_TRACE is set only for rows with a value; only "ON" in upper case turns tracing on.
    if (GetParam().value) setenv("VARNDB_TRACE", GetParam().value, 1);
    ASSERT_EQ(connect(nullptr), 0);
    // The switch is state of the session: the session holds it, and no
    // transaction stays open for it.
    std::int32_t sent = -1;
    // Asks the session what the library sent: 1 for on, 0 otherwise.
    sql::Sqlca ca = sql::execute("begin :n := mero_test . tracing ( ) ; END ;", {sql::bind_int(sql::Dir::out, sent)});
    ASSERT_EQ(ca.sqlcode, 0) << ca.sqlerrm;
    EXPECT_EQ(sent, GetParam().sent);
    // The session's backend must be idle, not idle in a transaction, after the switch was sent.
    EXPECT_EQ(admin.value("SELECT state FROM pg_stat_activity WHERE pid = $1", sql::session_backend_pid()), "idle");
}

INSTANTIATE_TEST_SUITE_P(Values, DalmireTracing,
                         ::testing::Values(TraceRow{"Unset", nullptr, 0}, TraceRow{"UpperCaseOn", "ON", 1},
                                           TraceRow{"LowerCaseOn", "on", 0}, TraceRow{"MixedCase", "On", 0},
                                           TraceRow{"Off", "OFF", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DalmireDb, TracingFailureDoesNotFailTheConnect) {
    // A fault injected into the tracing call must not fail the connect.
    admin.exec("SELECT mero_test.inject('settracingon', -6550, -1)");
    EXPECT_EQ(connect(nullptr), 0);
    EXPECT_TRUE(dalmire::state().connected);
}

TEST_F(DalmireDb, SiblingModuleGetsTheMacId) {
    // The test loads the sibling module itself; the connect finds it already loaded and hands it
    // the MAC id exactly once.
    void* h = dlopen(SARVEKDB7_PATH, RTLD_NOW);
    ASSERT_NE(h, nullptr) << dlerror();
    ASSERT_EQ(connect(nullptr), 0);
    auto last = reinterpret_cast<const char* (*)()>(dlsym(h, "sarvekdbTestLastMac"));
    auto count = reinterpret_cast<int (*)()>(dlsym(h, "sarvekdbTestCalls"));
    ASSERT_TRUE(last && count);
    EXPECT_STREQ(last(), mac);
    EXPECT_EQ(count(), 1);
    dlclose(h);
}

TEST_F(DalmireDb, NoSiblingModuleIsLoaded) {
    ASSERT_EQ(connect(nullptr), 0);
    // The connect only looks for an already loaded module, so with none loaded by the test it is
    // still not loaded afterwards.
    EXPECT_EQ(dlopen(SARVEKDB7_PATH, RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

TEST(DalmireIdentity, LongHostNameIsCutTo50) {
    std::string host(255, 'h');
    // A 255-character host name is kept as its first 50 characters; MAC and IP are kept whole.
    dalmire::keepIdentity(host.c_str(), "00a0c9123456", "10.0.0.1");
    EXPECT_EQ(std::string(dalmire::state().host), std::string(50, 'h'));
    EXPECT_STREQ(dalmire::state().mac, "00a0c9123456");
    EXPECT_STREQ(dalmire::state().ip, "10.0.0.1");
}

TEST_F(DalmireDb, AutoDisconnectConnectsWhenNeeded) {
    char err[256] = "junk";
    // No session: the check returns the code it was given, with the not-connected text.
    EXPECT_EQ(dalmire::connectionCheck(err, VARNDB_E_NOT_CONNECTED), VARNDB_E_NOT_CONNECTED);
    EXPECT_STREQ(err, "Not connected to database!");
    // Connect once to keep the texts, then let the check connect again.
    ASSERT_EQ(connect(nullptr), 0);
    varndb_Disconnect();
    varndb_AutoDisconnect(1);
    // With the switch on, the check connects by itself with the kept connect texts.
    EXPECT_EQ(dalmire::connectionCheck(err, VARNDB_E_NOT_CONNECTED), 0);
    EXPECT_TRUE(dalmire::state().connected);
    dalmire::autoDisconnect();
    EXPECT_FALSE(dalmire::state().connected);
    EXPECT_FALSE(sql::session_open());
    // A failing connect gives its own code and text.
    addStation(-5);
    // A refused registration during that connect returns VARNDB_E_REGISTER and the station text,
    // not the given code.
    EXPECT_EQ(dalmire::connectionCheck(err, VARNDB_E_NOT_CONNECTED), VARNDB_E_REGISTER);
    EXPECT_STREQ(err, "Station not released for this line (-5)");
}

} // namespace
