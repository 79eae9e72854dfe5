// Connecting: registration in the database and at the server, the walk
// over the server references, the client id, disconnecting.
#include "corvane_fixture.h"

#include "sql_session.h"
#include "tests/trace_capture.h"

#include <unistd.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <regex>

namespace {

// errText starts as "junk", so a success that writes nothing to it still passes the ASSERT.
TEST_F(CorvaneDb, ConnectRegistersInTheDatabaseAndAtTheServer) {
    char err[256] = "junk";
    ASSERT_EQ(connect(err, "abcdef"), 0) << err;
    VarndbCIclient* c = varndb_getInstance();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isConnected());
    auto reg = server.calls("registration");
    ASSERT_EQ(reg.size(), 1u);
    // The server's registration carries the client id, the user, "bcd" taken from the password
    // "abcdef", the database name, the host and the IP.
    EXPECT_EQ(reg[0], (std::vector<std::string>{"registration", c->ClientId(), user(), "bcd", pgtest::database(),
                                                host, ip}));
    // The database row, unlike the server call, holds the whole password "abcdef" with the process
    // id, MAC and IP.
    EXPECT_EQ(admin.value("SELECT concat_ws('|', pid, username, password, macadr, ipadr) FROM mero.station_login"),
              std::to_string(getpid()) + "|" + user() + "|abcdef|" + mac + "|" + ip);
    // With both database references equal to the test server's, the list holds that reference
    // twice, in database order.
    EXPECT_EQ(c->referenceList(), (std::list<std::string>{server.ior(), server.ior()}));
    // The session opened for registration is closed again once the references are read.
    EXPECT_FALSE(sql::session_open());  // the database is needed only to connect
}

TEST_F(CorvaneDb, ClientIdJoinsMacStartSecondsPidAndRevision) {
    long long before = std::time(nullptr);
    char err[256] = {};
    ASSERT_EQ(connect(err), 0) << err;
    long long after = std::time(nullptr);
    std::smatch m;
    const std::string id = varndb_getInstance()->ClientId();
    // The id is the MAC, the start time in seconds inside angle brackets, then the process id, a
    // dash and a fixed revision text; e.g. "<mac><1700000000>4242-$Revision: 1.17 $".
    ASSERT_TRUE(std::regex_match(id, m, std::regex(std::string(mac) + "<([0-9]+)>([0-9]+)-\\$Revision: 1\\.17 \\$")))
        << id;
    // The captured number must lie between the clock readings taken before and after the connect,
    // so it is the connect time in seconds.
    EXPECT_GE(std::stoll(m[1]), before);
    EXPECT_LE(std::stoll(m[1]), after);
    EXPECT_EQ(m[2], std::to_string(getpid()));
}

// ---- failures: each leaves no client and no open session ----

struct FailureRow {
    // Also the test's printed name; the test picks its database by this name.
    const char* name;
    // Runs on the fixture before the connect to break one step, in the database or at the server.
    std::function<void(CorvaneDb&)> prepare;
    // The expected return of varndb_Connect.
    int result;
    const char* text;  // a regular expression; "@" stands for the MAC id
};
// Makes gtest print a row by its name instead of its bytes.
void PrintTo(const FailureRow& r, std::ostream* os) { *os << r.name; }

class CorvaneConnectFailure : public CorvaneDb, public ::testing::WithParamInterface<FailureRow> {};

