// The service code's look-up in the test run's database, as norbeck_OpenSpcP
// meets it on a locked phone with ten unlock tries: the database holds the
// code, holds none, or cannot answer (no session, the server gone, the
// record link silent or refused). Only "no code" gets the default code
// tried; a look-up that failed sends the phone nothing, keeps its tries and
// says why, and the same call opens the phone once the database answers
// again. A session that the server refuses leaves the server's reason in
// the trace beside the back-end's text.
#include "NorbeckDbPhoneFixture.h"
#include "link_listener.h"
#include "scratch_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr const char* kImei = "350000000000011";
constexpr const char* kDefaultSpc = "716843";

// The record link is pointed back where it was after each case.
class NorbeckDbSpc : public NorbeckDbPhone {
protected:
    void SetUp() override {
        NorbeckDbPhone::SetUp();
        if (HasFatalFailure()) return;
        linkHost = pgtest::record_link_option(admin, "host");
        linkPort = pgtest::record_link_option(admin, "port");
    }
    void TearDown() override {
        if (!linkHost.empty()) pgtest::point_record_link(admin, linkHost, linkPort);
        NorbeckDbPhone::TearDown();
    }
    // The phone opened by the look-up, with one code sent and its ten tries.
    void expectOpenedWith(const char* code) {
        EXPECT_FALSE(phone().locked);
        EXPECT_EQ(qmsl_sim::spc_tries(phone()), 10);
        const auto sent = phone().calls("QLIB_DIAG_SPC_F");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(std::string(sent[0].bytes.begin(), sent[0].bytes.end()), code);
    }
    // Index of the first trace line that holds text, or -1.
    static int tracedAt(const std::string& text) {
        const Lines l = lines();
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    std::string linkHost, linkPort;
};

// What the database does to the look-up.
enum class Db { holdsCode, holdsNone, noSession, serverStopped, linkSilent, linkRefused };

struct LookUp {
    const char* name;
    Db db;
    const char* phoneCode;  // the phone's own code
    const char* reason;     // in the failure text; nullptr: the phone opens
};
void PrintTo(const LookUp& c, std::ostream* os) { *os << c.name; }

class NorbeckDbSpcLookUp : public NorbeckDbSpc, public ::testing::WithParamInterface<LookUp> {
protected:
    // Puts the database into the row's state; the returned object keeps it so.
    std::shared_ptr<void> breakDatabase() {
        switch (GetParam().db) {
        case Db::holdsCode:
        case Db::holdsNone: return nullptr;
        case Db::noSession: norbeck_Disconnect(0); return nullptr;
        case Db::serverStopped: norbeck_db::serverGoesAway(admin); return nullptr;
        case Db::linkSilent: {
            auto listener = std::make_shared<pgtest::LinkListener>(pgtest::LinkListener::Answer::never,
                                                                   admin.value("SHOW server_encoding"));
            EXPECT_TRUE(listener->ok());
            EXPECT_TRUE(pgtest::point_record_link(admin, listener->folder(), listener->port()));
            return listener;
        }
        case Db::linkRefused: {
            // A socket folder where nothing listens.
            auto folder = std::make_shared<testsupport::ScratchDir>("phoneline-nolink");
            EXPECT_TRUE(folder->ok());
            chmod(folder->path().c_str(), 0755);  // the server's processes look into it
            EXPECT_TRUE(pgtest::point_record_link(admin, folder->path(), "5999"));
            return folder;
        }
        }
        return nullptr;
    }
    void mendDatabase() {
        if (GetParam().db == Db::noSession) {
            ASSERT_EQ(norbeck_Connect(norbeck_db::connectText().c_str(), 0, 0, 0, err), 0) << err;
        }
        ASSERT_TRUE(pgtest::point_record_link(admin, linkHost, linkPort));
    }
};

TEST_P(NorbeckDbSpcLookUp, OnlyNoCodeTriesTheDefaultAndAFailedLookUpCostsNoTry) {
    const LookUp& c = GetParam();
    qmsl_sim::use_spc_lock(phone(), {c.phoneCode, 10, true, 5000});
    writeImei(kImei);
    if (c.db != Db::holdsNone)
        admin.exec("INSERT INTO mero.service_code VALUES ($1, $2)", kImei, c.phoneCode);
    auto broken = breakDatabase();
    if (HasFailure()) return;

    int isOpen = 7;
    const int r = norbeck_OpenSpcP(ses, &isOpen, err);
    if (!c.reason) {
        ASSERT_EQ(r, 0) << err;
        EXPECT_EQ(isOpen, 1);
        expectOpenedWith(c.db == Db::holdsCode ? c.phoneCode : kDefaultSpc);
        return;
    }
    EXPECT_EQ(r, -1);
    EXPECT_EQ(isOpen, 0);
    EXPECT_TRUE(phone().locked);
    EXPECT_EQ(qmsl_sim::spc_tries(phone()), 10);
    EXPECT_EQ(phone().count("QLIB_DIAG_SPC_F"), 0u);
    const std::string text = err, head = NORBECK_SPC_NOT_READ_FROM_DB;
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    const std::string fromMero = text.substr(head.size());
    EXPECT_NE(fromMero.find(c.reason), std::string::npos) << text;
    EXPECT_TRUE(traced("iServiceCodeFromMeroAvailable: 0"));
    // The trace holds the database's text whole; the error text may cut it.
    const int fromMeroAt = tracedAt("cErrMsgFromMero: ");
    ASSERT_NE(fromMeroAt, -1);
    EXPECT_EQ(lines()[fromMeroAt].rfind("cErrMsgFromMero: " + fromMero, 0), 0u) << lines()[fromMeroAt];
    EXPECT_TRUE(traced("cErrMsg: " + text));

    // The operator's retry, once the database answers again.
    broken.reset();
    mendDatabase();
    if (HasFatalFailure()) return;
    ASSERT_EQ(norbeck_OpenSpcP(ses, &isOpen, err), 0) << err;
    EXPECT_EQ(isOpen, 1);
    expectOpenedWith(c.phoneCode);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NorbeckDbSpcLookUp,
    ::testing::Values(LookUp{"HoldsTheCode", Db::holdsCode, "482910", nullptr},
                      LookUp{"HoldsNoCode", Db::holdsNone, kDefaultSpc, nullptr},
                      LookUp{"NoSession", Db::noSession, "482910", "Not connected to database!"},
                      LookUp{"ServerStopped", Db::serverStopped, "482910", "ORA-03113"},
                      LookUp{"RecordLinkSilent", Db::linkSilent, "482910", "timeout expired"},
                      LookUp{"RecordLinkRefused", Db::linkRefused, "482910", "No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// A session that the server refuses: the back-end's text stays the Part's
// bare code, and the line traced just before the driver's failure line
// holds the server's reason.
// Sets an environment variable while it lives, then puts back the old value.
class EnvSwap {
public:
    EnvSwap(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvSwap() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    EnvSwap(const EnvSwap&) = delete;
    EnvSwap& operator=(const EnvSwap&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct Refusal {
    const char* name;
    const char* reason;  // the server's, after "FATAL:  "
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class NorbeckDbRefusedLogin : public NorbeckDbSpc, public ::testing::WithParamInterface<Refusal> {
protected:
    void TearDown() override {
        holder.reset();
        if (!role.empty()) admin.exec("SET client_min_messages = warning; DROP ROLE IF EXISTS " + role);
        NorbeckDbSpc::TearDown();
    }
    // Connects the driver while the row's limit is reached.
    int connectRefused() {
        norbeck_Disconnect(0);
        if (std::string(GetParam().name) == "LoginAtItsConnectionLimit") {
            // A station login of the test's own whose one slot is held.
            role = "st_limit_" + std::to_string(getpid());
            admin.exec("SET client_min_messages = warning; DROP ROLE IF EXISTS " + role + "; CREATE ROLE " + role +
                       " LOGIN CONNECTION LIMIT 1 IN ROLE mero_station");
            holder = std::make_unique<pgtest::Admin>(pgtest::Login{role});
            EXPECT_TRUE(holder->ok()) << holder->error();
            expectedReason = std::string(GetParam().reason) + " \"" + role + "\"";
            return norbeck_Connect((role + "/secret@" + pgtest::database()).c_str(), 0, 0, 0, err);
        }
        // A server with no room left, as the record link's tests have it: a
        // server in place of the station's that answers as a full one does.
        pgtest::LinkListener full(pgtest::LinkListener::Answer::too_many_clients);
        EXPECT_TRUE(full.ok());
        const EnvSwap host("PGHOST", full.folder()), port("PGPORT", full.port());
        expectedReason = GetParam().reason;
        return norbeck_Connect(norbeck_db::connectText().c_str(), 0, 0, 0, err);
    }
    std::unique_ptr<pgtest::Admin> holder;
    std::string role, expectedReason;
};

TEST_P(NorbeckDbRefusedLogin, TheTraceHoldsTheServersReasonBesideTheBareCode) {
    EXPECT_EQ(connectRefused(), -1);
    EXPECT_STREQ(err, "VaRndb.dll: db_connect returns -12500!");
    const int failure = tracedAt(std::string("cErrMsg: ") + err);
    const int reason = tracedAt("FATAL:  " + expectedReason);
    ASSERT_NE(reason, -1) << "no server reason traced";
    EXPECT_EQ(failure, reason + 1);
    EXPECT_EQ(lines()[reason].rfind("db_connect refused: ", 0), 0u) << lines()[reason];
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NorbeckDbRefusedLogin,
    ::testing::Values(Refusal{"LoginAtItsConnectionLimit", "too many connections for role"},
                      Refusal{"FullServer", "sorry, too many clients already"}),
    [](const auto& info) { return std::string(info.param.name); });

// A reconnect inside the look-up that the server refuses: the look-up fails
// without a code sent, and its reason is in the trace.
TEST_F(NorbeckDbSpc, AReconnectRefusedInsideTheLookUpLeavesTheReasonAndTheTries) {
    qmsl_sim::use_spc_lock(phone(), {"482910", 10, true, 5000});
    writeImei(kImei);
    admin.exec("INSERT INTO mero.service_code VALUES ($1, '482910')", kImei);
    norbeck_db::serverGoesAway(admin);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(admin.exec("ALTER DATABASE " + pgtest::database() + " CONNECTION LIMIT 0"));
    int isOpen = 0;
    EXPECT_EQ(norbeck_OpenSpcP(ses, &isOpen, err), -1);  // meets the lost session
    tracer_test::clear_lines();
    EXPECT_EQ(norbeck_OpenSpcP(ses, &isOpen, err), -1);  // reconnects, refused
    admin.exec("ALTER DATABASE " + pgtest::database() + " CONNECTION LIMIT -1");
    EXPECT_NE(tracedAt("db_connect refused: "), -1);
    EXPECT_NE(tracedAt("FATAL:  too many connections for database \"" + pgtest::database() + "\""), -1);
    EXPECT_EQ(std::string(err).rfind(NORBECK_SPC_NOT_READ_FROM_DB, 0), 0u) << err;
    EXPECT_EQ(qmsl_sim::spc_tries(phone()), 10);
    EXPECT_EQ(phone().count("QLIB_DIAG_SPC_F"), 0u);
}

} // namespace
