// The rules of the keys that answer a question (question_keys.h).
#include "question_keys.h"

#include <algorithm>

namespace cvi_screen {

void QuestionKeys::shown() {
    if (shown_) return;
    shown_ = true;
    shown_at_ = pclock::now_ms();
}

void QuestionKeys::hidden() {
    settle(pclock::now_ms());
    shown_ = false;
    candidate_.reset();
}

bool QuestionKeys::taking_keys() const { return shown_ && pclock::now_ms() - shown_at_ >= kQuestionDwellMs; }

// A lone key whose time after it has passed is taken.
void QuestionKeys::settle(pclock::Millis now) {
    if (candidate_ && now - candidate_->at >= kKeyRepeatGapMs) {
        taken_.push_back(candidate_->ch);
        candidate_.reset();
    }
}

void QuestionKeys::key(int ch) {
    const pclock::Millis now = pclock::now_ms();
    settle(now);
    const bool close_to_last = last_key_ && now - *last_key_ < kKeyRepeatGapMs;
    last_key_ = now;
    if (!taking_keys()) {
        candidate_.reset();
        return;
    }
    if (answer_ == Answer::Entry) {
        taken_.push_back(ch);
        return;
    }
    if (candidate_ || close_to_last) {
        candidate_.reset();  // a key that follows within the gap: the two are a held key's
        return;
    }
    candidate_ = Candidate{ch, now};
}

std::optional<int> QuestionKeys::next() {
    settle(pclock::now_ms());
    if (taken_.empty()) return std::nullopt;
    const int ch = taken_.front();
    taken_.pop_front();
    return ch;
}

pclock::Millis QuestionKeys::wait_ms() const {
    const pclock::Millis now = pclock::now_ms();
    if (!taken_.empty()) return 0;
    if (candidate_) return std::max<pclock::Millis>(0, candidate_->at + kKeyRepeatGapMs - now);
    if (shown_ && !taking_keys()) return shown_at_ + kQuestionDwellMs - now;
    return -1;
}

} // namespace cvi_screen
