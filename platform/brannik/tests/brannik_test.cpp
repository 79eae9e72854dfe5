/*
 * Checks the Brannik get and put functions for line items held in text or number form. Two tables
 * are built from brannik_items.inc so that every text item and every number item runs the same
 * parameterized checks. Each test first calls `brannik_test::reset`, then sets values with
 * `set_text`/`set_number` and plans failures with `fail`, optionally after a number of successful
 * calls. The standalone tests cover put-then-get, failing puts, null arguments, cutting a long
 * error text, and loading items from the file named by `BRANNIK_FILE`.
 */
#include "brannik_test.h"
#include "case_runner.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using TextGet = int (*)(char*, int, char*);
using NumberGet = int (*)(int*, char*);

struct TextRow {
    const char* name;
    TextGet get;
};
struct NumberRow {
    const char* name;
    NumberGet get;
};

// The items file is expanded once per table. In this first pass only `BRANNIK_TEXT` entries become
// rows, named by the item and pointing at its `BrannikGet_` function, while the other three macros
// expand to nothing.
#define BRANNIK_TEXT(n) TextRow{#n, BrannikGet_##n},
#define BRANNIK_NUMBER(n)
#define BRANNIK_PUT_TEXT(n)
#define BRANNIK_PUT_NUMBER(n)
const TextRow kTextRows[] = {
#include "brannik_items.inc"
};
#undef BRANNIK_TEXT
#undef BRANNIK_NUMBER
// Second pass: only `BRANNIK_NUMBER` entries become rows. The empty put macros from the first pass
// are still defined and are undefined only after this table.
#define BRANNIK_TEXT(n)
#define BRANNIK_NUMBER(n) NumberRow{#n, BrannikGet_##n},
const NumberRow kNumberRows[] = {
#include "brannik_items.inc"
};
#undef BRANNIK_TEXT
#undef BRANNIK_NUMBER
#undef BRANNIK_PUT_TEXT
#undef BRANNIK_PUT_NUMBER

void PrintTo(const TextRow& r, std::ostream* os) { *os << r.name; }
void PrintTo(const NumberRow& r, std::ostream* os) { *os << r.name; }

class BrannikText : public ::testing::TestWithParam<TextRow> {
protected:
    void SetUp() override { brannik_test::reset(); }
};
class BrannikNumber : public ::testing::TestWithParam<NumberRow> {
protected:
    void SetUp() override { brannik_test::reset(); }
};

// An item never set fails and leaves the caller's buffer as it was. The error text names the item
// followed by "not set".
TEST_P(BrannikText, NeverSetFailsWithATextAndLeavesTheBuffer) {
    char buf[16] = "keep", err[256] = "";
    EXPECT_EQ(GetParam().get(buf, sizeof buf, err), -1);
    EXPECT_STREQ(buf, "keep");
    EXPECT_NE(std::string(err).find(std::string(GetParam().name) + " not set"), std::string::npos) << err;
}

// The ten characters fit a buffer of 11 with the terminator, but not one of 10. Rather than
// cutting the value, the get fails, leaves the buffer untouched and mentions "10 characters".
TEST_P(BrannikText, GivesBackWhatWasSetWhenItFitsAndRefusesToCut) {
    brannik_test::set_text(GetParam().name, "0123456789");
    char buf[11] = "", err[256] = "";
    ASSERT_EQ(GetParam().get(buf, sizeof buf, err), 0) << err;
    EXPECT_STREQ(buf, "0123456789");
    char small[10] = "keep";
    EXPECT_EQ(GetParam().get(small, sizeof small, err), -1);
    EXPECT_STREQ(small, "keep");
    EXPECT_NE(std::string(err).find("10 characters"), std::string::npos) << err;
}

// A planned failure wins over a value that is set, and its text appears in `err`.
TEST_P(BrannikText, APlannedFailureGivesItsText) {
    brannik_test::set_text(GetParam().name, "x");
    brannik_test::fail(GetParam().name, "store down");
    char buf[8] = "", err[256] = "";
    EXPECT_EQ(GetParam().get(buf, sizeof buf, err), -1);
    EXPECT_NE(std::string(err).find("store down"), std::string::npos) << err;
}

