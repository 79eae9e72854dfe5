// util::Time's texts, and the small text helpers of the client.
#include "VarndbCIclient.h"
#include "util_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <regex>

namespace {

// A stopwatch on stamps the test gives.
class ScriptedTime : public util::Time {
public:
    using util::Time::Time;
    std::deque<Stamp> stamps;
    // Each call takes the front stamp and drops it; once the deque is empty the real clock of
    // util::Time answers, so a test scripts only the calls it cares about.
    void now(Stamp& s) override {
        if (stamps.empty()) return util::Time::now(s);
        s = stamps.front();
        stamps.pop_front();
    }
};

// One duration case: a name for the test label, the seconds and milliseconds handed to format, and
// the text expected back.
struct FormatRow {
    const char* name;
    long long seconds;
    int millis;
    const char* text;
};
// gtest prints a failing parameter through this, so the row shows by its name.
void PrintTo(const FormatRow& r, std::ostream* os) { *os << r.name; }

class TimeFormat : public ::testing::TestWithParam<FormatRow> {};

TEST_P(TimeFormat, Durations) {
    util::Time t;
    char text[80];
    t.format({GetParam().seconds, GetParam().millis}, text);
    EXPECT_STREQ(text, GetParam().text);
}

// Days appear only when there are any, and no field is padded: 3661 s is 1 h, 1 min, 1 s, so
// "1:1:1 5 ms".
INSTANTIATE_TEST_SUITE_P(Time, TimeFormat,
                         ::testing::Values(FormatRow{"Zero", 0, 0, "0:0:0 0 ms"},
                                           FormatRow{"UnderADay", 3661, 5, "1:1:1 5 ms"},
                                           FormatRow{"Days", 2 * 86400 + 23 * 3600 + 59 * 60 + 58, 999, "2d 23:59:58 999 ms"},
                                           FormatRow{"NinetyNineDays", 99 * 86400 + 7, 1, "99d 0:0:7 1 ms"}),
                         [](const auto& info) { return std::string(info.param.name); });

class TimeCalendar : public ::testing::TestWithParam<const char*> {};

// Calendar times show the local time, and the date only when it is not today.
TEST_P(TimeCalendar, LocalTimeWithTheDateWhenNotToday) {
    // With TZ set and tzset called, localtime_r below yields the fields of the zone under test, so
    // the expected texts follow it.
    setenv("TZ", GetParam(), 1);
    tzset();
    util::Time t;
    char text[80];
    auto local = [](long long s) {
        std::time_t tt = s;
        std::tm tm{};
        localtime_r(&tt, &tm);
        return tm;
    };
    const long long now = std::time(nullptr);
    std::tm today = local(now);
    t.format({now, 6}, text);
    EXPECT_EQ(std::string(text), std::to_string(today.tm_hour) + ":" + std::to_string(today.tm_min) + ":" +
                                     std::to_string(today.tm_sec) + " 6 ms");
    const long long then = now - 40 * 86400;  // forty days never land on the same day of the month
    std::tm tm = local(then);
    t.format({then, 0}, text);
    // A date other than today comes first as day.month.year, with tm_mon counted from 0 and
    // tm_year from 1900.
    EXPECT_EQ(std::string(text), std::to_string(tm.tm_mday) + "." + std::to_string(tm.tm_mon + 1) + "." +
                                     std::to_string(tm.tm_year + 1900) + " " + std::to_string(tm.tm_hour) + ":" +
                                     std::to_string(tm.tm_min) + ":" + std::to_string(tm.tm_sec) + " 0 ms");
}

// The case names come from the index because a zone text such as "XYZ-5:30" holds characters not
// allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Time, TimeCalendar, ::testing::Values("UTC", "XYZ-5:30"),
                         [](const auto& info) { return info.index == 0 ? std::string("Utc") : std::string("HalfHourZone"); });

TEST(Time, ElapsedBorrowsMillisecondsAndStopsOnce) {
    ScriptedTime t;
    // From 1000 s 900 ms to 1012 s 100 ms: 100 ms less 900 ms borrows a second, leaving 11 s and
    // 200 ms.
    t.stamps = {{1000, 900}, {1012, 100}};
    t.start();
    EXPECT_STREQ(t.stopText(), "Xd XX:XX:XX XXms");
    EXPECT_FALSE(t.stopped());
    EXPECT_STREQ(t.elapsedText(), "0:0:11 200 ms");  // stops at the second stamp
    EXPECT_TRUE(t.stopped());
    // The deque is empty here, so another read of the clock would give real time; 11.2 shows the
    // stop taken once is kept.
    EXPECT_DOUBLE_EQ(t.elapsedSeconds(), 11.2);
}

TEST(Time, ANamedStopwatchPrintsItsRunTime) {
    testing::internal::CaptureStdout();
    { util::Time t("connect"); }
    // Leaving the block destroys the named stopwatch, which prints its start, stop and elapsed
    // time; the regex allows 0 or 1 second of run time.
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_match(printed, std::regex("connect: .+ ms-.+ ms=>Elapsed: 0:0:[01] [0-9]+ ms\n"))) << printed;
    testing::internal::CaptureStdout();
    { util::Time unnamed; }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

struct TextRow {
    const char* name;
    const char* a;
    const char* b;
    const char* expected;
};
void PrintTo(const TextRow& r, std::ostream* os) { *os << r.name; }

class PasswordPart : public ::testing::TestWithParam<TextRow> {};
// The rows show the part begins at the second character and holds up to three: "ab" gives "b", and
// "a" or "" gives nothing.
TEST_P(PasswordPart, SecondToFourthCharacters) { EXPECT_EQ(corvane::passwordPart(GetParam().a), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Texts, PasswordPart,
                         ::testing::Values(TextRow{"Long", "abcdef", nullptr, "bcd"}, TextRow{"Four", "abcd", nullptr, "bcd"},
                                           TextRow{"Two", "ab", nullptr, "b"}, TextRow{"One", "a", nullptr, ""},
                                           TextRow{"Empty", "", nullptr, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
