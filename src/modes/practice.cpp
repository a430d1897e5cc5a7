// The practice game: level after level with no allowance and no lives, and at the right of the
// board a hint, the next press on the way back to the solved board.
//
// The hints are a stack kept in the move record: the scramble's presses first, its last press on
// top, and every press against the hint pushed on top of them so that it is hinted next and can
// be undone. Following the hint pops it. The record holds the stack in entries 1 to 39; a press
// against the hint with the stack already 39 deep still moves the lights but is not pushed, so
// the hint and the count stay as they were.
#include <algorithm>
#include <climits>

#include "console/console.h"
#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "records/records.h"

void PlayPrac() {
  ClearScreen();
  score = 0;
  // A starting depth below 1 would replay a board file instead of scrambling.
  levels = std::max<short>(firstlevel, 1);
  bool getout = false;
  for (;;) {
    // A level deeper than the record is scrambled as deep as the record holds.
    short depth = static_cast<short>(std::min<int>(levels, kMostScramble));
    InitBoard(nocolours);
    DisplayBoard(BoardLayout::kPractice, levels, score, lives);
    GenerateGame(depth);
    TextColour(kLightGrey);
    GotoXY(62, 8);
    CPrintf("Hint: ");
    for (;;) {
      TextColour(kLightGrey);
      GotoXY(69, 8);
      CPrintf("%c", gamerecord[depth]);
      GotoXY(67, 2);
      CPrintf("  \b\b%d", depth);
      char button = GetMove(Reach::kCross);
      if (button == 'z') {
        getout = true;
        break;
      }
      char letter = Ucase(button);
      if (letter == gamerecord[depth]) {
        --depth;
      } else if (depth < kMostScramble) {
        gamerecord[++depth] = letter;
      }
      ShowLastMove(board[movey][movex]);
      if (Check() != 0) break;
    }
    // 'z' on a board that is already solved still counts the level as solved.
    if (Check() == 0) break;
    if (levels < SHRT_MAX) ++levels;
    Message("Success!  We will proceed to greater challenges . . .");
    Hold();
    if (getout) break;
  }
  DisplayBoard(BoardLayout::kPractice, levels, score, lives);
  Message("                                    GAME OVER");
  Pause();
}
