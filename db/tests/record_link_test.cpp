// The record link's bounded waits and its texts, on a copy of the test run's
// database, with a station login's session: a link that the owner points at
// a listener that never answers or that starts the session and then goes
// silent, a link whose server refuses it (full, or a wrong password) and a
// link whose statement cannot go on. In every case each recording call of
// the station (a flash serial number, a service-code look-up) fails within
// 10 s with a text that names the record link and keeps the reason; nothing
// is handed out unrecorded; and once the link is mended, the station's next
// call on the same session works and is recorded. A station waiting on a
// silent link answers a cancel or a terminate of its backend at once.
#include "link_listener.h"
#include "pg_test_env.h"
#include "station_db.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

namespace {

using pgtest::LinkListener;

using pgtest::Outcome;

// A session of the station login, kept for the whole case.
using Station = pgtest::Admin;
std::unique_ptr<Station> stationSession() { return std::make_unique<Station>(pgtest::as_station); }

constexpr const char* kImei = "490000000000045";
constexpr const char* kCode = "4545";
constexpr const char* kLinkFailed = "record link mero_record_link failed: ";

// The two calls of a station that record what they hand out.
struct Call {
    const char* name;
    const char* sql;
};
const Call kCalls[] = {
    {"getflashserialnumber", "SELECT pg_catalog.encode(result, 'escape') FROM mero.getflashserialnumber(16)"},
    {"zi_service", "SELECT mero.zi_service('490000000000045', 'mac-45', 'ip-45')"},
};

class RecordLink : public ::testing::Test {
protected:
    void SetUp() override {
        PGTEST_REQUIRE_SERVER(admin);
        ASSERT_TRUE(admin.end_earlier_sessions());
        ASSERT_TRUE(admin.exec("INSERT INTO mero.service_code VALUES ($1, $2)"
                               " ON CONFLICT (imei) DO UPDATE SET code = EXCLUDED.code",
                               kImei, kCode));
        host_ = link_option("host");
        port_ = link_option("port");
        password_ = admin.value(
            "SELECT option_value FROM pg_user_mappings, pg_options_to_table(umoptions)"
            " WHERE srvname = 'mero_record_link' AND usename = 'mero_owner' AND option_name = 'password'");
        ASSERT_NE(host_, "<no row>");
        ASSERT_NE(port_, "<no row>");
        station = stationSession();
        ASSERT_TRUE(station->ok()) << station->error();
        // The link works before anything is done to it.
        expect_calls_work("before");
    }
    void TearDown() override { point_link(host_, port_); }

    std::string link_option(const char* name) { return pgtest::record_link_option(admin, name); }

    // The owner (not a superuser) points the link elsewhere.
    bool point_link(const std::string& host, const std::string& port) {
        return pgtest::point_record_link(admin, host, port);
    }
    bool point_link_back() { return point_link(host_, port_); }

    // What the records hold: numbers handed out and look-ups of the IMEI.
    std::string records() {
        return admin.value(
            "SELECT (SELECT count(*) FROM mero.flash_serial) || ' ' ||"
            " (SELECT count(*) FROM mero.service_call WHERE imei = '490000000000045')");
    }

    // Each recording call fails within 10 s with a text that names the link
    // and holds reason; nothing more is recorded.
    void expect_calls_fail(const std::string& reason) {
        const std::string before = records();
        for (const Call& call : kCalls) {
            SCOPED_TRACE(call.name);
            const Outcome o = station->run(call.sql);
            EXPECT_FALSE(o.ok) << "handed out: " << o.value;
            EXPECT_LT(o.seconds, 10.0);
            EXPECT_EQ(o.sqlstate, "08001");
            EXPECT_EQ(o.message.rfind(kLinkFailed, 0), 0u) << o.message;
            EXPECT_NE(o.message.find(reason), std::string::npos) << "no [" << reason << "] in: " << o.message;
        }
        EXPECT_EQ(records(), before) << "a record was written although the call failed";
    }

    // Each recording call gives its number and records it.
    void expect_calls_work(const char* when) {
        SCOPED_TRACE(when);
        const Outcome fsn = station->run(kCalls[0].sql);
        ASSERT_TRUE(fsn.ok) << fsn.message;
        EXPECT_EQ(fsn.value.size(), 16u) << fsn.value;
        EXPECT_EQ(fsn.value.rfind("FSN", 0), 0u) << fsn.value;
        EXPECT_EQ(admin.value("SELECT count(*) FROM mero.flash_serial WHERE value = $1",
                              pgtest::Bytes{fsn.value}),
                  "1");
        const std::string calls_before =
            admin.value("SELECT count(*) FROM mero.service_call WHERE imei = '490000000000045'");
        const Outcome code = station->run(kCalls[1].sql);
        ASSERT_TRUE(code.ok) << code.message;
        EXPECT_EQ(code.value, kCode);
        EXPECT_EQ(admin.value("SELECT count(*) - $1::bigint"
                              " FROM mero.service_call WHERE imei = '490000000000045' AND code = '4545'"
                              " AND macadr = 'mac-45' AND ipadr = 'ip-45'",
                              calls_before),
                  "1");
    }

