// Boot PINs and flash serial numbers: the capacity rule, the lengths the
// database gives, its refusals and errors.
#include "data_fixture.h"

#include <cstring>

namespace {

// The IMEI under which every row is stored; the unknown-IMEI test asks for a different number so
// that no row matches.
constexpr const char* kImei = "350000000000011";

// One case of the boot PIN look-up: what mero.boot_pin holds for kImei and what varndb_getImeiInfo
// must give back in its result, *len, buf and errText.
struct PinRow {
    const char* name;
    const char* pin;  // SQL for the stored bytes
    const char* len;  // SQL for the reported length (NULL: the bytes' length)
    int result;       // the routine's result
    int capacity;     // *len on input
    int expect;       // the operation's result
    int lenAfter;     // *len afterwards
    const char* copied;  // bytes in buf afterwards
    const char* message;
};
// gtest prints a parameter through this overload, found by argument-dependent lookup; only the
// row's name is shown.
void PrintTo(const PinRow& r, std::ostream* os) { *os << r.name; }

// Runs each PinRow in its own DalmireData fixture, as gtest makes a new fixture object for every
// test.
class BootPin : public DalmireData, public ::testing::WithParamInterface<PinRow> {};

TEST_P(BootPin, ResultLengthAndText) {
    const PinRow& row = GetParam();
    // Builds the INSERT by pasting row.pin and row.len verbatim into the SQL, so both must be SQL
    // literals such as a quoted string or NULL; $1 is the IMEI and $2 the routine's result.
    admin.exec(std::string("INSERT INTO mero.boot_pin VALUES ($1, ") + row.pin + ", " + row.len + ", $2)", kImei,
               row.result);
    unsigned char buf[300];
    // The '#' fill lets the checks below prove that nothing was written past the copied bytes, and
    // that nothing at all was written when copied is empty.
    std::memset(buf, '#', sizeof buf);
    int len = row.capacity;
    // Seeded with "junk" so that the check on row.message proves the operation overwrites errText,
    // on success with the empty text.
    char err[256] = "junk";
    EXPECT_EQ(varndb_getImeiInfo(kImei, buf, &len, err), row.expect);
    EXPECT_EQ(len, row.lenAfter);
    std::string copied(row.copied);
    // Only copied.size() bytes are compared; for a refused row that is none, and the next check
    // then finds buf[0] still '#'.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), copied.size()), copied);
    EXPECT_EQ(buf[copied.size()], '#');
    EXPECT_STREQ(err, row.message);
}

// Traced: in TooLong, 8 stored bytes meet a capacity of 7, giving VARNDB_E_LOCAL, *len left at 7,
// nothing copied and "(7<8)" in the message; ExactlyTheCapacity shows 8 into 8 passes. In
// RefusedWithData, result 3 becomes the return value, yet the 6 bytes are still copied.
// RefusedAndTooLong, with capacity 2, keeps the refusal's result and message rather than the
// buffer error, and copies nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, BootPin,
    ::testing::Values(
        PinRow{"Fits", "'12345678'", "NULL", 0, 16, 0, 8, "12345678", ""},
        PinRow{"ExactlyTheCapacity", "'12345678'", "NULL", 0, 8, 0, 8, "12345678", ""},
        PinRow{"TooLong", "'12345678'", "NULL", 0, 7, VARNDB_E_LOCAL, 7, "", "Output buffer to small (7<8)!"},
        PinRow{"NegativeLength", "'12345678'", "-1", 0, 16, VARNDB_E_LOCAL, 16, "", "Output buffer to small (16<-1)!"},
        PinRow{"LengthAboveTheHostBuffer", "'12345678'", "300", 0, 256, VARNDB_E_LOCAL, 256, "",
               "Output buffer to small (256<300)!"},
        PinRow{"RefusedWithData", "'locked'", "NULL", 3, 16, 3, 6, "locked", "GetImeiInfo() returns 3 (locked)"},
        PinRow{"RefusedAndTooLong", "'locked'", "NULL", 3, 2, 3, 2, "", "GetImeiInfo() returns 3 (locked)"}),
    [](const auto& info) { return std::string(info.param.name); });

