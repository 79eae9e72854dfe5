// Helpers without a database: the version text.
#include "dalmire_internal.h"
#include "varndb.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The 21-character text plus its terminator fills exactly 22 bytes; byte 22 keeps its '#'.
TEST(DalmireVersion, WholeTextIn22Bytes) {
    char buf[32];
    std::memset(buf, '#', sizeof buf);
    varndb_GetDllVersion(buf, 22);
    EXPECT_STREQ(buf, "VARN_HEADER_VERSION:4");
    EXPECT_EQ(buf[22], '#');
}

// A size of 5 gives 4 characters and the terminator; size 0 leaves the buffer as it was, and the
// call with a null buffer only has to return.
TEST(DalmireVersion, CutToTheBuffer) {
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    varndb_GetDllVersion(buf, 5);
    EXPECT_STREQ(buf, "VARN");
    EXPECT_EQ(buf[5], '#');
    varndb_GetDllVersion(buf, 0);  // nothing written
    EXPECT_STREQ(buf, "VARN");
    varndb_GetDllVersion(nullptr, 10);
}

// The text ends at the first NUL, at the data length, or at the limit, whichever comes first: 5
// bytes give "abc", 2 give "ab", a limit of 1 gives "a".
TEST(DalmireTexts, DataReadAsTextStopsAtNulAndLimit) {
    const unsigned char data[] = {'a', 'b', 'c', 0, 'd'};
    EXPECT_EQ(dalmire::dataText(data, 5, 150), "abc");
    EXPECT_EQ(dalmire::dataText(data, 2, 150), "ab");
    EXPECT_EQ(dalmire::dataText(data, 5, 1), "a");
}

} // namespace