// A failed get leaves `v` at 5. A set negative number comes back unchanged, and a failure planned
// afterwards overrides the set value.
TEST_P(BrannikNumber, NeverSetFailsThenGivesBackWhatWasSet) {
    int v = 5;
    char err[256] = "";
    EXPECT_EQ(GetParam().get(&v, err), -1);
    EXPECT_EQ(v, 5);
    EXPECT_NE(std::string(err).find(std::string(GetParam().name) + " not set"), std::string::npos) << err;
    brannik_test::set_number(GetParam().name, -42);
    ASSERT_EQ(GetParam().get(&v, err), 0);
    EXPECT_EQ(v, -42);
    brannik_test::fail(GetParam().name, "no line");
    EXPECT_EQ(GetParam().get(&v, err), -1);
    EXPECT_NE(std::string(err).find("no line"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Items, BrannikText, ::testing::ValuesIn(kTextRows),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Items, BrannikNumber, ::testing::ValuesIn(kNumberRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The items file is read once per process, and planned failures stay planned.
PHONELINE_CASES_APART(Brannik);

// A put is seen by a later get. "0" and the empty string are stored values, so an empty SimId is
// returned with success rather than reported as not set.
TEST(Brannik, WhatOneCallPutsALaterGetReturns) {
    brannik_test::reset();
    char err[256] = "", buf[128] = "";
    ASSERT_EQ(BrannikPut_FlashSerialNumber("0", err), 0);
    ASSERT_EQ(BrannikPut_SimId("", err), 0);
    ASSERT_EQ(BrannikPut_MobSwDateTime("2000-01-01 01:01:01", err), 0);
    ASSERT_EQ(BrannikPut_MobSwVersion(17, err), 0);
    ASSERT_EQ(BrannikGet_FlashSerialNumber(buf, sizeof buf, err), 0);
    EXPECT_STREQ(buf, "0");
    ASSERT_EQ(BrannikGet_SimId(buf, sizeof buf, err), 0);
    EXPECT_STREQ(buf, "");
    ASSERT_EQ(BrannikGet_MobSwDateTime(buf, sizeof buf, err), 0);
    EXPECT_STREQ(buf, "2000-01-01 01:01:01");
    int v = 0;
    ASSERT_EQ(BrannikGet_MobSwVersion(&v, err), 0);
    EXPECT_EQ(v, 17);
}

// A failed put stores nothing, so no text is set for SimId afterwards.
TEST(Brannik, APlannedFailureHitsThePutToo) {
    brannik_test::reset();
    brannik_test::fail("SimId", "locked by the line");
    char err[256] = "";
    EXPECT_EQ(BrannikPut_SimId("89", err), -1);
    EXPECT_NE(std::string(err).find("locked by the line"), std::string::npos);
    EXPECT_FALSE(brannik_test::text("SimId"));
}

// With a count of 1, the first get succeeds and every get after it fails, the third as well as the
// second.
TEST(Brannik, APlannedFailureCanComeAfterSomeCallsSucceeded) {
    brannik_test::reset();
    brannik_test::set_number("LineNr", 3);
    brannik_test::fail("LineNr", "second read fails", 1);
    int v = 0;
    char err[256] = "";
    EXPECT_EQ(BrannikGet_LineNr(&v, err), 0);
    EXPECT_EQ(BrannikGet_LineNr(&v, err), -1);
    EXPECT_EQ(BrannikGet_LineNr(&v, err), -1);
    EXPECT_NE(std::string(err).find("second read fails"), std::string::npos);
}

// A null buffer, a null number pointer, a null put text and even a null error buffer each give -1.
TEST(Brannik, NullArgumentsAreFailuresNotCrashes) {
    brannik_test::reset();
    brannik_test::set_text("Standort", "BO1");
    brannik_test::set_number("LineNr", 1);
    char err[256] = "";
    EXPECT_EQ(BrannikGet_Standort(nullptr, 128, err), -1);
    EXPECT_EQ(BrannikGet_LineNr(nullptr, err), -1);
    EXPECT_EQ(BrannikPut_SimId(nullptr, err), -1);
    EXPECT_EQ(BrannikGet_LineNr(nullptr, nullptr), -1);
}

// The 1000-character failure text is cut to 255 characters plus the terminator. `err[256]` keeps
// its 'z', so at most 256 bytes of the buffer are written.
TEST(Brannik, ALongPlannedTextIsCutToTheErrorBuffer) {
    brannik_test::reset();
    brannik_test::fail("Sk003", std::string(1000, 'e'));
    char err[300];
    std::memset(err, 'z', sizeof err);
    int v = 0;
    EXPECT_EQ(BrannikGet_Sk003(&v, err), -1);
    EXPECT_EQ(std::strlen(err), 255u);
    EXPECT_EQ(err[256], 'z');
}

// The file format: lines starting with '#' and blank lines are skipped, "\r\n" endings are
// stripped ("BO1" not "BO1\r"), and each item is "name=value". A number item given as "F" reads as
// the character code of 'F'. An item missing from the file, here SimId, fails. `reset` is not
// called here, so the values come from the file set just before.
TEST(Brannik, LoadsTheItemsOfTheFileNamedByTheEnvironment) {
    const testsupport::ScratchDir scratch("brannik");
    ASSERT_TRUE(scratch.ok());
    const std::string path = scratch.file("brannik_items.txt");
    std::ofstream(path) << "# station BO1\nStandort=BO1\r\n\nLineNr=7\nLineType=F\nSammelkarte=S30880-Q8400\n";
    setenv("BRANNIK_FILE", path.c_str(), 1);
    char err[256] = "", buf[128] = "";
    ASSERT_EQ(BrannikGet_Standort(buf, sizeof buf, err), 0) << err;
    EXPECT_STREQ(buf, "BO1");
    ASSERT_EQ(BrannikGet_Sammelkarte(buf, sizeof buf, err), 0) << err;
    EXPECT_STREQ(buf, "S30880-Q8400");
    int v = 0;
    ASSERT_EQ(BrannikGet_LineNr(&v, err), 0);
    EXPECT_EQ(v, 7);
    ASSERT_EQ(BrannikGet_LineType(&v, err), 0);
    EXPECT_EQ(v, 'F');
    EXPECT_EQ(BrannikGet_SimId(buf, sizeof buf, err), -1);
}

} // namespace
