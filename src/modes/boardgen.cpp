// The board designer: the player presses lights on an empty board, each press is recorded, and
// the record is saved as a board file that rebuilds the design when it is replayed: one
// upper-case letter per recorded press, with no champion yet.
#include <string>

#include "console/console.h"
#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "records/records.h"

namespace {

// What the designer hears of a design that leaves every light off.
constexpr char kSolvedDesign[] = "This board is already solved: all its lights are off.";

// Asks for the board's file name on the message row, ".brd" typed or not, until it is one a board
// can have; false when the designer leaves with Escape instead.
bool AskBoardName(std::string& name) {
  for (;;) {
    char filename[13];
    Statement(22);
    Printf("Please Enter the filename of your board: ");
    if (!GetString(sizeof filename, InputKind::kFileName, filename)) return false;
    name = TypedBoardName(filename);
    Statement(23);
    if (!name.empty()) return true;
    Printf("A board's name is one to eight letters, digits or '!'.");
  }
}

// Writes the board under `filename`, replacing a board of the same name whatever the case of its
// letters, and echoes the letters after the message. False when it did not reach the disk, with
// `busy` true when that was because another copy of the game was saving in the folder.
bool WriteBoard(const std::string& filename, const BoardHead& head, bool& busy) {
  Statement(22);
  Printf("Writing to file . . .");
  Hold();
  TextStream boardfile;
  busy = false;
  if (!boardfile.Open(MatchNameIgnoringCase(filename).c_str(), "w")) {
    busy = boardfile.Fault() == FileFault::kBusy;
    return false;
  }
  boardfile.PutBytes(BoardFileBytes(head));
  for (char letter : head.moves) Printf(" %c", letter);
  return boardfile.Close();
}

// After a failed save: true when the designer wants to try another name.
bool AskAnotherName(const std::string& filename) {
  Statement(23);  // the echoed letters may have run onto it
  Statement(22);
  Printf("%s could not be written.  Try another name? (y/n) ", filename.c_str());
  return YesOrNo();
}

// After a save that another copy of the game kept waiting: true when the designer wants to try
// again under the same name.
bool AskAgain() {
  Statement(23);
  Statement(22);
  Printf("Another copy of the game is saving in this folder.  Try again? (y/n) ");
  return YesOrNo();
}

// What the designer hears of the design, on `row` under the board, before it is saved: the fewest
// presses that solve it and, in the normal version, how they stand to the designer's own depth.
void SayFewest(int row, const Solution& fewest, bool wildcat, int depth) {
  Statement(row);
  const int p = fewest.presses;
  Printf("This board can be solved in %d press%s", p, p == 1 ? "" : "es");
  if (wildcat)
    Printf(".");
  else if (p < depth)
    Printf(", %d below your depth of %d.", depth - p, depth);
  else if (p == depth)
    Printf(", as many as your depth.");
  else
    Printf(", %d above your depth of %d.", p - depth, depth);
}

// What becomes of a finished design.
enum class Verdict { kSave, kDesignOn, kDrop };

// A design that players can win is saved. One they cannot, or one with every light off that
// leaves them nothing to do, is saved only when the designer says so; otherwise designing goes
// on, or, with the record full and nothing more to press, the design is dropped. What is said
// stands on the board's note row, clear of the code that the save shows.
Verdict JudgeDesign(const Board& b, const BoardHead& head) {
  const bool wildcat = head.version == '0' + static_cast<int>(BoardVersion::kWildcat);
  const int depth = static_cast<int>(head.moves.size());
  const int row = BoardNoteRow(head);
  const Solution fewest = FewestPresses(LightsNow(b));
  if (fewest.solvable && fewest.presses > 0) {
    SayFewest(row, fewest, wildcat, depth);
    return Verdict::kSave;
  }
  Statement(row);
  Printf("%s", fewest.solvable ? kSolvedDesign : kUnwinnableBoard);
  Statement(22);
  Printf("Save it anyway? (y/n) ");
  GotoXY(23, 22);
  if (YesOrNo()) return Verdict::kSave;
  Statement(row);
  return depth < kRecordSize - 1 ? Verdict::kDesignOn : Verdict::kDrop;
}

// Records the designer's presses until 'z' or a full record; `depth` (the letters recorded) and
// `lastmove` carry on from an earlier round of designing.
void DesignPresses(const Settings& settings, Board& b, BoardVersion version, int& depth,
                   char& lastmove) {
  char thismove;
  do {
    thismove = GetMove(b, ReplayReach(version), LightsOf(settings));
    if (thismove != 'z') {
      if (settings.nocolours == 1 && depth != 0 && thismove == lastmove) {
        // With one colour the press has undone the last recorded one: the record forgets both.
        --depth;
        b.gamerecord[depth] = ' ';
        lastmove = depth != 0 ? LowerCaseLetter(b.gamerecord[depth - 1]) : ' ';
      } else {
        b.gamerecord[depth] = UpperCaseLetter(thismove);
        ++depth;
        lastmove = thismove;
      }
    }
    if (version != BoardVersion::kWildcat) {
      GotoXY(67, 2);
      Printf("  \b\b%d", depth);
      ShowLastMove(UpperCaseLetter(lastmove));
    }
  } while (thismove != 'z' && depth < kRecordSize - 1);
}

}  // namespace

Reach ReplayReach(BoardVersion version) {
  return version == BoardVersion::kWildcat ? Reach::kSingleLight : Reach::kCross;
}

void BoardGen(BoardVersion version, const Settings& settings, Board& b) {
  int depth = 0;
  char lastmove = ' ';
  ClearScreen();
  ShowBoards();
  // Escape at a name prompt goes straight back to the menu.
  std::string filename;
  if (!AskBoardName(filename)) return;
  InitGameRecord(b);
  InitBoard(b, settings.nocolours);
  ClearScreen();
  const bool wildcat = version == BoardVersion::kWildcat;
  DisplayBoard(wildcat ? BoardLayout::kWildcatDesigner : BoardLayout::kDesigner);
  char title[41];
  Statement(22);
  Printf("Please Enter the title of your board: ");
  GetString(41, InputKind::kFreeText, title);

  BoardHead head;
  Verdict verdict;
  do {
    DesignPresses(settings, b, version, depth, lastmove);
    head = BoardHead{title, static_cast<char>('0' + static_cast<int>(version)),
                     static_cast<char>('0' + settings.nocolours),
                     std::string(b.gamerecord, b.gamerecord + depth)};
  } while ((verdict = JudgeDesign(b, head)) == Verdict::kDesignOn);

  if (verdict == Verdict::kDrop) {
    Statement(22);
    Printf("Your board was not saved.");
  }
  // The design is only given up when the designer says so: n to another name, or Escape at it.
  bool saved = false, busy = false;
  while (verdict == Verdict::kSave && !(saved = WriteBoard(filename, head, busy))) {
    bool another = busy ? AskAgain() : AskAnotherName(filename);
    if (another && !busy) {
      Statement(23);
      another = AskBoardName(filename);
    }
    if (!another) {
      Statement(22);
      Printf("Your board was not saved.");
      break;
    }
  }
  if (saved) ShowBoardCode(head);
  Pause();
  WithdrawBoardCode();
}
