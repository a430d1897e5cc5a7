// The normal game: levels one press deeper each time, a move allowance per level, a score of the
// moves left over, lives with an extra one every XLIFE levels, and the top ten at game over.
#include <algorithm>
#include <climits>

#include "console/console.h"
#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "records/records.h"

namespace {

// The allowance of one colour is sized as for level 17 at most, and of any difficulty as for the
// deepest scramble, 39 presses.
constexpr int kOneColourLevelsHeld = 17;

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

// Life k has just been gained or lost: its mark in `colour` (blank when not `shown`), or, while
// the row shows a count instead of marks, the count of the lives now.
void ShowLifeChange(const GameRun& run, int k, int colour, bool shown) {
  if (k > kMostLifeMarks)
    ShowLives(run.lives, colour);
  else
    ShowLifeMark(k, colour, shown);
}

short Raised(short value, int by) {
  int raised = value + by;
  return static_cast<short>(raised > SHRT_MAX ? SHRT_MAX : raised);
}

// The score enters the table of the current difficulty at the first place it beats; the name is
// asked for, and the entry goes into the table as its file holds it by then (another copy may
// have saved meanwhile). The table is saved whether or not the score placed. `depth` is the count of moves left when the game ended. A table file
// that cannot be read, or is too long to be a table, takes no entry and is left as it is.
SaveOutcome EnterTopTen(const Settings& settings, const GameRun& run, int depth) {
  HighScores scores{.nocolours = settings.nocolours};
  const FileState state = GetHighScores(scores);
  ShowMovesLeft(depth, kLightGrey);
  if (state == FileState::kUnreadable) return SaveOutcome::kUnreadable;
  if (state == FileState::kDamaged) return SaveOutcome::kDamaged;
  int place = PlaceFor(scores.champs, run.score);
  if (place > 9) {
    // The table is saved again even when the score makes no place; nothing of the player's is
    // lost when that fails.
    SaveNewPlace(scores, std::nullopt, place);
    return SaveOutcome::kSaved;
  }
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
  return SaveNewPlace(scores, TopTenPlace{playername, run.levels, run.score}, place);
}

// The moves allowed on the level being played.
int Allowance(const Settings& settings, const GameRun& run) {
  const short nocolours = settings.nocolours;
  int LEVELS = run.levels;
  if (nocolours == 1 && run.levels >= kOneColourLevelsHeld) LEVELS = kOneColourLevelsHeld;
  if (LEVELS > kMostScramble) LEVELS = kMostScramble;
  return nocolours * LEVELS + settings.GRACE;
}

// A fresh board screen with the level's scramble, and the ON colours at its left.
void StartLevel(const Settings& settings, Board& b, const GameRun& run) {
  InitBoard(b, settings.nocolours);
  DisplayGameBoard(BoardLayout::kNormalGame, run.levels, run.score, run.lives);
  GenerateGame(b, run.levels, LightsOf(settings));
  TextColour(kLightGrey);
  GotoXY(1, 8);
  CPrintf("ACTIVE COLOURS:");
  for (int k = 1; k <= settings.nocolours; ++k) {
    GotoXY(5, 8 + 2 * k);
    TextColour(settings.lightcolour[k]);
    CPrintf("\xDB");
  }
  TextColour(kLightGrey);
}

// Moves until the board is solved, the allowance `depth` is spent or the player presses 'z';
// returns the moves left.
int PlayLevel(const Settings& settings, Board& b, int depth) {
  char button;
  do {
    ShowMovesLeft(depth, kLightGrey);
    button = GetMove(b, Reach::kCross, LightsOf(settings));
    if (button == 'z') break;
    ShowLastMove(b.board[b.movey][b.movex]);
    --depth;
  } while (Check(b) == 0 && depth != 0);
  return depth;
}

// The moves left join the score, every XLIFE levels a life is gained, and the next level is one
// press deeper.
void LevelSolved(const Settings& settings, GameRun& run, int depth) {
  Tune(Cue::kThreeNote);
  run.score = Raised(run.score, depth);
  ShowMovesLeft(depth, kBlinkingLightGrey);
  if (run.levels % settings.XLIFE == 0) {
    run.lives = Raised(run.lives, 1);
    ShowLifeChange(run, run.lives, kBlinkingLightGrey, true);
  }
  run.levels = Raised(run.levels, 1);
  SayLevelSolved();
  Wait(1100);
  GotoXY(67, 2);
  TextColour(kLightGrey);
  CPrintf("   ");
  GotoXY(67, 1);
  TextColour(kBlinkingLightGrey);
  CPrintf("   \b\b\b%d", run.score);
  Wait(1100);
  // A life just gained stops blinking.
  ShowLifeChange(run, run.lives, kLightGrey, true);
}

// The allowance is spent: a life is lost and the level is played again.
void LifeLost(GameRun& run, int depth) {
  Tune(Cue::kTwoNote);
  --run.lives;
  // Past nine marks the count itself blinks, with the lives now left.
  ShowLifeChange(run, run.lives + 1, kBlinkingLightGrey, true);
  ShowMovesLeft(depth, kBlinkingLightGrey);
  Message("There has been a loss of life.  Let us bow our heads . . .");
  Hold();
  // The lost life's mark goes; a count stops blinking, or gives way to nine marks.
  ShowLifeChange(run, run.lives + 1, kLightGrey, false);
}

// What the game-over screen says on row 23 of the player's place on the top ten; nullptr when the
// place was saved, or the score made none.
const char* EntryNote(SaveOutcome entry) {
  switch (entry) {
    case SaveOutcome::kSaved: return nullptr;
    case SaveOutcome::kFailed:
      return "Your place on the top ten could not be saved: the table on disk is unchanged.";
    case SaveOutcome::kUnreadable:
      return "The top-ten file cannot be read, so it is left as it is: no place is kept.";
    case SaveOutcome::kDamaged:
      return "The top-ten file is too long, so it is left as it is: no place is kept.";
    case SaveOutcome::kOutdone:
      return "Others have done better meanwhile: your score no longer makes the top ten.";
    case SaveOutcome::kEqualled:
      // An equal score entered earlier keeps its place, as in one copy's table.
      return "Others have done as well meanwhile: your score no longer makes the top ten.";
  }
  return nullptr;
}

}  // namespace

void SayLevelSolved() { Message("Success!  We will proceed to greater challenges . . ."); }

void ShowGameOver(BoardLayout layout, const GameRun& run) {
  DisplayGameBoard(layout, run.levels, run.score, run.lives);
  Message("                                    GAME OVER");
}

void PlayGame(const Settings& settings, Board& b, GameRun& run) {
  ClearScreen();
  run.score = 0;
  run.levels = settings.firstlevel;
  run.lives = static_cast<short>(settings.firstlevel / settings.XLIFE + 3);
  int depth = 0;
  bool quit = false;
  while (run.lives > 0 && !quit) {
    StartLevel(settings, b, run);
    depth = PlayLevel(settings, b, Allowance(settings, run));
    if (Check(b) != 0)
      LevelSolved(settings, run, depth);
    else if (depth == 0)
      LifeLost(run, depth);
    else
      quit = true;
  }
  const SaveOutcome entry = EnterTopTen(settings, run, depth);
  ShowGameOver(BoardLayout::kNormalGame, run);
  const char* note = EntryNote(entry);
  if (note != nullptr) {
    Statement(23);
    Printf("%s", note);
  }
  Pause();
}