// An IMEI without a row gives 100 as the result, and the message quotes the IMEI asked for.
TEST_F(DalmireData, BootPinOfAnUnknownImei) {
    unsigned char buf[256];
    int len = 256;
    char err[256] = "";
    EXPECT_EQ(varndb_getImeiInfo("350000000000099", buf, &len, err), 100);
    EXPECT_STREQ(err, "GetImeiInfo() returns 100 (no boot PIN for IMEI 350000000000099)");
}

// A capacity of 257 is refused even after the disconnect, while 256 then meets the connection
// check, so the length limit is tested first. The stored bytes hold a NUL and 0xff, and *len 3
// shows they are counted as binary, not cut at the NUL.
TEST_F(DalmireData, BootPinCapacity256IsAcceptedAnd257RefusedBeforeTheConnectionCheck) {
    // The explicit length 3 keeps the leading NUL, which a std::string built from a plain C string
    // would drop.
    admin.exec("INSERT INTO mero.boot_pin VALUES ($1, $2, NULL, 0)", kImei, pgtest::Bytes{std::string("\x00\xff\x01", 3)});
    unsigned char buf[257];
    int len = 256;
    char err[256] = "";
    ASSERT_EQ(varndb_getImeiInfo(kImei, buf, &len, err), 0) << err;
    EXPECT_EQ(len, 3);
    EXPECT_EQ(buf[0], 0x00);
    EXPECT_EQ(buf[1], 0xff);
    varndb_Disconnect();
    len = 257;
    EXPECT_EQ(varndb_getImeiInfo(kImei, buf, &len, err), VARNDB_E_LOCAL);
    EXPECT_STREQ(err, "Input length > 256!");
    // The flash serial number operation has the same 256 limit, with the same message.
    EXPECT_EQ(varndb_getFlashSerialNumber(buf, &len, err), VARNDB_E_LOCAL);
    EXPECT_STREQ(err, "Input length > 256!");
    len = 256;
    EXPECT_EQ(varndb_getImeiInfo(kImei, buf, &len, err), VARNDB_E_NOT_CONNECTED);
    EXPECT_STREQ(err, "Not connected to database!");
}

// A 17-character IMEI is refused with no statement sent, as statementsSince shows; the message
// puts the limit at 16.
TEST_F(DalmireData, BootPinImeiLongerThanItsHostVariable) {
    unsigned char buf[16];
    int len = 16;
    char err[256] = "";
    auto before = sql::stats();
    EXPECT_EQ(varndb_getImeiInfo(text(17, '3').c_str(), buf, &len, err), VARNDB_E_LOCAL);
    EXPECT_STREQ(err, "IMEI number is too long [>16]!");
    EXPECT_EQ(statementsSince(before), 0);
}

// With -1400 injected into getbootpin, the operation returns VARNDB_E_ORACLE, the message carries
// the code and the server's text, and *len keeps its input value.
TEST_F(DalmireData, BootPinOracleError) {
    inject("getbootpin", -1400);
    unsigned char buf[16];
    int len = 16;
    char err[256] = "";
    EXPECT_EQ(varndb_getImeiInfo(kImei, buf, &len, err), VARNDB_E_ORACLE);
    EXPECT_STREQ(err, "Oracle error: -1400 (ORA-01400: injected fault in getbootpin)!");
    EXPECT_EQ(len, 16);
}