    pgtest::Admin admin;
    std::unique_ptr<Station> station;
    std::string host_, port_, password_;
};

// The processor time a process has used so far, in seconds (-1: unknown).
double cpu_seconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line) || line.rfind(')') == std::string::npos) return -1;
    // After the command's closing parenthesis: state, then fields 4 to 13,
    // then user and system time in clock ticks.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 13; ++i) rest >> field;
    long long user = 0, system = 0;
    if (!(rest >> user >> system)) return -1;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A link pointed at a server that does not answer: one that accepts and
// never answers, and one that starts the session and then answers no
// statement. Each call gives up in time, nothing is drawn, and the same
// session records again once the link is back.
struct Silence {
    const char* name;
    LinkListener::Answer answer;
    const char* reason;  // in the station's error text
};
void PrintTo(const Silence& r, std::ostream* os) { *os << r.name; }

class RecordLinkSilent : public RecordLink, public ::testing::WithParamInterface<Silence> {};

TEST_P(RecordLinkSilent, EachCallFailsInTimeThenTheSameSessionWorksAgain) {
    LinkListener listener(GetParam().answer, admin.value("SHOW server_encoding"));
    ASSERT_TRUE(listener.ok());
    const std::string drawn = admin.value("SELECT last_value FROM mero.flash_serial_seq");
    ASSERT_TRUE(point_link(listener.folder(), listener.port()));

    const int backend = station->backend_pid();
    const double cpu_before = cpu_seconds(backend);
    expect_calls_fail(GetParam().reason);
    // Waiting up to 8 s twice, the station's backend spent next to no
    // processor time (looking for the answer every millisecond took more
    // than half a second).
    EXPECT_LT(cpu_seconds(backend) - cpu_before, 0.3);
    EXPECT_GE(cpu_before, 0.0) << "no processor time of process " << backend;
    EXPECT_EQ(listener.accepted(), 2) << "the link did not go to the listener for each call";
    EXPECT_EQ(admin.value("SELECT last_value FROM mero.flash_serial_seq"), drawn) << "a number was drawn";
    // The station's backend is not left waiting on the listener.
    EXPECT_EQ(admin.value("SELECT state FROM pg_stat_activity WHERE pid = $1", station->backend_pid()), "idle");

    ASSERT_TRUE(point_link_back());
    expect_calls_work("after the link is back");
    EXPECT_EQ(listener.accepted(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RecordLinkSilent,
    ::testing::Values(Silence{"NeverAnswers", LinkListener::Answer::never, "timeout expired"},
                      Silence{"StartsThenAnswersNoStatement", LinkListener::Answer::starts_then_silent,
                              "the server gave no answer within 8 seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

// A station whose call waits on a link that started its session and then
// went silent answers a cancel or a terminate of its backend at once (not
// only once the wait has run out), and the link's connection is closed.
enum class Interrupt { cancel, terminate };
struct Interruption {
    const char* name;
    Interrupt how;
};
void PrintTo(const Interruption& r, std::ostream* os) { *os << r.name; }

class RecordLinkInterrupted : public RecordLink, public ::testing::WithParamInterface<Interruption> {};

TEST_P(RecordLinkInterrupted, TheWaitingStationAnswersAtOnce) {
    LinkListener listener(LinkListener::Answer::starts_then_silent, admin.value("SHOW server_encoding"));
    ASSERT_TRUE(listener.ok());
    const std::string before = records();
    ASSERT_TRUE(point_link(listener.folder(), listener.port()));

    int n = 0;
    for (const Call& call : kCalls) {
        SCOPED_TRACE(call.name);
        ++n;
        ASSERT_TRUE(station->ok()) << station->error();
        const int pid = station->backend_pid();
        ASSERT_TRUE(station->send(call.sql));
        listener.await_statements(n);  // the station's backend now waits for the answer
        const auto start = std::chrono::steady_clock::now();
        if (GetParam().how == Interrupt::cancel) {
            ASSERT_EQ(admin.value("SELECT pg_cancel_backend($1)", pid), "t");
            const Outcome o = station->outcome();
            EXPECT_FALSE(o.ok) << "handed out: " << o.value;
            // The station's own cancel, not turned into a failed link.
            EXPECT_EQ(o.sqlstate, "57014") << o.message;
            EXPECT_EQ(o.message, "canceling statement due to user request");
        } else {
            ASSERT_EQ(admin.value("SELECT pg_terminate_backend($1)", pid), "t");
            const Outcome o = station->outcome();
            EXPECT_FALSE(o.ok) << "handed out: " << o.value;
            EXPECT_TRUE(admin.end_session(pid));
            station = stationSession();  // the next call on a session of its own
        }
        // Well before the wait for the answer runs out (8 s).
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.0);
        listener.await_closed(n);
    }
    EXPECT_EQ(records(), before);

    ASSERT_TRUE(point_link_back());
    expect_calls_work("after the link is back");
}

INSTANTIATE_TEST_SUITE_P(Rows, RecordLinkInterrupted,
                         ::testing::Values(Interruption{"Cancel", Interrupt::cancel},
                                           Interruption{"Terminate", Interrupt::terminate}),
                         [](const auto& info) { return std::string(info.param.name); });

// A link whose statement cannot go on (another session keeps the record
// tables from being written, though not from being read) is ended by the
// link's statement time-out; the station's call fails in time and works
// again once the lock is gone.
class RecordLinkStuck : public RecordLink {};

TEST_F(RecordLinkStuck, StatementTimeOutEndsEachCallThenTheSameSessionWorksAgain) {
    pgtest::Admin locker(pgtest::own_session);
    ASSERT_TRUE(locker.ok()) << locker.error();
    ASSERT_TRUE(locker.exec("BEGIN; LOCK TABLE mero.flash_serial, mero.service_call IN EXCLUSIVE MODE"));

    expect_calls_fail("canceling statement due to statement timeout");

    ASSERT_TRUE(locker.exec("ROLLBACK"));
    expect_calls_work("after the lock is gone");
}

// A link that its server refuses: the server's own reason stays in the text.
struct Refusal {
    const char* name;
    const char* reason;  // in the station's error text
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class RecordLinkRefused : public RecordLink, public ::testing::WithParamInterface<Refusal> {
protected:
    // Makes the link's server refuse it in the case's way; the returned
    // object (if any) must live while it does.
    std::shared_ptr<void> refuse() {
        const std::string name = GetParam().name;
        if (name == "ServerFull") {
            auto listener = std::make_shared<LinkListener>(LinkListener::Answer::too_many_clients);
            EXPECT_TRUE(listener->ok());
            EXPECT_TRUE(point_link(listener->folder(), listener->port()));
            return listener;
        }
        if (name == "DatabaseFull") {
            // Every slot of the database is taken: the station's session
            // (and the fixtures') hold more than the limit allows.
            EXPECT_TRUE(admin.exec("ALTER DATABASE " + pgtest::database() + " CONNECTION LIMIT 0"));
        } else if (name == "RoleFull") {
            // A login of its own for the link, whose every slot is taken; the
            // login is the server's, so it goes again with the case.
            EXPECT_TRUE(admin.exec("SET client_min_messages = warning; DROP ROLE IF EXISTS " + full_role() +
                                   "; CREATE ROLE " + full_role() +
                                   " LOGIN CONNECTION LIMIT 0; ALTER USER MAPPING FOR mero_owner SERVER "
                                   "mero_record_link OPTIONS (SET user " + admin.literal(full_role()) + ")"));
        } else if (name == "WrongPassword") {
            EXPECT_TRUE(admin.exec("ALTER USER MAPPING FOR mero_owner SERVER mero_record_link"
                                   " OPTIONS (SET password 'not-the-password')"));
        } else {
            ADD_FAILURE() << "no such refusal: " << name;
        }
        return nullptr;
    }

    void mend() {
        const std::string name = GetParam().name;
        if (name == "ServerFull") {
            point_link_back();
        } else if (name == "DatabaseFull") {
            admin.exec("ALTER DATABASE " + pgtest::database() + " CONNECTION LIMIT -1");
        } else if (name == "RoleFull") {
            admin.exec("ALTER USER MAPPING FOR mero_owner SERVER mero_record_link OPTIONS (SET user 'mero_owner')");
            admin.exec("DROP ROLE IF EXISTS " + full_role());
        } else if (name == "WrongPassword") {
            admin.exec("ALTER USER MAPPING FOR mero_owner SERVER mero_record_link OPTIONS (SET password " +
                       admin.literal(password_) + ")");
        }
    }

    void TearDown() override {
        if (!mended_) mend();
        RecordLink::TearDown();
    }

    std::string full_role() const { return "link_full_" + std::to_string(getpid()); }

    bool mended_ = false;
};

TEST_P(RecordLinkRefused, TheServersReasonIsInTheTextThenTheSameSessionWorksAgain) {
    const std::shared_ptr<void> refusing = refuse();
    if (HasFailure()) return;

    std::string reason = GetParam().reason;
    if (std::string(GetParam().name) == "DatabaseFull") reason += " \"" + pgtest::database() + "\"";
    if (std::string(GetParam().name) == "RoleFull") reason += " \"" + full_role() + "\"";
    expect_calls_fail(reason);

    mend();
    mended_ = true;
    expect_calls_work("after the link is mended");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RecordLinkRefused,
    ::testing::Values(Refusal{"ServerFull", "FATAL:  sorry, too many clients already"},
                      Refusal{"DatabaseFull", "FATAL:  too many connections for database"},
                      Refusal{"RoleFull", "FATAL:  too many connections for role"},
                      Refusal{"WrongPassword", "FATAL:  password authentication failed for user \"mero_owner\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
