// Which keys typed at an open dialog answer it, on virtual time: a dialog
// loop that waits as long as the rules ask, and the keys a person, a held
// key or a scanner types at given moments after the question appeared.
#include "question_keys.h"

#include "pclock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvi_screen::QuestionKeys;
using pclock::Millis;

// The answering keys of the two kinds of question.
enum class Answer { OneKey, Entry };
constexpr int kEscape = 27;
bool answersMessage(int ch) { return ch == '\n' || ch == ' ' || ch == kEscape; }
bool answersPrompt(int ch) { return ch == '\n' || ch == kEscape; }
QuestionKeys question(Answer answer) { return QuestionKeys(answer == Answer::OneKey ? answersMessage : answersPrompt); }

struct Typed {
    Millis at;  // after the question appeared
    char key;
};

// Keys at `first`, then every `gap` ms until `last`.
std::vector<Typed> stream(Millis first, Millis last, Millis gap, char key) {
    std::vector<Typed> out;
    for (Millis t = first; t <= last; t += gap) out.push_back({t, key});
    return out;
}

std::vector<Typed> operator+(std::vector<Typed> a, const std::vector<Typed>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What a dialog's loop does: it sleeps until the next key comes or the
// rules' wait ends, and takes what the rules give. Returns the keys taken,
// each with the moment it was taken ("600:\n" as "600 Enter").
std::string run(Answer answer, const std::vector<Typed>& typed, Millis hidden_from = -1, Millis shown_again = -1) {
    pclock::use_virtual_time(0);
    QuestionKeys keys = question(answer);
    keys.shown();
    std::string taken;
    auto collect = [&] {
        while (const std::optional<int> k = keys.next()) {
            taken += (taken.empty() ? "" : " ") + std::to_string(pclock::now_ms()) + ":" +
                     (*k == '\n' ? std::string("Enter") : std::string(1, static_cast<char>(*k)));
        }
    };
    // Showing and hiding are moments of their own.
    std::vector<std::pair<Millis, int>> moments;  // (time, key or -1 hide or -2 show)
    for (const Typed& t : typed) moments.push_back({t.at, t.key});
    if (hidden_from >= 0) moments.push_back({hidden_from, -1});
    if (shown_again >= 0) moments.push_back({shown_again, -2});
    std::stable_sort(moments.begin(), moments.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (std::size_t i = 0;;) {
        const Millis wait = keys.wait_ms();
        const Millis next_moment = i < moments.size() ? moments[i].first : -1;
        if (wait < 0 && next_moment < 0) break;
        if (wait >= 0 && (next_moment < 0 || pclock::now_ms() + wait < next_moment)) {
            pclock::sleep_ms(wait);
            collect();
            continue;
        }
        pclock::sleep_ms(next_moment - pclock::now_ms());
        const int what = moments[i++].second;
        if (what == -1) keys.hidden();
        else if (what == -2) keys.shown();
        else keys.key(what);
        collect();
    }
    return taken;
}

struct KeysCase {
    const char* name;
    Answer answer;
    std::vector<Typed> typed;
    const char* taken;
    Millis hidden_from = -1, shown_again = -1;
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class QuestionKeysTaken : public ::testing::TestWithParam<KeysCase> {
protected:
    void TearDown() override { pclock::use_real_time(); }
};

TEST_P(QuestionKeysTaken, AreThoseOfAPersonWhoReadTheQuestion) {
    const KeysCase& c = GetParam();
    EXPECT_EQ(run(c.answer, c.typed, c.hidden_from, c.shown_again), c.taken);
}

// The question appears at 0; it takes keys from 400 on. A terminal repeats
// a held key every 33 ms after half a second.
INSTANTIATE_TEST_SUITE_P(
    Keys, QuestionKeysTaken,
    ::testing::Values(
        KeysCase{"APressOnceItIsReadAnswersWhenItStandsAlone", Answer::OneKey, {{500, '\n'}}, "600:Enter"},
        KeysCase{"ASecondTap50msAfterTheOneThatOpenedIt", Answer::OneKey, {{50, '\n'}}, ""},
        KeysCase{"ASecondTap150msAfterTheOneThatOpenedIt", Answer::OneKey, {{150, '\n'}}, ""},
        KeysCase{"AKeyJustBeforeTheQuestionTakesKeys", Answer::OneKey, {{399, '\n'}}, ""},
        KeysCase{"AKeyRightWhenItTakesKeys", Answer::OneKey, {{400, '\n'}}, "500:Enter"},
        KeysCase{"AHeldKeyWhoseFirstRepeatComesAfterTheWait", Answer::OneKey, stream(500, 1500, 33, '\n'), ""},
        KeysCase{"AHeldKeyReleasedAfterTheWait", Answer::OneKey, stream(300, 700, 33, '\n'), ""},
        KeysCase{"AKeyRightAfterAHeldKeyIsPartOfIt", Answer::OneKey, stream(300, 465, 33, '\n') + std::vector<Typed>{{560, ' '}}, ""},
        KeysCase{"APressAfterAHeldKeyWasReleased", Answer::OneKey, stream(300, 465, 33, '\n') + std::vector<Typed>{{600, '\n'}}, "700:Enter"},
        KeysCase{"TwoQuickTapsAnswerNothing", Answer::OneKey, {{500, '\n'}, {580, '\n'}}, ""},
        KeysCase{"TwoTapsApartAnswerTwice", Answer::OneKey, {{500, '\n'}, {650, ' '}}, "600:Enter 750: "},
        KeysCase{"AScanIsTakenWhole", Answer::Entry,
                 {{500, '3'}, {503, '3'}, {506, '4'}, {509, '\n'}}, "500:3 503:3 506:4 609:Enter"},
        KeysCase{"ADigitTypedWithThePromptsEnterIsDropped", Answer::Entry, {{50, '7'}, {500, '3'}}, "500:3"},
        KeysCase{"AScanStartedTooSoonLosesItsHead", Answer::Entry,
                 {{394, '1'}, {397, '2'}, {400, '3'}, {403, '\n'}}, "400:3 503:Enter"},
        KeysCase{"AHeldEnterAnswersNoPrompt", Answer::Entry, stream(500, 1500, 33, '\n'), ""},
        KeysCase{"KeysTypedAfterAnEnterWaitBehindIt", Answer::Entry, {{500, '1'}, {510, '\n'}, {520, '2'}},
                 "500:1 610:Enter 610:2"},
        KeysCase{"ASecondEnterSoonAfterLetsTheDigitsThrough", Answer::Entry,
                 {{500, '1'}, {510, '\n'}, {520, '2'}, {530, '\n'}}, "500:1 530:2"},
        KeysCase{"OtherKeysDoNotHideAnAnswer", Answer::OneKey, {{500, '\n'}, {501, '\t'}, {502, 'x'}},
                 "600:Enter 600:\t 600:x"},
        KeysCase{"AHeldBackspaceInAnEntryRepeats", Answer::Entry, stream(500, 566, 33, '\b'), "500:\b 533:\b 566:\b"},
        KeysCase{"HiddenAndShownAgainItWaitsAnew", Answer::OneKey, {{500, '\n'}, {900, '\n'}}, "1000:Enter", 200, 450},
        KeysCase{"AKeyWhileHiddenIsNobodys", Answer::Entry, {{500, '1'}, {1000, '2'}}, "1000:2", 450, 600},
        KeysCase{"APressJustBeforeItIsHiddenIsDropped", Answer::OneKey, {{500, '\n'}}, "", 550, -1}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return info.param.name; });

// The dialog's loop wakes when the question starts taking keys, so that it
// can show that it does, and not before.
TEST(QuestionKeys, TellHowLongTheDialogWaits) {
    pclock::use_virtual_time(0);
    QuestionKeys keys = question(Answer::OneKey);
    EXPECT_EQ(keys.wait_ms(), -1);  // not yet shown
    keys.shown();
    EXPECT_EQ(keys.wait_ms(), 400);
    EXPECT_FALSE(keys.taking_keys());
    pclock::sleep_ms(150);
    keys.shown();  // drawn again: the wait goes on
    EXPECT_EQ(keys.wait_ms(), 250);
    pclock::sleep_ms(250);
    EXPECT_TRUE(keys.taking_keys());
    EXPECT_EQ(keys.wait_ms(), -1);
    keys.key('\n');
    EXPECT_EQ(keys.wait_ms(), 100);
    pclock::use_real_time();
}

} // namespace
