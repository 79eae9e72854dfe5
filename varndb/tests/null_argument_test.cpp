// Both back-ends, loaded as a caller loads them and connected (the direct-SQL
// one to the test database, the remote-object one to the test server),
// refuse a NULL record, code, length or buffer alike: VARNDB_E_NULL and
// "One parameter is NULL!", with nothing sent.
#include "backend_fixture.h"

#include <tuple>

namespace {

// Valid arguments besides the NULL one.
struct Args {
    // Valid values for every argument but the NULL one; err starts as "junk" so the test can see
    // that the message was written.
    Varn_DorlepData rec{};
    t_varn_orgTovikAddData addData{};
    unsigned char buf[256] = {};
    int len = 16;
    int code = 0;
    char codeText[VARNDB_SERVICE_CODE_TEXT_SIZE] = {};
    char err[256] = "junk";
};

// `call` casts the resolved symbol to the operation's own type and passes one NULL among valid
// arguments.
struct NullRow {
    const char* name;
    const char* symbol;
    bool dalmire, corvane;  // the back-ends that offer the operation
    int (*call)(void* fn, Args& a);
};
void PrintTo(const NullRow& r, std::ostream* os) { *os << r.name; }

// #fn gives the symbol for dlsym and decltype(&fn) the prototype from varndb.h; the arguments may
// name fields of `a`.
#define ROW(name, fn, dalmire, corvane, ...) \
    NullRow{name, #fn, dalmire, corvane, [](void* f, Args& a) { return reinterpret_cast<decltype(&fn)>(f)(__VA_ARGS__); }}
const NullRow kRows[] = {
    ROW("WriteReport_rec", varndb_WriteReport, true, true, nullptr, a.err),
    ROW("getServiceCode_imei", varndb_getServiceCode, true, true, nullptr, &a.code, a.err),
    ROW("getServiceCode_code", varndb_getServiceCode, true, true, "490154203237518", nullptr, a.err),
    ROW("getCharServiceCode_imei", varndb_getCharServiceCode, true, false, nullptr, a.codeText, a.err),
    ROW("getCharServiceCode_code", varndb_getCharServiceCode, true, false, "490154203237518", nullptr, a.err),
    ROW("getImeiInfo_buf", varndb_getImeiInfo, true, true, "490154203237518", nullptr, &a.len, a.err),
    ROW("getImeiInfo_len", varndb_getImeiInfo, true, true, "490154203237518", a.buf, nullptr, a.err),
    ROW("getFlashSerialNumber_buf", varndb_getFlashSerialNumber, true, true, nullptr, &a.len, a.err),
    ROW("getFlashSerialNumber_len", varndb_getFlashSerialNumber, true, true, a.buf, nullptr, a.err),
    ROW("putOrgTovikAddData_rec", varndb_putOrgTovikAddData, true, false, nullptr, a.err),
};
#undef ROW

using Case = std::tuple<Backend, NullRow>;

// Pairs each back-end only with the rows it offers: all 10 rows for Dalmire, and 7 for Corvane,
// which lacks getCharServiceCode and putOrgTovikAddData. That gives 17 cases.
std::vector<Case> cases() {
    std::vector<Case> out;
    for (const Backend& b : {kDalmire, kCorvane})
        for (const NullRow& r : kRows)
            if (b.remote ? r.corvane : r.dalmire) out.emplace_back(b, r);
    return out;
}

class NullArgument : public ::testing::TestWithParam<Case>, protected ConnectedBackend {
protected:
    const Backend& backend() const { return std::get<0>(GetParam()); }
    const NullRow& row() const { return std::get<1>(GetParam()); }

    void SetUp() override { connectBackend(backend()); }
    void TearDown() override { disconnectBackend(); }
};

TEST_P(NullArgument, RefusedWithoutAnythingSent) {
    void* fn = dlsym(lib, row().symbol);
    ASSERT_NE(fn, nullptr) << row().symbol;
    // The count is read after connecting, so the connection's own statements are not counted.
    const int statements = sql::stats().statements;
    Args a;
    EXPECT_EQ(row().call(fn, a), VARNDB_E_NULL);
    EXPECT_STREQ(a.err, "One parameter is NULL!");
    EXPECT_EQ(sql::stats().statements, statements);
    if (backend().remote) {
        EXPECT_TRUE(server.journal().empty());
    }
    // connectBackend set virtual time to 0; a reconnect inside the call would show as time
    // passing.
    EXPECT_EQ(pclock::now_ms(), 0);
}

// Case names read like "Corvane_getImeiInfo_len".
INSTANTIATE_TEST_SUITE_P(BothBackends, NullArgument, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
});

} // namespace