// Every failing row must leave neither a client nor an open SQL session behind.
TEST_P(CorvaneConnectFailure, LeavesNoClient) {
    const FailureRow& row = GetParam();
    row.prepare(*this);
    char err[256] = "junk";
    // Only the "SessionRefused" row connects to "no_such_db", so that open_session fails and
    // db_connect returns VARNDB_E_SESSION.
    const bool refused = std::string(row.name) == "SessionRefused";
    const std::string database = refused ? "no_such_db" : pgtest::database();
    varndb_test::TraceCapture trace;
    // The trace is captured only for the span of this call.
    EXPECT_EQ(varndb_Connect(user().c_str(), "secret", database.c_str(), err), row.result);
    // Each "@" in the row's pattern becomes this station's MAC id before matching.
    std::string pattern = std::regex_replace(row.text, std::regex("@"), mac);
    EXPECT_TRUE(std::regex_match(err, std::regex(pattern))) << err;
    EXPECT_EQ(varndb_getInstance(), nullptr);
    EXPECT_FALSE(sql::session_open());
    // Only a refused session has a reason of the server's to trace; the
    // other failures say all in their text.
    if (refused) {
        // A refused session traces exactly one line: the db_connect code (-12154) and the database
        // server's FATAL text naming "no_such_db".
        ASSERT_EQ(trace.lines().size(), 1u) << trace.text();
        EXPECT_TRUE(std::regex_match(trace.lines()[0], std::regex("VaRndb\\.dll: db_connect refused \\(-12154\\): "
                                                                  ".*FATAL: +database \"no_such_db\" does not exist")))
            << trace.text();
    } else {
        // Every other failure writes no trace line at all.
        EXPECT_TRUE(trace.lines().empty()) << trace.text();
    }
}

// A corbaloc reference to port 1 on the loopback address, where the test expects no server; it
// carries no type, unlike an IOR.
const char* const kDeadPort = "corbaloc::127.0.0.1:1/VarndbCI";

