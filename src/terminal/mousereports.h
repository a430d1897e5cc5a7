// Mouse reports among the keys. A terminal tells of a mouse event by a control sequence in the
// key stream: ESC [ < b ; x ; y M (or m) in the SGR form, ESC [ M b x y in the old X10 form,
// ESC [ b ; x ; y M in the urxvt form. Curses takes apart the reports the game asked for; a report
// the game never asked for (its mouse off, a terminal left reporting by another program) or one
// in another form than curses expects is taken out here whole, so that none of its characters is
// ever read as a key.
#pragma once

#include <vector>

// One character as the key reader has it: a code point, or a key that curses named (an arrow, a
// function key: `value` is then curses' code for it).
struct Typed {
  char32_t value = 0;
  bool named = false;
  bool operator==(const Typed&) const = default;
};

class ReportFilter {
 public:
  // Takes the next character read. The characters that turn out to be keys go onto `keys`, in
  // the order typed; those that may still be the start of a report are held.
  void Take(Typed typed, std::vector<Typed>& keys);
  // True while the characters held are more than an Escape and could still be a report whose
  // rest has not come yet.
  bool Midway() const { return state_ != State::kIdle && state_ != State::kEscape; }
  // Something else comes (or nothing more will): whatever is held was keys after all (an
  // Escape the player struck, perhaps followed by '['), and goes onto `keys`; the head of a
  // report that waited for its rest (Pause) is dropped.
  void Flush(std::vector<Typed>& keys);
  // Nothing more has come for now. An Escape held (perhaps with '[') was struck by the player
  // and goes onto `keys`; a report begun stays held for its rest, which a slow link may bring
  // long after. Such a head is a report's for certain: if what comes next does not end it, it
  // is dropped, never taken as keys.
  void Pause(std::vector<Typed>& keys);

 private:
  enum class State { kIdle, kEscape, kBracket, kNumbers, kX10 };
  // A report longer than this is none: the numbers of a real one have a few digits each.
  static constexpr int kLongest = 24;

  void Hold(Typed typed) { held_.push_back(typed); }
  // Holds `typed`, which takes the report on to `next`.
  void Hold(Typed typed, State next) {
    held_.push_back(typed);
    state_ = next;
  }
  void Drop();

  State state_ = State::kIdle;
  std::vector<Typed> held_;
  bool sgr_ = false;  // kNumbers: after ESC [ <, which may also end with m (a release)
  int fields_ = 0;    // kNumbers: the numbers begun so far
  int digits_ = 0;    // kNumbers: the digits of the number being read
  bool waited_ = false;  // what is held has waited over a pause for its rest
};
