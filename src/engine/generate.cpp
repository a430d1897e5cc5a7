// The making of a puzzle: a random scramble recorded in the move record, or the replay of a
// board file's letters.
#include <algorithm>
#include <string_view>

#include "console/console.h"
#include "engine/engine.h"
#include "platform/platform.h"

namespace {

// Every making of a puzzle starts with an empty record and a generator seeded from the clock.
void Begin(Board& b) {
  InitGameRecord(b);
  SeedRandom(static_cast<unsigned>(CalendarSeconds()));
}

// Presses light (y, x) `times` times with `reach`, unless it is the light pressed last and the
// board has one colour, where the press would undo that one. True when it pressed.
bool PressUnlessUndoing(Board& b, int y, int x, int& lasty, int& lastx, int times, Reach reach,
                        LightColours lightcolour) {
  if (b.boardcolours == 1 && y == lasty && x == lastx) return false;
  lasty = y;
  lastx = x;
  for (int t = 0; t < times; ++t) Press(b, y, x, reach, lightcolour);
  return true;
}

}  // namespace

void GenerateGame(Board& b, int level, LightColours lightcolour) {
  int lastx = 0;
  int lasty = 0;
  Begin(b);
  const int presses = std::min(level, kMostScramble);
  // A scramble turns each light back by one step: N presses of N + 1 states.
  const int times = b.boardcolours > 1 ? b.boardcolours : 1;
  for (int applied = 0; applied < presses;) {
    const int y = Random() % 5 + 1;
    const int x = Random() % 5 + 1;
    if (PressUnlessUndoing(b, y, x, lasty, lastx, times, Reach::kCross, lightcolour))
      b.gamerecord[++applied] = b.board[y][x];
  }
  ThrowAwayKeys();
}

void ReplayMoves(Board& b, std::string_view moves, Reach reach, LightColours lightcolour) {
  int lastx = 0;
  int lasty = 0;
  Begin(b);
  for (const char c : moves) {
    const char letter = LowerCaseLetter(c);
    // Only the letters of the lights press anything.
    if (letter < 'a' || letter > 'y') continue;
    const int n = letter - 'a';
    PressUnlessUndoing(b, n / 5 + 1, n % 5 + 1, lasty, lastx, 1, reach, lightcolour);
  }
  ThrowAwayKeys();
}
