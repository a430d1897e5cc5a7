// Mouse reports among the keys, taken out whole.
#include "terminal/mousereports.h"

namespace {

constexpr char32_t kEscape = 27;

bool Is(Typed typed, char32_t c) { return !typed.named && typed.value == c; }
bool Digit(Typed typed) { return !typed.named && typed.value >= '0' && typed.value <= '9'; }

}  // namespace

void ReportFilter::Take(Typed typed, std::vector<Typed>& keys) {
  switch (state_) {
    case State::kIdle:
      if (Is(typed, kEscape))
        Hold(typed, State::kEscape);
      else
        keys.push_back(typed);
      return;
    case State::kEscape:
      if (Is(typed, '[')) {
        Hold(typed, State::kBracket);
        return;
      }
      break;
    case State::kBracket:
      if (Is(typed, '<') || Digit(typed)) {
        Hold(typed, State::kNumbers);
        sgr_ = Is(typed, '<');
        fields_ = 1;
        digits_ = sgr_ ? 0 : 1;
        return;
      }
      if (Is(typed, 'M')) {
        Hold(typed, State::kX10);
        return;
      }
      break;
    case State::kNumbers:
      if (Digit(typed) && held_.size() < kLongest) {
        Hold(typed);
        ++digits_;
        return;
      }
      if (Is(typed, ';') && digits_ > 0 && fields_ < 3) {
        Hold(typed);
        ++fields_;
        digits_ = 0;
        return;
      }
      if (fields_ == 3 && digits_ > 0 && (Is(typed, 'M') || (sgr_ && Is(typed, 'm')))) {
        Drop();
        return;
      }
      break;
    case State::kX10:
      // The button and the cell, each a character from 32 on.
      if (!typed.named && typed.value >= 32) {
        Hold(typed);
        if (held_.size() == 6) Drop();
        return;
      }
      break;
  }
  // Not a report after all: what was held is keys (or, when it waited for its rest, the broken
  // head of a report, dropped), and this character starts afresh.
  Flush(keys);
  Take(typed, keys);
}

void ReportFilter::Flush(std::vector<Typed>& keys) {
  if (!waited_) keys.insert(keys.end(), held_.begin(), held_.end());
  Drop();
}

void ReportFilter::Pause(std::vector<Typed>& keys) {
  if (Midway())
    waited_ = true;
  else
    Flush(keys);
}

void ReportFilter::Drop() {
  held_.clear();
  state_ = State::kIdle;
  waited_ = false;
}
