// The keys of the terminal as the game gets them: Return and Delete stand for the DOS Enter and
// Backspace, control keys pass, typed characters become their code page 437 codes, and nothing
// typed ever becomes a control code the game acts on.
#include <gtest/gtest.h>

#include "terminal/keys.h"

namespace {

TEST(GameKeys, EachKeyReadBecomesTheDosKeyOrNothing) {
  constexpr char32_t kUp = 0403, kResize = 0632;  // curses' codes for the up arrow and a resize
  const struct {
    Typed typed;
    int key;
    const char* what;
  } cases[] = {
      {{13, false}, 13, "Return"},
      {{10, false}, 13, "line feed"},
      {{kNamedEnter, true}, 13, "keypad Enter"},
      {{8, false}, 8, "Ctrl-H"},
      {{127, false}, 8, "Delete, which most terminals send for Backspace"},
      {{kNamedBackspace, true}, 8, "Backspace named by curses"},
      {{27, false}, 27, "Escape"},
      {{9, false}, 9, "Tab"},
      {{3, false}, 3, "Ctrl-C read as a key"},
      {{0, false}, -1, "Ctrl-Space, the NUL byte"},
      {{kUp, true}, -1, "an arrow"},
      {{kResize, true}, -1, "a resize"},
      {{'a', false}, 'a', "a letter"},
      {{'Z', false}, 'Z', "a capital"},
      {{'!', false}, '!', "a sign"},
      {{U'\u00e9', false}, 0x82, "e acute, code 130"},
      {{U'\u2591', false}, 0xB0, "a light shade"},
      {{U'\u266a', false}, -1, "the note, whose code is Enter's"},
      {{U'\u25d8', false}, -1, "the inverse bullet, whose code is Backspace's"},
      {{U'\u2302', false}, -1, "the house, whose code is Delete's"},
      {{U'\u20ac', false}, -1, "the euro sign, which code page 437 lacks"},
  };
  for (const auto& c : cases) EXPECT_EQ(GameKey(c.typed), c.key) << c.what;
}

}  // namespace
