// The making of a puzzle: a random scramble recorded in the move record, or the replay of a
// board file's letters.
#include <algorithm>

#include "console/console.h"
#include "engine/engine.h"
#include "platform/platform.h"
#include "records/records.h"

char gamerecord[kRecordSize];
int wildcat = 0;

void GenerateGame(int level) {
  int lastmovex = 0;
  int lastmovey = 0;
  InitGameRecord();
  SeedRandom(static_cast<unsigned>(CalendarSeconds()));
  const int presses = std::min(level, kMostScramble);
  int applied = 0;
  for (;;) {
    if (level > 0) {
      if (applied == presses) break;
      movey = Random() % 5 + 1;
      movex = Random() % 5 + 1;
    } else {
      int c = reading.GetChar();
      if (c == EOF || c == ' ') break;
      char letter = Lcase(static_cast<char>(c));
      // Only the letters of the lights press anything.
      if (letter < 'a' || letter > 'y') continue;
      int n = letter - 'a';
      movex = n % 5 + 1;
      movey = n / 5 + 1;
    }
    // With one colour a second press of the same light would undo the first.
    if (nocolours == 1 && movey == lastmovey && movex == lastmovex) continue;
    lastmovey = movey;
    lastmovex = movex;
    // A scramble turns each light back by one step: N presses of N + 1 states.
    const int twice = (level > 0 && nocolours > 1) ? nocolours : 1;
    for (int t = 0; t < twice; ++t) {
      Press(movey, movex, wildcat == 0 ? Reach::kCross : Reach::kSingleLight);
    }
    if (level > 0) gamerecord[++applied] = board[movey][movex];
  }
  while (KeyWaiting()) ReadKey();
}
