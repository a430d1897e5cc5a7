// The practice game: level after level with no allowance and no lives, and at the right of the
// board a hint, the next press on the way back to the solved board.
//
// The hints are a stack kept in the move record: the scramble's presses first, its last press on
// top, and every press against the hint pushed on top of them so that it is hinted next and can
// be undone. Following the hint pops it. The record holds the stack in entries 1 to 39: once a
// press against the hint finds it full, the player is told, and for the rest of the level the
// hint is the first press of a fewest-press way from the board on screen instead, and the count
// beside "Remaining Moves: " the number of those presses.
//
// Below the hint stands the fewest presses from the board on screen, after every press.
#include <algorithm>
#include <climits>

#include "console/console.h"
#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "records/records.h"

namespace {

// The fewest presses from the board on screen, below the hint.
void ShowFewest(const Solution& fewest) {
  TextColour(kLightGrey);
  GotoXY(69, 10);
  CPrintf("  \b\b%d", fewest.presses);
}

}  // namespace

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
    GotoXY(61, 10);
    CPrintf("Fewest: ");
    Solution fewest = FewestPresses(LightsNow());
    ShowFewest(fewest);
    bool stackfull = false;
    for (;;) {
      TextColour(kLightGrey);
      GotoXY(69, 8);
      CPrintf("%c", stackfull ? FirstPress(fewest) : gamerecord[depth]);
      GotoXY(67, 2);
      CPrintf("  \b\b%d", stackfull ? fewest.presses : depth);
      char button = GetMove(Reach::kCross);
      if (button == 'z') {
        getout = true;
        break;
      }
      char letter = Ucase(button);
      if (!stackfull) {
        if (letter == gamerecord[depth]) {
          --depth;
        } else if (depth < kMostScramble) {
          gamerecord[++depth] = letter;
        } else {
          stackfull = true;
          Statement(23);
          Printf("The hint stack is full: from now on the hint follows the fewest presses.");
        }
      }
      ShowLastMove(board[movey][movex]);
      fewest = FewestPresses(LightsNow());
      ShowFewest(fewest);
      if (Check() != 0) break;
    }
    if (stackfull) Statement(23);
    // 'z' on a board that is already solved still counts the level as solved.
    if (Check() == 0) break;
    if (levels < SHRT_MAX) ++levels;
    SayLevelSolved();
    Hold();
    if (getout) break;
  }
  ShowGameOver(BoardLayout::kPractice);
  Pause();
}
