// Inside the front end: which of the keys typed at an open dialog it takes
// (question_keys.cpp), decided on the platform clock (pclock.h), so that
// the rules hold in virtual time as they do in real time.
//
// A question takes no key until it has been on the screen for
// kQuestionDwellMs without a break: keys typed ahead of it, with the key
// that opened it or as a quick second tap, are read and dropped, and leave
// no trace in the answer. Hidden (the terminal too small for the panel), it
// takes none either, and shown again it waits the whole time anew.
//
// A key that answers the question (a message's Enter, Space or Esc; a
// prompt's Enter or Esc) is taken only when it stands alone among them: no
// other answering key came within kKeyRepeatGapMs before it, and none
// follows within that time after it. A held key is a stream of keys that
// many milliseconds apart, so it answers nothing, neither with its first
// repeat (which may come after a pause as long as the dwell) nor with its
// last; a single press answers once that time has passed.
//
// Other keys (a prompt's digits) are taken at once, in the order typed,
// however quick: a scanner types its digits and Enter a few milliseconds
// apart, and its scan is taken whole.
#pragma once

#include "pclock.h"

#include <deque>
#include <optional>

namespace cvi_screen {

constexpr pclock::Millis kQuestionDwellMs = 400;
// A terminal repeats a held key every 30 to 50 ms; people tap slower.
constexpr pclock::Millis kKeyRepeatGapMs = 100;

class QuestionKeys {
public:
    // `answers` tells the keys that answer the question.
    explicit QuestionKeys(bool (*answers)(int ch)) : answers_(answers) {}

    // The question is on the screen from now (again, after it was hidden):
    // its dwell starts. Called again while it stays shown, it changes
    // nothing.
    void shown();
    // The question is off the screen: the keys that come are nobody's.
    void hidden();
    // Whether the question has been shown for its dwell.
    bool taking_keys() const;

    // A key read now.
    void key(int ch);
    // The next key the question takes, once it is due.
    std::optional<int> next();
    // Milliseconds until the passing of time alone changes something (the
    // dwell ends, a key becomes due); -1 when nothing waits on time.
    pclock::Millis wait_ms() const;

private:
    void settle(pclock::Millis now);

    bool (*answers_)(int ch);
    bool shown_ = false;
    pclock::Millis shown_at_ = 0;
    std::optional<pclock::Millis> last_answer_;  // the latest answering key read
    struct Taken {
        int ch;
        std::optional<pclock::Millis> lone_since;  // an answering key not yet sure to stand alone
    };
    std::deque<Taken> taken_;  // in the order typed
};

} // namespace cvi_screen
