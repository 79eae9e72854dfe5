// Recovering the session: the statement rerun rule and varndb_retryConnect,
// on the virtual clock.
#include "dalmire_fixture.h"

#include <vector>

namespace {

// The block's text as runWithRerun receives it, with :r as its only bind.
constexpr const char* kProbe = "begin :r := mero_test . probe ( ) ; END ;";

// Binds r as an int out-parameter and runs kProbe through runWithRerun; r is written only when a
// run succeeds, which is why the failing tests still find it 0.
sql::Sqlca runProbe(std::int32_t& r) {
    sql::Bind b = sql::bind_int(sql::Dir::out, r);
    return dalmire::runWithRerun(kProbe, std::span<const sql::Bind>(&b, 1));
}

// Parameterised by the server code that the probe is made to fail with.
class DalmireRerun : public DalmireDb, public ::testing::WithParamInterface<int> {};

// The injection fails the first two runs. Each rerun follows a reconnect and a 500 ms wait on the
// virtual clock: 3 runs, 3 connects and 2 × 500 = 1000 ms.
TEST_P(DalmireRerun, TwoFailuresThenSuccessIsThreeRuns) {
    ASSERT_EQ(connect(nullptr), 0);
    admin.exec("SELECT mero_test.inject('probe', $1, 2)", GetParam());
    std::int32_t r = 0;
    auto ca = runProbe(r);
    EXPECT_EQ(ca.sqlcode, 0) << ca.sqlerrm;
    EXPECT_EQ(r, 7);
    EXPECT_EQ(calls("probe"), 3);
    EXPECT_EQ(calls("localc_connect"), 3);  // connect plus one reconnect per rerun
    EXPECT_EQ(pclock::now_ms(), 2 * 500);
    EXPECT_TRUE(dalmire::state().connected);
}

// The codes for which a statement is rerun; gtest names may not hold '-', so a name is "Ora" plus
// the negated code, e.g. Ora4061.
INSTANTIATE_TEST_SUITE_P(Codes, DalmireRerun, ::testing::Values(-4061, -4068, -6508, -1012, -1001),
                         [](const auto& info) { return "Ora" + std::to_string(-info.param); });

// With every run failing, the run count stops at kMaxRuns, and there are kMaxRuns − 1 waits; 15
// runs, for example, give 14 × 500 = 7000 ms.
TEST_F(DalmireDb, RerunStopsAfterFifteenRuns) {
    ASSERT_EQ(connect(nullptr), 0);
    admin.exec("SELECT mero_test.inject('probe', -4068, -1)");
    std::int32_t r = 0;
    auto ca = runProbe(r);
    EXPECT_EQ(ca.sqlcode, -4068);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(calls("probe"), dalmire::kMaxRuns);
    EXPECT_EQ(pclock::now_ms(), (dalmire::kMaxRuns - 1) * 500);
}

// -1400 is not a rerun code: one run, no reconnect, no time spent.
TEST_F(DalmireDb, OtherCodesRunOnce) {
    ASSERT_EQ(connect(nullptr), 0);
    admin.exec("SELECT mero_test.inject('probe', -1400, 1)");
    std::int32_t r = 0;
    EXPECT_EQ(runProbe(r).sqlcode, -1400);
    EXPECT_EQ(calls("probe"), 1);
    EXPECT_EQ(calls("localc_connect"), 1);
    EXPECT_EQ(pclock::now_ms(), 0);
}

TEST_F(DalmireDb, RerunWithoutADatabaseKeepsTrying) {
    // Not connected at all: every run answers -1012, every reconnect fails.
    std::int32_t r = 0;
    EXPECT_EQ(varndb_Connect(user().c_str(), "", "no_such_database", nullptr), VARNDB_E_SESSION);
    EXPECT_EQ(runProbe(r).sqlcode, -1012);
    // The limit holds even though no reconnect ever succeeds: all kMaxRuns − 1 waits pass and the
    // last -1012 is returned.
    EXPECT_EQ(pclock::now_ms(), (dalmire::kMaxRuns - 1) * 500);
}

class DalmireRetryCodes : public DalmireDb, public ::testing::WithParamInterface<int> {};

// For a retry code, one wait of 1000 ms and one reconnect restore the session: 2 connects counting
// the fixture's own, and the result is 1.
TEST_P(DalmireRetryCodes, ReconnectsInTheFirstRound) {
    ASSERT_EQ(connect(nullptr), 0);
    EXPECT_EQ(varndb_retryConnect(GetParam()), 1);
    EXPECT_EQ(pclock::now_ms(), 1000);
    EXPECT_TRUE(dalmire::state().connected);
    EXPECT_EQ(calls("localc_connect"), 2);
}

// The retry codes: the five rerun codes plus -3113, -3114, -12152, -25408 and -28.
INSTANTIATE_TEST_SUITE_P(Codes, DalmireRetryCodes,
                         ::testing::Values(-4061, -4068, -6508, -1012, -1001, -3113, -3114, -12152, -25408, -28),
                         [](const auto& info) { return "Ora" + std::to_string(-info.param); });

class DalmireNoRetry : public DalmireDb, public ::testing::WithParamInterface<int> {};

// Any other code returns 0 at once, with no wait and no disconnect, so the session stays up.
TEST_P(DalmireNoRetry, ReturnsAtOnce) {
    ASSERT_EQ(connect(nullptr), 0);
    auto before = sql::stats();
    EXPECT_EQ(varndb_retryConnect(GetParam()), 0);
    EXPECT_EQ(pclock::now_ms(), 0);
    EXPECT_EQ(sql::stats().disconnects, before.disconnects);
    EXPECT_TRUE(dalmire::state().connected);
}

INSTANTIATE_TEST_SUITE_P(Codes, DalmireNoRetry, ::testing::Values(0, -1, -942, -4069, 1403),
                         [](const auto& info) {
                             // 0 is named Ora0, because 0 <= 0 and -0 prints as 0; only positive
                             // codes get "Plus".
                             return info.param <= 0 ? "Ora" + std::to_string(-info.param)
                                                    : "Plus" + std::to_string(info.param);
                         });

// Attempts fall at 0 (the Connect here), then 1000, 2000, 6000, 15000 and 31000 ms. Each sample
// lies between two of them, so it counts 1 to 5, and the total is 6 failures at 31000 ms, the sum
// of the waits, with result 0.
TEST_F(DalmireDb, RetryWithADatabaseThatStaysAway) {
    const int before = sql::stats().connect_failures;
    EXPECT_EQ(varndb_Connect(user().c_str(), "", "no_such_database", nullptr), VARNDB_E_SESSION);
    // Sample the number of refused connects between the rounds: one attempt
    // after each wait of 1, 1, 4, 9 and 16 s.
    std::vector<int> seen;
    for (pclock::Millis at : {500, 1500, 5000, 10000, 20000})
        pclock::schedule_at(at, [&] { seen.push_back(sql::stats().connect_failures - before); });
    EXPECT_EQ(varndb_retryConnect(-3113), 0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(sql::stats().connect_failures - before, 6);
    EXPECT_EQ(pclock::now_ms(), 31000);
    EXPECT_FALSE(dalmire::state().connected);
}

// With mero.station empty, the reconnects at 1000 and 2000 ms fail; the row added at 5000 ms lets
// the one at 6000 ms succeed. That gives 4 connects with the first.
TEST_F(DalmireDb, RetryWithADatabaseBackInTheThirdRound) {
    ASSERT_EQ(connect(nullptr), 0);
    admin.exec("DELETE FROM mero.station");
    pclock::schedule_at(5000, [&] { addStation(0); });
    EXPECT_EQ(varndb_retryConnect(-3114), 1);
    EXPECT_EQ(pclock::now_ms(), 1000 + 1000 + 4000);
    EXPECT_EQ(calls("localc_connect"), 4);
    EXPECT_TRUE(dalmire::state().connected);
}

// A session killed on the server surfaces as -3113 with no rerun and no wait; varndb_retryConnect
// then opens a new server session, a different pid, and the probe works again.
TEST_F(DalmireDb, ConnectionKilledOnTheServerAndRecovered) {
    ASSERT_EQ(connect(nullptr), 0);
    int pid = sql::session_backend_pid();
    ASSERT_TRUE(admin.end_session(pid));
    std::int32_t r = 0;
    auto ca = runProbe(r);
    EXPECT_EQ(ca.sqlcode, -3113) << ca.sqlerrm;  // not a rerun code: the caller decides
    EXPECT_EQ(pclock::now_ms(), 0);
    EXPECT_EQ(varndb_retryConnect(ca.sqlcode), 1);
    EXPECT_NE(sql::session_backend_pid(), pid);
    EXPECT_EQ(runProbe(r).sqlcode, 0);
    EXPECT_EQ(r, 7);
}

// The injected drop loses the connection during the first probe; after the retry, the second probe
// runs, so probe is called twice in all.
TEST_F(DalmireDb, ConnectionDroppedInsideARoutine) {
    ASSERT_EQ(connect(nullptr), 0);
    admin.exec("SELECT mero_test.inject_drop('probe', 1)");
    std::int32_t r = 0;
    auto ca = runProbe(r);
    EXPECT_EQ(ca.sqlcode, -3113) << ca.sqlerrm;
    EXPECT_EQ(varndb_retryConnect(ca.sqlcode), 1);
    EXPECT_EQ(runProbe(r).sqlcode, 0);
    EXPECT_EQ(calls("probe"), 2);
}

} // namespace
