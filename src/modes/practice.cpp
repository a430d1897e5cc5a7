// The practice game: level after level with no allowance and no lives, and at the right of the
// board a hint, the next press on the way back to the solved board.
//
// The hints are a stack kept in the move record: the scramble's presses first, its last press on
// top, and every press against the hint pushed on top of them so that it is hinted next and can
// be undone. Following the hint pops it. The record holds the stack in entries 1 to 39: once a
// press against the hint finds it full, or (with two or three colours, where a press is not
// undone by one more) the stack runs out on a board not yet solved, the player is told, and for
// the rest of the level the hint is the first press of a fewest-press way from the board on
// screen instead, and the count beside "Remaining Moves: " the number of those presses.
//
// Below the hint stands the fewest presses from the board on screen, after every press.
//
// Having no score, practice shows more on request: '?' marks under each light the presses of a
// fewest-press way from the board on screen (with two or three colours, how many times), kept up
// to date after every press until '?' is struck again; '!' starts the level again from its
// scramble; Backspace takes back the last press, and the hints with it, as often as there are
// presses to take back.
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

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

// The practice keys: the way marked or not, the level started again, the last press taken back.
constexpr char kWayKey = '?', kAgainKey = '!';
constexpr const char* kPracticeKeys = "?!\b";  // and kTakeBackKey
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

// The practice keys, on the free rows above the board.
void ShowPracticeKeys() {
  TextColour(kLightGrey);
  GotoXY(1, 4);
  CPrintf("%s", kTakeBackHelp);
  GotoXY(1, 5);
  CPrintf("'?' marks the way, '!' starts again");
}

// Where the hint comes from: the top of the hint stack, or, once the stack is full or has run
// out on a board not yet solved, the first press of a fewest-press way from the board on screen.
enum class HintFrom { kStack, kFewest };

// How a level stands beside its board: what a press changes and Backspace gives back.
struct Standing {
  short depth = 0;  // the top of the hint stack
  HintFrom hint = HintFrom::kStack;
  char lastmove = ' ';  // the letter beside "LAST MOVE: "
};

// The practice game in play: the board and how its level stands, the board and standing before
// each press that stands (for Backspace), and what the level started from (for '!').
struct Level {
  const Settings& settings;
  Board& b;
  bool wayshown = false;  // '?' on: the way stays marked from level to level
  Standing now;
  Solution fewest{};
  std::vector<std::pair<Board, Standing>> taken;
  Board start;
  Standing started;
};

// The notice on row 23 while the hint follows the fewest presses.
constexpr char kStackFull[] = "The hint stack is full: from now on the hint follows the fewest presses.";
constexpr char kStackRunOut[] = "The hint stack has run out: from now on the hint follows the fewest presses.";

// Scrambles the level of `run` (as deep as its number, or as the record holds when that is
// less) on a fresh board screen, and draws its labels and fewest presses.
void SetUpLevel(Level& level, const GameRun& run) {
  Board& b = level.b;
  InitBoard(b, level.settings.nocolours);
  DisplayGameBoard(BoardLayout::kPractice, run.levels, run.score, run.lives);
  // A level deeper than the record is scrambled as deep as the record holds.
  level.now = Standing{static_cast<short>(std::min<int>(run.levels, kMostScramble))};
  GenerateGame(b, level.now.depth, LightsOf(level.settings));
  ShowPracticeKeys();
  level.start = b;
  level.started = level.now;
  level.taken.clear();
  TextColour(kLightGrey);
  GotoXY(62, 8);
  CPrintf("Hint: ");
  GotoXY(61, 10);
  CPrintf("Fewest: ");
  level.fewest = FewestPresses(LightsNow(b));
  ShowFewest(level.fewest);
  if (level.wayshown) ShowWay(b, level.fewest, true);
}

