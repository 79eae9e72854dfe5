// The rules of the keys that a question takes (question_keys.h).
#include "question_keys.h"

#include <algorithm>

namespace cvi_screen {

namespace {

using Pending = std::optional<pclock::Millis>;

} // namespace

void QuestionKeys::shown() {
    if (shown_) return;
    shown_ = true;
    shown_at_ = pclock::now_ms();
}

void QuestionKeys::hidden() {
    settle(pclock::now_ms());
    shown_ = false;
    // An answering key not yet sure goes with the question's screen.
    std::erase_if(taken_, [](const Taken& t) { return t.lone_since.has_value(); });
}

bool QuestionKeys::taking_keys() const { return shown_ && pclock::now_ms() - shown_at_ >= kQuestionDwellMs; }

// An answering key that no other followed within the gap stands alone.
void QuestionKeys::settle(pclock::Millis now) {
    for (Taken& t : taken_)
        if (t.lone_since && now - *t.lone_since >= kKeyRepeatGapMs) t.lone_since.reset();
}

void QuestionKeys::key(int ch) {
    const pclock::Millis now = pclock::now_ms();
    settle(now);
    if (!answers_(ch)) {
        if (taking_keys()) taken_.push_back({ch, Pending()});
        return;
    }
    const bool close_to_last = last_answer_ && now - *last_answer_ < kKeyRepeatGapMs;
    last_answer_ = now;
    const auto waiting = std::find_if(taken_.begin(), taken_.end(), [](const Taken& t) { return t.lone_since; });
    if (waiting != taken_.end()) {
        taken_.erase(waiting);  // followed within the gap: the two are a held key's
        return;
    }
    if (taking_keys() && !close_to_last) taken_.push_back({ch, now});
}

std::optional<int> QuestionKeys::next() {
    settle(pclock::now_ms());
    if (taken_.empty() || taken_.front().lone_since) return std::nullopt;
    const int ch = taken_.front().ch;
    taken_.pop_front();
    return ch;
}

pclock::Millis QuestionKeys::wait_ms() const {
    const pclock::Millis now = pclock::now_ms();
    if (!taken_.empty()) {
        const Pending& since = taken_.front().lone_since;
        return since ? std::max<pclock::Millis>(0, *since + kKeyRepeatGapMs - now) : 0;
    }
    if (shown_ && !taking_keys()) return shown_at_ + kQuestionDwellMs - now;
    return -1;
}

} // namespace cvi_screen