// The rows run in the order of connecting: session, registration statement, station state, reading
// the references, narrowing them, then the server's registration; the last row shows that a
// nonzero server result, 17, is returned as it comes.
INSTANTIATE_TEST_SUITE_P(
    Connect, CorvaneConnectFailure,
    ::testing::Values(
        FailureRow{"SessionRefused", [](CorvaneDb&) {}, VARNDB_E_SESSION, "VaRndb\\.dll: db_connect returns -[0-9]+!"},
        FailureRow{"RegistrationStatementFails",
                   [](CorvaneDb& t) { t.admin.exec("SELECT mero_test.inject('localc_connect', -1400, -1)"); },
                   VARNDB_E_REGISTER_SQL,
                   "LOCALC_CONNECT returns sqlerror \\(-1400\\) \\(ORA-01400: injected fault in localc_connect\\)!"},
        FailureRow{"StationUnknown", [](CorvaneDb& t) { t.admin.exec("DELETE FROM mero.station"); }, VARNDB_E_REGISTER,
                   "Station unknown \\(MAC address @ unknown\\) \\[Consult your MERO administrator\\]\\(-2\\)"},
        FailureRow{"StationLocked", [](CorvaneDb& t) { t.addStation(-3); }, VARNDB_E_REGISTER,
                   "Station is locked \\(-3\\)"},
        FailureRow{"ReferencesUnreadable",
                   [](CorvaneDb& t) { t.admin.exec("SELECT mero_test.inject('getior', -942, -1)"); },
                   VARNDB_E_PARAM_LONG,
                   "LOCALC_CONNECT returns sqlerror \\(-942\\) \\(ORA-00942: injected fault in getior\\)!"},
        FailureRow{"ReferencesGarbage", [](CorvaneDb& t) { t.setReferences("not a reference", ""); },
                   VARNDB_E_RESULT_SIZE, "LOCALC_CONNECT returns \\(-5\\) \\(Can't connect to server!\\)"},
        FailureRow{"ReferencesNil", [](CorvaneDb& t) { t.setReferences(kNilIor, kNilIor); }, VARNDB_E_RESULT_SIZE,
                   "LOCALC_CONNECT returns \\(-5\\) \\(Can't connect to server!\\)"},
        FailureRow{"TypelessReferencesToNoServer", [](CorvaneDb& t) { t.setReferences(kDeadPort, kDeadPort); },
                   VARNDB_E_RESULT_SIZE, "LOCALC_CONNECT returns \\(-5\\) \\(Can't connect to server!\\)"},
        // A well-formed reference narrows without asking the server, so a
        // dead server shows only when the registration call is made.
        FailureRow{"ServerGone", [](CorvaneDb& t) { t.server.stop(); }, VARNDB_E_REMOTE_REGISTER,
                   "LOCALC_CONNECT returns \\(-6\\) \\(Can't connect to server!\\)"},
        FailureRow{"ServerRegistrationRaises", [](CorvaneDb& t) { t.ok("fault registration raise -1"); },
                   VARNDB_E_REMOTE_REGISTER, "LOCALC_CONNECT returns \\(-6\\) \\(Can't connect to server!\\)"},
        FailureRow{"ServerRefusesRegistration", [](CorvaneDb& t) { t.ok("reply registration result 17"); }, 17,
                   "LOCALC_CONNECT returns \\(-7\\) \\(Can't register to DB! \\[17\\]\\)"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the walk over the references ----

struct FirstRefRow {
    // Names the row in test output.
    const char* name;
    // The reference put before the good one.
    const char* first;
};
void PrintTo(const FirstRefRow& r, std::ostream* os) { *os << r.name; }

class CorvaneBadFirstReference : public CorvaneDb, public ::testing::WithParamInterface<FirstRefRow> {};

TEST_P(CorvaneBadFirstReference, TheSecondIsUsed) {
    // The first reference is unusable and the second is the server's; the connect still succeeds
    // and keeps both in the list.
    setReferences(GetParam().first, server.ior());
    char err[256] = {};
    ASSERT_EQ(connect(err), 0) << err;
    EXPECT_EQ(server.calls("registration").size(), 1u);
    EXPECT_EQ(varndb_getInstance()->referenceList(), (std::list<std::string>{GetParam().first, server.ior()}));
}

INSTANTIATE_TEST_SUITE_P(Connect, CorvaneBadFirstReference,
                         ::testing::Values(FirstRefRow{"Garbage", "IOR:zz"}, FirstRefRow{"Nil", kNilIor},
                                           FirstRefRow{"TypelessToNoServer", kDeadPort}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reference that narrows gets used, so its registration failure ends the connect; the second,
// live reference is never tried.
TEST_F(CorvaneDb, AWellFormedReferenceToADeadServerIsUsedAndFailsAtRegistration) {
    TestServer gone;
    ASSERT_TRUE(gone.start());
    // The IOR is read while its server runs and the server is stopped after, so the reference
    // stays well formed but reaches nothing.
    const std::string deadIor = gone.ior();
    gone.stop();
    setReferences(deadIor, server.ior());
    char err[256] = {};
    EXPECT_EQ(connect(err), VARNDB_E_REMOTE_REGISTER);
    EXPECT_TRUE(server.calls("registration").empty());
}

// ---- argument tests ----

struct NullRow {
    const char* name;
    const char *user, *password, *database;
    bool errText;
};
void PrintTo(const NullRow& r, std::ostream* os) { *os << r.name; }

class CorvaneConnectNull : public CorvaneDb, public ::testing::WithParamInterface<NullRow> {};

// A NULL argument is refused before any database connect is tried and before a client is made.
TEST_P(CorvaneConnectNull, RefusedBeforeAnything) {
    const NullRow& row = GetParam();
    auto before = sql::stats();
    char err[256] = "junk";
    // With errText false the row passes NULL for it, and err must keep "junk".
    EXPECT_EQ(varndb_Connect(row.user, row.password, row.database, row.errText ? err : nullptr), VARNDB_E_NULL);
    EXPECT_STREQ(err, row.errText ? "One parameter is NULL!" : "junk");
    // The connect counters, successes and failures together, must stay as they were, proving no
    // database connect was attempted.
    EXPECT_EQ(sql::stats().connects + sql::stats().connect_failures, before.connects + before.connect_failures);
    EXPECT_EQ(varndb_getInstance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Connect, CorvaneConnectNull,
                         ::testing::Values(NullRow{"User", nullptr, "p", "d", true},
                                           NullRow{"Password", "u", nullptr, "d", true},
                                           NullRow{"Database", "u", "p", nullptr, true},
                                           NullRow{"ErrText", "u", "p", "d", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- disconnecting ----

TEST_F(CorvaneDb, DisconnectUnregistersAndDropsTheClient) {
    // connectOk empties the server journal, so only the unregister calls that follow are counted.
    connectOk();
    const std::string id = varndb_getInstance()->ClientId();
    // Disconnecting returns 0 and drops the client.
    EXPECT_EQ(varndb_Disconnect(), 0);
    EXPECT_EQ(varndb_getInstance(), nullptr);
    // Once by the disconnect, once more by the client's destructor.
    EXPECT_EQ(server.calls("unregister"), (std::vector<std::vector<std::string>>{{"unregister", id}, {"unregister", id}}));
    // Called again with no client, it still returns 0.
    EXPECT_EQ(varndb_Disconnect(), 0);  // without a client: nothing to do
}

// A second connect reuses the client object; its references grow from two to four.
TEST_F(CorvaneDb, ASecondConnectKeepsTheClientAndAddsItsReferences) {
    connectOk();
    VarndbCIclient* first = varndb_getInstance();
    char err[256] = {};
    ASSERT_EQ(connect(err), 0) << err;
    EXPECT_EQ(varndb_getInstance(), first);
    // Two references from each connect.
    EXPECT_EQ(first->referenceList().size(), 4u);
    // The journal was emptied after the first connect, so this one registration comes from the
    // second connect.
    EXPECT_EQ(server.calls("registration").size(), 1u);
}

TEST_F(CorvaneDb, AutoDisconnectHasNoEffect) {
    connectOk();
    VarndbCIclient* c = varndb_getInstance();
    // Passing 1 changes nothing here: the client and its registration stay through later calls.
    varndb_AutoDisconnect(1);
    unsigned char in[4] = {1, 2, 3, 4}, out[16];
    char err[256];
    // Two calls in a row, both on the same client with no reconnect between them.
    for (int i = 0; i < 2; ++i) {
        int n = sizeof out;
        EXPECT_EQ(varndb_GetData("C", in, 4, out, &n, err), 0) << err;
    }
    EXPECT_EQ(varndb_getInstance(), c);
    EXPECT_EQ(server.calls("getData").size(), 2u);
    // Neither a new registration nor an unregister happened around the calls.
    EXPECT_TRUE(server.calls("registration").empty());
    EXPECT_TRUE(server.calls("unregister").empty());
}

// ---- the version text ----

struct VersionRow {
    const char* name;
    bool connected;
    const char* serverCommand;  // nullptr: none
    int len;
    const char* text;
};
void PrintTo(const VersionRow& r, std::ostream* os) { *os << r.name; }

class CorvaneDllVersion : public CorvaneDb, public ::testing::WithParamInterface<VersionRow> {};

// The server's getVersion reply is queued before any connect; rows that have a server command add
// it too, e.g. a fault.
TEST_P(CorvaneDllVersion, Text) {
    const VersionRow& row = GetParam();
    ok("reply getVersion message server 7.1");
    if (row.serverCommand) ok(row.serverCommand);
    if (row.connected) connectOk();
    char buf[64];
    // The buffer is filled with 'x' so STREQ checks that the terminator was written inside len.
    std::memset(buf, 'x', sizeof buf);
    // The expected texts: "0x4" alone without a client or when getVersion raises; with a client, "
    // [server 7.1]" is appended; len 8 keeps 7 characters and a terminator, "0x4 [se"; len 2 keeps
    // "0".
    varndb_GetDllVersion(buf, row.len);
    EXPECT_STREQ(buf, row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Version, CorvaneDllVersion,
    ::testing::Values(VersionRow{"NoClient", false, nullptr, 64, "0x4"},
                      VersionRow{"WithServerVersion", true, nullptr, 64, "0x4 [server 7.1]"},
                      VersionRow{"CutToTheBuffer", true, nullptr, 8, "0x4 [se"},
                      VersionRow{"GetVersionRaises", true, "fault getVersion raise -1", 64, "0x4"},
                      VersionRow{"NoClientCut", false, nullptr, 2, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the one-way shutdown ----

TEST_F(CorvaneDb, ShutdownReturnsWithoutWaitingForTheServer) {
    // The server blocks the shutdown call until it is released, so a return here proves the client
    // did not wait for the reply.
    connectOk();
    ok("fault shutdown block -1");  // the server holds the call until released
    EXPECT_EQ(varndb_getInstance()->shutdown(), 0);
    // The held call did reach the server.
    EXPECT_EQ(ok("wait shutdown"), "ok");  // it reached the server, which still holds it
    // Released before TearDown, so the server can stop.
    EXPECT_EQ(ok("release"), "ok");
}

} // namespace
