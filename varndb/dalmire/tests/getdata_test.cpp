// Coder data: the argument gate, the answer, its size checks and the
// database's refusals, for both buffer sizes.
#include "data_fixture.h"

#include <cstring>
#include <functional>

namespace {

using GetDataFn = int (*)(const char*, const unsigned char*, int, unsigned char*, int*, char*);

// One entry point and its two capacities. Calls accept inSize up to inCapacity and refuse
// inCapacity + 1. The database is handed an output buffer of outCapacity bytes, whatever size the
// caller declares.
struct Variant {
    const char* name;
    GetDataFn fn;
    int inCapacity, outCapacity;
};
// The two variants differ only in their capacities. The same rows and texts check both of them, so
// a row that uses a capacity reads it from the variant.
const Variant kGetData{"GetData", varndb_GetData, 800, 2000};
const Variant kGetApxData{"GetApxData", varndb_GetApxData, 400, 10000};

// Both variants must write these exact texts, including the GetData name.
constexpr const char* kParamText = "VaRndb.dll: varndb_GetData() - parameter null or to big [>=32000]!";
constexpr const char* kCoderText = "VaRndb.dll: varndb_GetData() - pvCoder is to big [>=255]!";

// The call's arguments; a row changes what it needs.
struct Call {
    // The defaults form a call that succeeds: the ECHO coder returns the 10 input bytes and sets
    // outSize to 10. A row changes only what it tests.
    std::string coder = "ECHO";
    bool nullCoder = false, nullIn = false, nullOut = false, nullOutSize = false;
    int inSize = 10;
    int outSize = 100;
};

struct RefusalRow {
    const char* name;
    // The change receives the variant so that a row can size itself from a capacity, as
    // InSizeAboveHostBuffer does with inCapacity + 1.
    std::function<void(Call&, const Variant&)> change;
    int result;
    const char* text;
};
// Lets gtest print a row by its name.
void PrintTo(const RefusalRow& r, std::ostream* os) { *os << r.name; }

class GetDataRefusal : public DalmireData,
                       public ::testing::WithParamInterface<std::tuple<Variant, RefusalRow>> {};

std::vector<unsigned char> input(std::size_t n) {
    std::vector<unsigned char> v(n);
    // The bytes wrap modulo 256, so i = 37 gives 259, which is stored as 3. The data is not a run
    // of equal bytes, so an echo in the wrong order would show.
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(i * 7);
    return v;
}

int run(const Variant& v, const Call& c, std::vector<unsigned char>& out, int& outSize, char* err) {
    // Each buffer is one byte longer than its declared size, so a write past the size lands on a
    // byte the test can inspect. A negative size is clamped to 0 only for the allocation; the raw
    // value still reaches the call.
    auto in = input(static_cast<std::size_t>(std::max(c.inSize, 0)) + 1);
    // 0xEE marks every byte the call leaves untouched.
    out.assign(static_cast<std::size_t>(std::max(c.outSize, 0)) + 1, 0xEE);
    // outSize is in and out: it carries the capacity in and the answer's length back.
    outSize = c.outSize;
    return v.fn(c.nullCoder ? nullptr : c.coder.c_str(), c.nullIn ? nullptr : in.data(), c.inSize,
                c.nullOut ? nullptr : out.data(), c.nullOutSize ? nullptr : &outSize, err);
}

// err starts as "junk", so an exact match proves the call wrote the message. A call count of zero
// proves the refusal came before the database block ran.
TEST_P(GetDataRefusal, RefusedBeforeTheBlock) {
    const auto& [v, row] = GetParam();
    Call c;
    row.change(c, v);
    std::vector<unsigned char> out;
    int outSize = 0;
    char err[256] = "junk";
    EXPECT_EQ(run(v, c, out, outSize, err), row.result);
    EXPECT_STREQ(err, row.text);
    EXPECT_EQ(calls("getdata"), 0);
}

// Combine crosses both variants with all nine rows, giving 18 tests.
INSTANTIATE_TEST_SUITE_P(
    Rows, GetDataRefusal,
    ::testing::Combine(
        ::testing::Values(kGetData, kGetApxData),
        ::testing::Values(
            RefusalRow{"NullInput", [](Call& c, const Variant&) { c.nullIn = true; }, -2, kParamText},
            RefusalRow{"NullOutput", [](Call& c, const Variant&) { c.nullOut = true; }, -2, kParamText},
            RefusalRow{"NullOutSize", [](Call& c, const Variant&) { c.nullOutSize = true; }, -2, kParamText},
            RefusalRow{"NegativeInSize", [](Call& c, const Variant&) { c.inSize = -1; }, -2, kParamText},
            RefusalRow{"InSizeAboveHostBuffer", [](Call& c, const Variant& v) { c.inSize = v.inCapacity + 1; }, -2,
                       kParamText},
            RefusalRow{"InSize32000", [](Call& c, const Variant&) { c.inSize = 32000; }, -2, kParamText},
            RefusalRow{"NegativeOutSize", [](Call& c, const Variant&) { c.outSize = -1; }, -2, kParamText},
            RefusalRow{"OutSize32000", [](Call& c, const Variant&) { c.outSize = 32000; }, -2, kParamText},
            RefusalRow{"Coder255", [](Call& c, const Variant&) { c.coder = text(255); }, -3, kCoderText})),
    [](const auto& info) {
        // Names tests like GetData_NullInput.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

class GetDataVariants : public DalmireData, public ::testing::WithParamInterface<Variant> {};

// At the largest accepted input, the echo must come back whole and stop exactly at its end.
TEST_P(GetDataVariants, EchoAtTheLargestInput) {
    const Variant& v = GetParam();
    Call c;
    c.inSize = v.inCapacity;
    c.outSize = v.outCapacity;
    std::vector<unsigned char> out;
    int outSize = 0;
    char err[256] = "junk";
    ASSERT_EQ(run(v, c, out, outSize, err), 0) << err;
    EXPECT_EQ(outSize, v.inCapacity);
    auto in = input(static_cast<std::size_t>(v.inCapacity));
    EXPECT_EQ(std::memcmp(out.data(), in.data(), in.size()), 0);
    EXPECT_EQ(out[in.size()], 0xEE);  // nothing past the answer
    // Joins the four recorded numbers into one string so that a single comparison checks them all.
    // For GetData it expects "800 800 2000 2000".
    EXPECT_EQ(admin.value("SELECT insize || ' ' || length(input) || ' ' || outsize_in || ' ' || length(output_in) "
                          "FROM mero.coder_call"),
              std::to_string(v.inCapacity) + " " + std::to_string(v.inCapacity) + " " +
                  std::to_string(v.outCapacity) + " " + std::to_string(v.outCapacity));
}

// 31999 passes the below-32000 gate. The database records that size, but the buffer it is given is
// only outCapacity bytes long.
TEST_P(GetDataVariants, OutSizeAboveTheHostBufferBindsOnlyTheHostBuffer) {
    const Variant& v = GetParam();
    Call c;
    c.outSize = 31999;
    std::vector<unsigned char> out;
    int outSize = 0;
    char err[256] = "junk";
    ASSERT_EQ(run(v, c, out, outSize, err), 0) << err;
    EXPECT_EQ(outSize, 10);
    EXPECT_EQ(admin.value("SELECT outsize_in || ' ' || length(output_in) FROM mero.coder_call"),
              "31999 " + std::to_string(v.outCapacity));
}

// The 254-character coder must exist in mero.coder for the call to succeed. 255 characters is the
// Coder255 refusal.
TEST_P(GetDataVariants, Coder254IsAccepted) {
    admin.exec("INSERT INTO mero.coder (coder) VALUES ($1)", text(254));
    Call c;
    c.coder = text(254);
    std::vector<unsigned char> out;
    int outSize = 0;
    char err[256] = "";
    EXPECT_EQ(run(GetParam(), c, out, outSize, err), 0) << err;
    EXPECT_EQ(calls("getdata"), 1);
}

// A null coder gets past the argument gate and reaches the database. The recorded coder reads as
// NULL there, and the call answers -1.
TEST_P(GetDataVariants, NullCoderIsSentAsEmpty) {
    Call c;
    c.nullCoder = true;
    std::vector<unsigned char> out;
    int outSize = 0;
    char err[256] = "";
    EXPECT_EQ(run(GetParam(), c, out, outSize, err), -1);
    EXPECT_EQ(admin.value("SELECT coalesce(coder, 'NULL') FROM mero.coder_call"), "NULL");
}

INSTANTIATE_TEST_SUITE_P(Both, GetDataVariants, ::testing::Values(kGetData, kGetApxData),
                         [](const auto& info) { return std::string(info.param.name); });

// Answers whose size may not be copied: -5 and the caller's buffer untouched.
struct SizeRow {
    const char* name;
    int outSize;      // the caller's capacity
    const char* dbOutsize;  // what the database reports
    int shown;        // the buffer size in the message
};
void PrintTo(const SizeRow& r, std::ostream* os) { *os << r.name; }

// shown is the smaller of the caller's capacity and GetData's 2000-byte output capacity. For
// example, the caller's 31999 is shown as 2000.
class GetDataSize : public DalmireData, public ::testing::WithParamInterface<SizeRow> {};

// The SIZE coder answers 0 with the data 'abc', but reports the row's outsize. After the refusal,
// outSize keeps the caller's value and out[0] is still 0xEE, so nothing was copied.
TEST_P(GetDataSize, IsRefused) {
    const SizeRow& row = GetParam();
    admin.exec(std::string("INSERT INTO mero.coder VALUES ('SIZE', 0, 'abc', ") + row.dbOutsize + ")");
    Call c;
    c.coder = "SIZE";
    c.outSize = row.outSize;
    std::vector<unsigned char> out;
    int outSize = 0;
    char err[256] = "";
    varndb_AutoDisconnect(0);
    EXPECT_EQ(run(kGetData, c, out, outSize, err), VARNDB_E_RESULT_SIZE);
    EXPECT_EQ(std::string(err), std::string("Result size (") + row.dbOutsize + " byte) is greater as your output buffer (" +
                                    std::to_string(row.shown) + " byte)!");
    EXPECT_EQ(outSize, row.outSize);
    EXPECT_EQ(out[0], 0xEE);
}

// A size of 3 exceeds the caller's 2 bytes. -1 is refused as well. 2001 fits the caller's 31999
// but exceeds the 2000-byte host buffer.
INSTANTIATE_TEST_SUITE_P(Rows, GetDataSize,
                         ::testing::Values(SizeRow{"AboveTheCallersBuffer", 2, "3", 2},
                                           SizeRow{"Negative", 100, "-1", 100},
                                           SizeRow{"AboveTheHostBuffer", 31999, "2001", 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A nonzero result gives the message text of that result code, the code in parentheses, a newline
// and the first 150 bytes of the data. TAIL falls outside those 150 bytes and must not appear.
TEST_F(DalmireData, GetDataNonzeroResultShowsTheFirst150Characters) {
    std::string data = text(150, 'a') + "TAIL";
    admin.exec("INSERT INTO mero.coder VALUES ('FAIL', -5, $1, NULL)", pgtest::Bytes{data});
    Call c;
    c.coder = "FAIL";
    c.outSize = 1000;
    std::vector<unsigned char> out;
    int outSize = 0;
    char err[256] = "";
    EXPECT_EQ(run(kGetData, c, out, outSize, err), -5);
    EXPECT_EQ(std::string(err), "Station not released for this line (-5)\n" + text(150, 'a'));
    EXPECT_EQ(outSize, 1000);
    EXPECT_EQ(out[0], 0xEE);
}

// A 255-character message text plus data must be cut to 255 characters. The '#' fill shows the
// terminator at err[255] and that err[256] is never written.
TEST_F(DalmireData, GetDataNonzeroResultMessageStaysInsideErrText) {
    admin.exec("UPDATE mero.bas_meltex_row SET text = repeat('m', 255) WHERE nr = 200005");
    admin.exec("INSERT INTO mero.coder VALUES ('FAIL', -5, convert_to(repeat('d', 200), 'SQL_ASCII'), NULL)");
    Call c;
    c.coder = "FAIL";
    std::vector<unsigned char> out;
    int outSize = 0;
    char err[300];
    std::memset(err, '#', sizeof err);
    EXPECT_EQ(run(kGetData, c, out, outSize, err), -5);
    // Puts back the text the previous test expects.
    admin.exec("UPDATE mero.bas_meltex_row SET text = 'Station not released for this line' WHERE nr = 200005");
    EXPECT_EQ(std::strlen(err), 255u);
    EXPECT_EQ(err[256], '#');
}

// A database error of -1400 maps to VARNDB_E_LOCAL with the error's code and message. The caller's
// outSize of 100 stays unchanged.
TEST_F(DalmireData, GetDataOracleError) {
    inject("getdata", -1400);
    Call c;
    std::vector<unsigned char> out;
    int outSize = 0;
    char err[256] = "";
    EXPECT_EQ(run(kGetData, c, out, outSize, err), VARNDB_E_LOCAL);
    EXPECT_STREQ(err, "Oracle error: -1400 (ORA-01400: injected fault in getdata)!");
    EXPECT_EQ(outSize, 100);
}

// Two injected -4068 faults make the call run twice more. The third run succeeds, which gives
// three calls in total.
TEST_F(DalmireData, GetDataRerunsAnInvalidatedPackage) {
    inject("getdata", -4068, 2);
    Call c;
    std::vector<unsigned char> out;
    int outSize = 0;
    char err[256] = "";
    EXPECT_EQ(run(kGetData, c, out, outSize, err), 0) << err;
    EXPECT_EQ(outSize, 10);
    EXPECT_EQ(calls("getdata"), 3);
}

// A default ECHO call, checked from the separate admin session.
TEST_F(DalmireData, GetDataCommitsInsideTheBlock) {
    Call c;
    std::vector<unsigned char> out;
    int outSize = 0;
    char err[256] = "";
    ASSERT_EQ(run(kGetData, c, out, outSize, err), 0) << err;
    // The admin session sees the call while the station is still connected.
    EXPECT_EQ(admin.value("SELECT count(*) FROM mero.coder_call"), "1");
}

// After varndb_Disconnect the call is refused before anything reaches the database.
TEST_F(DalmireData, GetDataNotConnected) {
    varndb_Disconnect();
    Call c;
    std::vector<unsigned char> out;
    int outSize = 0;
    char err[256] = "";
    EXPECT_EQ(run(kGetData, c, out, outSize, err), VARNDB_E_NOT_CONNECTED);
    EXPECT_STREQ(err, "Not connected to database!");
}

} // namespace
