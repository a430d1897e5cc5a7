// The normal game: levels one press deeper each time, a move allowance per level, a score of the
// moves left over, lives with an extra one every XLIFE levels, and the top ten at game over.
#include <algorithm>
#include <climits>

#include "console/console.h"
#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "records/records.h"

short score = 0;
short levels = 0;
short lives = 0;

namespace {

// The allowance of one colour is sized as for level 17 at most, and of any difficulty as for the
// deepest scramble, 39 presses.
constexpr int kOneColourLevelsHeld = 17;

// Writes `text` over the mark of life k (counted from 1) in `colour`.
void LifeMark(int k, int colour, const char* text) {
  if (k < 1) return;
  if (k > kMostLifeMarks) k = kMostLifeMarks;
  GotoXY(60 + 2 * k, 25);
  TextColour(colour);
  CPrintf("%s", text);
}

// The moves left, after "Remaining Moves: ". A count that falls from three digits to two leaves
// no stray digit behind.
void ShowMovesLeft(int depth, int colour) {
  TextColour(colour);
  if (depth < 100) {
    GotoXY(69, 2);
    CPrintf(" ");
  }
  GotoXY(67, 2);
  CPrintf("  \b\b%d", depth);
}

short Raised(short value, int by) {
  int raised = value + by;
  return static_cast<short>(raised > SHRT_MAX ? SHRT_MAX : raised);
}

// The score enters the table of the current difficulty at the first place it beats, and the
// table is saved whether or not it did. `depth` is the count of moves left when the game ended.
// True when the player's new entry could not be saved.
bool EnterTopTen(int depth) {
  GetHighScores();
  ShowMovesLeft(depth, kLightGrey);
  int place = 0;
  while (place <= 9 && champs[place].score >= score) ++place;
  if (place <= 9) {
    Message("While you are no longer competing, you have established yourself . . .");
    Hold();
    Message("as one of the greatest of all time!!!!");
    Hold();
    Statement(22);
    TextColour(kLightGrey);
    CPrintf("You are #%d on the top ten list!!!", place + 1);
    Hold();
    Message("Please enter your name, oh worthy one: ");
    char playername[kMostNameCharacters + 1];
    GetString(kMostNameCharacters + 1, InputKind::kFreeText, playername);
    // Every place from this one down moves one lower, and the last drops out.
    std::move_backward(champs.begin() + place, champs.end() - 1, champs.end());
    champs[place] = {playername, levels, score};
  }
  return !PutHighScores() && place <= 9;
}

// The moves allowed on the level being played.
int Allowance() {
  int LEVELS = levels;
  if (nocolours == 1 && levels >= kOneColourLevelsHeld) LEVELS = kOneColourLevelsHeld;
  if (LEVELS > kMostScramble) LEVELS = kMostScramble;
  return nocolours * LEVELS + GRACE;
}

// A fresh board screen with the level's scramble, and the ON colours at its left.
void StartLevel() {
  InitBoard(nocolours);
  DisplayBoard(BoardLayout::kNormalGame, levels, score, lives);
  GenerateGame(levels);
  TextColour(kLightGrey);
  GotoXY(1, 8);
  CPrintf("ACTIVE COLOURS:");
  for (int k = 1; k <= nocolours; ++k) {
    GotoXY(5, 8 + 2 * k);
    TextColour(lightcolour[k]);
    CPrintf("\xDB");
  }
  TextColour(kLightGrey);
}

// Moves until the board is solved, the allowance `depth` is spent or the player presses 'z';
// returns the moves left.
int PlayLevel(int depth) {
  char button;
  do {
    ShowMovesLeft(depth, kLightGrey);
    button = GetMove(Reach::kCross);
    if (button == 'z') break;
    ShowLastMove(board[movey][movex]);
    --depth;
  } while (Check() == 0 && depth != 0);
  return depth;
}

// The moves left join the score, every XLIFE levels a life is gained, and the next level is one
// press deeper.
void LevelSolved(int depth) {
  Tune(Cue::kThreeNote);
  score = Raised(score, depth);
  ShowMovesLeft(depth, kBlinkingLightGrey);
  if (levels % XLIFE == 0) {
    LifeMark(lives + 1, kBlinkingLightGrey, "\xEA ");
    lives = Raised(lives, 1);
  }
  levels = Raised(levels, 1);
  Message("Success!  We will proceed to greater challenges . . .");
  Wait(1100);
  GotoXY(67, 2);
  TextColour(kLightGrey);
  CPrintf("   ");
  GotoXY(67, 1);
  TextColour(kBlinkingLightGrey);
  CPrintf("   \b\b\b%d", score);
  Wait(1100);
  // A life just gained stops blinking.
  LifeMark(lives, kLightGrey, "\xEA ");
}

// The allowance is spent: a life is lost and the level is played again.
void LifeLost(int depth) {
  Tune(Cue::kTwoNote);
  --lives;
  LifeMark(lives + 1, kBlinkingLightGrey, "\xEA ");
  ShowMovesLeft(depth, kBlinkingLightGrey);
  Message("There has been a loss of life.  Let us bow our heads . . .");
  Hold();
  // The lost life's mark goes, unless the ninth mark still stands for nine lives or more.
  if (lives >= kMostLifeMarks)
    LifeMark(lives + 1, kLightGrey, "\xEA ");
  else
    LifeMark(lives + 1, kLightGrey, "  ");
}

}  // namespace

void PlayGame() {
  ClearScreen();
  score = 0;
  levels = firstlevel;
  lives = static_cast<short>(firstlevel / XLIFE + 3);
  int depth = 0;
  bool quit = false;
  while (lives > 0 && !quit) {
    StartLevel();
    depth = PlayLevel(Allowance());
    if (Check() != 0)
      LevelSolved(depth);
    else if (depth == 0)
      LifeLost(depth);
    else
      quit = true;
  }
  const bool entrylost = EnterTopTen(depth);
  DisplayBoard(BoardLayout::kNormalGame, levels, score, lives);
  Message("                                    GAME OVER");
  if (entrylost) {
    Statement(23);
    Printf("Your place on the top ten could not be saved: the table on disk is unchanged.");
  }
  Pause();
}