TEST_F(DalmireData, FlashSerialNumbersAreFresh) {
    unsigned char a[16], b[16];
    int lenA = 16, lenB = 16;
    char err[256] = "junk";
    ASSERT_EQ(varndb_getFlashSerialNumber(a, &lenA, err), 0) << err;
    EXPECT_STREQ(err, "");
    ASSERT_EQ(varndb_getFlashSerialNumber(b, &lenB, err), 0) << err;
    EXPECT_EQ(lenA, 16);
    EXPECT_EQ(lenB, 16);
    // Two successive hand-outs must differ, and each takes the whole 16-byte buffer.
    EXPECT_NE(std::memcmp(a, b, 16), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(a), 3), "FSN");
    // Each hand-out is recorded and committed before the call returns.
    EXPECT_EQ(admin.column("SELECT len_in || ' ' || encode(value, 'escape') FROM mero.flash_serial ORDER BY id"),
              (std::vector<std::string>{"16 " + std::string(reinterpret_cast<char*>(a), 16),
                                        "16 " + std::string(reinterpret_cast<char*>(b), 16)}));
}

// A case for the flash serial number: width and reportedLen are written into
// mero.flash_serial_control, and the Twenty row shows that reportedLen NULL makes the reported
// length the width.
struct FsnRow {
    const char* name;
    int width;
    const char* reportedLen;
    int capacity;
    int expect;
    int lenAfter;
    const char* message;
};
void PrintTo(const FsnRow& r, std::ostream* os) { *os << r.name; }

class FlashSerialLength : public DalmireData, public ::testing::WithParamInterface<FsnRow> {};

TEST_P(FlashSerialLength, IsCheckedAgainstTheBuffer) {
    const FsnRow& row = GetParam();
    admin.exec(std::string("UPDATE mero.flash_serial_control SET width = $1, reported_len = ") + row.reportedLen,
               row.width);
    unsigned char buf[300];
    std::memset(buf, '#', sizeof buf);
    int len = row.capacity;
    char err[256] = "junk";
    EXPECT_EQ(varndb_getFlashSerialNumber(buf, &len, err), row.expect);
    EXPECT_EQ(len, row.lenAfter);
    EXPECT_STREQ(err, row.message);
    // On a refusal nothing is copied, so the first byte keeps the '#' fill; on success the content
    // is not checked here.
    if (row.expect != 0) {
        EXPECT_EQ(buf[0], '#');
    }
}

// Each refusal leaves *len at the capacity; the message shows the capacity, then the reported
// length, e.g. 16<20 for a 20-character number in a 16-byte buffer.
INSTANTIATE_TEST_SUITE_P(
    Rows, FlashSerialLength,
    ::testing::Values(FsnRow{"Twenty", 20, "NULL", 20, 0, 20, ""},
                      FsnRow{"LongerThanTheBuffer", 20, "NULL", 16, VARNDB_E_LOCAL, 16, "Output buffer to small (16<20)!"},
                      FsnRow{"NegativeLength", 16, "-5", 16, VARNDB_E_LOCAL, 16, "Output buffer to small (16<-5)!"},
                      FsnRow{"LengthAboveTheHostBuffer", 16, "257", 256, VARNDB_E_LOCAL, 256,
                             "Output buffer to small (256<257)!"}),
    [](const auto& info) { return std::string(info.param.name); });

// The fault is injected first, so that the first call reaches the database and fails there; the
// call after the disconnect is refused before any statement.
TEST_F(DalmireData, FlashSerialNumberOracleErrorAndNotConnected) {
    inject("getflashserialnumber", -1400);
    unsigned char buf[16];
    int len = 16;
    char err[256] = "";
    EXPECT_EQ(varndb_getFlashSerialNumber(buf, &len, err), VARNDB_E_ORACLE);
    EXPECT_STREQ(err, "Oracle error: -1400 (ORA-01400: injected fault in getflashserialnumber)!");
    varndb_Disconnect();
    EXPECT_EQ(varndb_getFlashSerialNumber(buf, &len, err), VARNDB_E_NOT_CONNECTED);
    EXPECT_STREQ(err, "Not connected to database!");
}

} // namespace