// The hint and the count beside "Remaining Moves: ", before a move.
void ShowHint(const Level& level) {
  const bool fewest = level.now.hint == HintFrom::kFewest;
  TextColour(kLightGrey);
  GotoXY(69, 8);
  CPrintf("%c", fewest ? FirstPress(level.fewest) : level.b.gamerecord[level.now.depth]);
  GotoXY(67, 2);
  CPrintf("  \b\b%d", fewest ? level.fewest.presses : level.now.depth);
}

// What follows the board after a press: the last move, the fewest presses, the way if marked.
void ShowAfterPress(Level& level) {
  ShowLastMove(level.now.lastmove);
  level.fewest = FewestPresses(LightsNow(level.b));
  ShowFewest(level.fewest);
  if (level.wayshown) ShowWay(level.b, level.fewest, true);
}

// The hint stack after a press of `letter`: the hint followed pops it, any other press is pushed.
// A press that finds the stack full, or a pop that empties it on a board still unsolved, hands
// the hint to the fewest presses for the rest of the level, and says so.
void FollowPress(Level& level, char letter) {
  Standing& now = level.now;
  char* stack = level.b.gamerecord;
  if (now.hint == HintFrom::kFewest) return;
  if (letter == stack[now.depth]) {
    --now.depth;
    if (now.depth > 0 || Check(level.b) != 0) return;
  } else if (now.depth < kMostScramble) {
    stack[++now.depth] = letter;
    return;
  }
  now.hint = HintFrom::kFewest;
  Statement(23);
  Printf("%s", now.depth == 0 ? kStackRunOut : kStackFull);
}

// The board and its standing as `board` and `standing` hold them, drawn again, with the notice
// of row 23 as that standing has it.
void GoBackTo(Level& level, const Board& board, const Standing& standing) {
  if (standing.hint != level.now.hint) Statement(23);
  level.b = board;
  level.now = standing;
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x) ShowLight(level.b, y, x, LightsOf(level.settings));
  ShowAfterPress(level);
}

// A key of practice alone: '?' marks the way or hides it, '!' starts the level again from its
// scramble, Backspace takes back the last press that stands, hints and all.
void PracticeKey(Level& level, char key) {
  if (key == kWayKey) {
    level.wayshown = !level.wayshown;
    ShowWay(level.b, level.fewest, level.wayshown);
  } else if (key == kAgainKey) {
    level.taken.clear();
    GoBackTo(level, level.start, level.started);
  } else if (!level.taken.empty()) {
    const auto [board, standing] = level.taken.back();
    level.taken.pop_back();
    GoBackTo(level, board, standing);
  }
}

// Moves until the board is solved (true) or 'z' (false).
bool PlayLevel(Level& level) {
  for (;;) {
    ShowHint(level);
    const Board before = level.b;
    const char button = GetMove(level.b, Reach::kCross, LightsOf(level.settings), kPracticeKeys);
    if (button == 'z') return false;
    if (button < 'a' || button > 'y') {
      PracticeKey(level, button);
      continue;
    }
    level.taken.emplace_back(before, level.now);
    level.now.lastmove = level.b.board[level.b.movey][level.b.movex];
    FollowPress(level, UpperCaseLetter(button));
    ShowAfterPress(level);
    if (Check(level.b) != 0) return true;
  }
}

}  // namespace

void PlayPrac(const Settings& settings, Board& b, GameRun& run) {
  ClearScreen();
  run = GameRun{};
  // A starting depth below 1 would replay a board file instead of scrambling.
  run.levels = std::max<short>(settings.firstlevel, 1);
  Level level{settings, b, false, {}, {}, {}, {}, {}};
  for (;;) {
    SetUpLevel(level, run);
    const bool getout = !PlayLevel(level);
    if (level.now.hint == HintFrom::kFewest) Statement(23);
    // 'z' on a board that is already solved still counts the level as solved.
    if (Check(b) == 0) break;
    if (run.levels < SHRT_MAX) ++run.levels;
    SayLevelSolved();
    Hold();
    if (getout) break;
  }
  ShowGameOver(BoardLayout::kPractice, run);
  Pause();
}
