// The making of a puzzle: a random scramble recorded in the move record, or the replay of a
// board file's letters.
#include <algorithm>

#include "console/console.h"
#include "engine/engine.h"
#include "platform/platform.h"

char gamerecord[kRecordSize];

namespace {

// Every making of a puzzle starts with an empty record and a generator seeded from the clock.
void Begin() {
  InitGameRecord();
  SeedRandom(static_cast<unsigned>(CalendarSeconds()));
}

// Presses light (movey, movex) `times` times with `reach`, unless it is the light pressed last
// and the board has one colour, where the press would undo that one. True when it pressed.
bool PressUnlessUndoing(int& lastmovey, int& lastmovex, int times, Reach reach) {
  if (boardcolours == 1 && movey == lastmovey && movex == lastmovex) return false;
  lastmovey = movey;
  lastmovex = movex;
  for (int t = 0; t < times; ++t) Press(movey, movex, reach);
  return true;
}

void ThrowAwayKeys() {
  while (KeyWaiting()) ReadKey();
}

}  // namespace

void GenerateGame(int level) {
  int lastmovex = 0;
  int lastmovey = 0;
  Begin();
  const int presses = std::min(level, kMostScramble);
  // A scramble turns each light back by one step: N presses of N + 1 states.
  const int times = boardcolours > 1 ? boardcolours : 1;
  for (int applied = 0; applied < presses;) {
    movey = Random() % 5 + 1;
    movex = Random() % 5 + 1;
    if (PressUnlessUndoing(lastmovey, lastmovex, times, Reach::kCross))
      gamerecord[++applied] = board[movey][movex];
  }
  ThrowAwayKeys();
}

void GenerateGame(TextStream& moves, Reach reach) {
  int lastmovex = 0;
  int lastmovey = 0;
  Begin();
  for (;;) {
    const int c = moves.GetChar();
    if (c == EOF || c == ' ') break;
    const char letter = Lcase(static_cast<char>(c));
    // Only the letters of the lights press anything.
    if (letter < 'a' || letter > 'y') continue;
    const int n = letter - 'a';
    movex = n % 5 + 1;
    movey = n / 5 + 1;
    PressUnlessUndoing(lastmovey, lastmovex, 1, reach);
  }
  ThrowAwayKeys();
}
