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
//
// Having no score, practice shows more on request: '?' marks under each light the presses of a
// fewest-press way from the board on screen (with two or three colours, how many times), kept up
// to date after every press until '?' is struck again; '!' starts the level again from its
// scramble.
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

// The practice keys: the way marked or not, and the level started again.
constexpr char kWayKey = '?', kAgainKey = '!';
constexpr const char* kPracticeKeys = "?!";
// The mark under a light pressed once by the way with one colour.
constexpr char kWayMark = '\x18';

// Under each light, the presses of `way` when `shown` (its mark with one colour, else how many
// times), blank otherwise.
void ShowWay(const Board& b, const Solution& way, bool shown) {
  TextColour(kYellow);
  for (int y = 1; y <= 5; ++y) {
    for (int x = 1; x <= 5; ++x) {
      const signed char times = way.times[y - 1][x - 1];
      char mark = ' ';
      if (shown && times > 0) mark = b.boardcolours == 1 ? kWayMark : static_cast<char>('0' + times);
      GotoXY(LightColumn(x) + 1, LightRow(y) + 1);
      CPrintf("%c", mark);
    }
  }
}

// The practice keys, on the free row above the board.
void ShowPracticeKeys() {
  TextColour(kLightGrey);
  GotoXY(1, 5);
  CPrintf("'?' marks the way, '!' starts again");
}

}  // namespace

void PlayPrac(const Settings& settings, Board& b, GameRun& run) {
  const LightColours lightcolour = LightsOf(settings);
  short& levels = run.levels;
  ClearScreen();
  run = GameRun{};
  // A starting depth below 1 would replay a board file instead of scrambling.
  levels = std::max<short>(settings.firstlevel, 1);
  bool getout = false;
  bool wayshown = false;  // '?' on: the way stays marked from level to level
  for (;;) {
    // A level deeper than the record is scrambled as deep as the record holds.
    short depth = static_cast<short>(std::min<int>(levels, kMostScramble));
    InitBoard(b, settings.nocolours);
    DisplayGameBoard(BoardLayout::kPractice, levels, run.score, run.lives);
    GenerateGame(b, depth, lightcolour);
    ShowPracticeKeys();
    // The level as its scramble left it, for '!'.
    const short scrambled = depth;
    const Board start = b;
    TextColour(kLightGrey);
    GotoXY(62, 8);
    CPrintf("Hint: ");
    GotoXY(61, 10);
    CPrintf("Fewest: ");
    Solution fewest = FewestPresses(LightsNow(b));
    ShowFewest(fewest);
    if (wayshown) ShowWay(b, fewest, true);
    bool stackfull = false;
    for (;;) {
      TextColour(kLightGrey);
      GotoXY(69, 8);
      CPrintf("%c", stackfull ? FirstPress(fewest) : b.gamerecord[depth]);
      GotoXY(67, 2);
      CPrintf("  \b\b%d", stackfull ? fewest.presses : depth);
      char button = GetMove(b, Reach::kCross, lightcolour, kPracticeKeys);
      if (button == 'z') {
        getout = true;
        break;
      }
      if (button == kWayKey) {
        wayshown = !wayshown;
        ShowWay(b, fewest, wayshown);
        continue;
      }
      if (button == kAgainKey) {
        b = start;
        depth = scrambled;
        for (int y = 1; y <= 5; ++y)
          for (int x = 1; x <= 5; ++x) ShowLight(b, y, x, lightcolour);
        if (stackfull) Statement(23);
        stackfull = false;
        ShowLastMove(' ');
        fewest = FewestPresses(LightsNow(b));
        ShowFewest(fewest);
        if (wayshown) ShowWay(b, fewest, true);
        continue;
      }
      char letter = UpperCaseLetter(button);
      if (!stackfull) {
        if (letter == b.gamerecord[depth]) {
          --depth;
        } else if (depth < kMostScramble) {
          b.gamerecord[++depth] = letter;
        } else {
          stackfull = true;
          Statement(23);
          Printf("The hint stack is full: from now on the hint follows the fewest presses.");
        }
      }
      ShowLastMove(b.board[b.movey][b.movex]);
      fewest = FewestPresses(LightsNow(b));
      ShowFewest(fewest);
      if (wayshown) ShowWay(b, fewest, true);
      if (Check(b) != 0) break;
    }
    if (stackfull) Statement(23);
    // 'z' on a board that is already solved still counts the level as solved.
    if (Check(b) == 0) break;
    if (levels < SHRT_MAX) ++levels;
    SayLevelSolved();
    Hold();
    if (getout) break;
  }
  ShowGameOver(BoardLayout::kPractice, run);
  Pause();
}
