// The board designer: the player presses lights on an empty board, each press is recorded, and
// the record is saved as a board file that rebuilds the design when it is replayed: one
// upper-case letter per recorded press, with no champion yet. Backspace takes the last press back
// off the record. A name that holds a board already is replaced only when the designer says so,
// having seen the board's title and record.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "records/records.h"

namespace {

// What stands under a board's name, in any case of its letters: nothing, or a file whose bytes
// (as far as a board's length) were read, or why they could not be. The designer replaces a kept
// board only when the player has seen what it holds, and only while it still holds that.
struct UnderName {
  bool taken = false;
  std::string shown;  // the name of the file there, as the directory has it
  std::string bytes;
  FileFault fault = FileFault::kNone;
  bool operator==(const UnderName&) const = default;
};

// What stands under `filename` now.
UnderName LookUnder(const std::string& filename) {
  UnderName under;
  under.taken = NameTaken(filename);
  if (!under.taken) return under;
  under.shown = MatchNameIgnoringCase(filename);
  TextStream disk;
  if (!disk.Open(under.shown.c_str(), "r", kBoardFileMost) || !disk.ReadAll(under.bytes))
    under.fault = disk.Fault() == FileFault::kNone ? FileFault::kUnreadable : disk.Fault();
  disk.Close();
  return under;
}

// What the board kept under a name holds, read into `kept`: nullptr, or why what stands there is
// no board to play, in the words of the board player.
const char* ReadKept(const UnderName& under, BoardFile& kept) {
  switch (under.fault) {
    case FileFault::kNone: return ReadBoardBytes(under.bytes, kept);
    case FileFault::kTooLong: return "it is longer than any board";
    case FileFault::kNotAFile: return "it is not a plain file";
    default: return "it cannot be read";
  }
}

// Says on rows 23 and 24 what is kept under the name (the board's title and record, or what is
// wrong with what stands there), and asks on row 22 whether to replace it: true for y. At the
// save, `meanwhile` says that what the player saw there has changed.
bool AskReplace(const UnderName& under, bool meanwhile = false, bool before = false) {
  Statement(23);
  BoardFile kept;
  if (const char* fault = ReadKept(under, kept)) {
    Printf("It is no board to play: %s.", fault);
  } else {
    Printf("It holds \"%s\".", kept.head.title.c_str());
    Statement(24);
    if (kept.Best() >= kNoRecord) {
      Printf("Nobody has solved it yet.");
    } else {
      std::string champion = kept.champion;
      while (!champion.empty() && (champion.back() == ' ' || champion.back() == '\n')) champion.pop_back();
      if (champion.empty()) champion = "someone";
      Printf("Its record: %d press%s, by %s.", kept.Best(), kept.Best() == 1 ? "" : "es", champion.c_str());
    }
  }
  Statement(22);
  const char* taken = !meanwhile ? "is taken" : before ? "has changed meanwhile" : "has been taken meanwhile";
  Printf("%s %s.  Replace it? (y/n) ", under.shown.c_str(), taken);
  const bool replace = YesOrNo();
  Statement(23);
  Statement(24);
  return replace;
}

// Asks for the board's file name on the message row, ".brd" typed or not, until it is one a board
// can have and is free or may be replaced; `agreed` is then what stands under it. False when the
// designer leaves with Escape instead.
bool AskBoardName(std::string& name, UnderName& agreed) {
  for (;;) {
    char filename[13];
    Statement(22);
    Printf("Please Enter the filename of your board: ");
    if (!GetString(sizeof filename, InputKind::kFileName, filename)) return false;
    name = TypedBoardName(filename);
    Statement(23);
    if (name.empty()) {
      Printf("A board's name is one to eight letters, digits or '!'.");
      continue;
    }
    agreed = LookUnder(name);
    // n goes back to the name.
    if (!agreed.taken || AskReplace(agreed)) return true;
  }
}

// How a save of the design went.
enum class Written { kWritten, kFailed, kBusy, kChanged };

// Writes the board under `filename`, replacing a file of the same name whatever the case of its
// letters, and echoes the letters after the message; but only while the name holds what the
// player agreed to replace, checked again under the save lock: kChanged, with nothing written,
// when another copy of the game saved something under it meanwhile; kBusy when another copy was
// saving in the folder all the while.
Written WriteBoard(const std::string& filename, const BoardHead& head, const UnderName& agreed) {
  Statement(22);
  Printf("Writing to file . . .");
  Hold();
  SaveLock lock;
  if (!lock.Held()) return Written::kBusy;
  if (LookUnder(filename) != agreed) return Written::kChanged;
  TextStream boardfile;
  if (!boardfile.Open(MatchNameIgnoringCase(filename).c_str(), "w"))
    return boardfile.Fault() == FileFault::kBusy ? Written::kBusy : Written::kFailed;
  boardfile.PutBytes(BoardFileBytes(head));
  for (char letter : head.moves) Printf(" %c", letter);
  return boardfile.Close() ? Written::kWritten : Written::kFailed;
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
  Printf("%s", fewest.solvable ? kSolvedBoard : kUnwinnableBoard);
  Statement(22);
  Printf("Save it anyway? (y/n) ");
  GotoXY(23, 22);
  if (YesOrNo()) return Verdict::kSave;
  Statement(row);
  return depth < kRecordSize - 1 ? Verdict::kDesignOn : Verdict::kDrop;
}

// How a design stands: the letters recorded and the last one (in lower case, ' ' for none).
struct DesignStanding {
  int depth = 0;
  char lastmove = ' ';
};
// A design in the making: how it stands, and the board and standing before each press that
// stands, for Backspace.
struct Design {
  DesignStanding now;
  std::vector<std::pair<Board, DesignStanding>> taken;
};

// The press of `thismove` into the record: with one colour a press of the last recorded letter
// has undone it, and the record forgets both.
void RecordPress(const Settings& settings, Board& b, DesignStanding& now, char thismove) {
  if (settings.nocolours == 1 && now.depth != 0 && thismove == now.lastmove) {
    --now.depth;
    b.gamerecord[now.depth] = ' ';
    now.lastmove = now.depth != 0 ? LowerCaseLetter(b.gamerecord[now.depth - 1]) : ' ';
  } else {
    b.gamerecord[now.depth] = UpperCaseLetter(thismove);
    ++now.depth;
    now.lastmove = thismove;
  }
}

// Backspace: the design as it stood before its last press, lights, record and all.
void TakeBack(const Settings& settings, Board& b, Design& design) {
  if (design.taken.empty()) return;
  b = design.taken.back().first;
  design.now = design.taken.back().second;
  design.taken.pop_back();
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x) ShowLight(b, y, x, LightsOf(settings));
}

// Records the designer's presses until 'z' or a full record, carrying on from an earlier round
// of designing.
void DesignPresses(const Settings& settings, Board& b, BoardVersion version, Design& design) {
  const std::string_view keys(&kTakeBackKey, 1);
  char thismove;
  do {
    const Board before = b;
    thismove = GetMove(b, ReplayReach(version), LightsOf(settings), keys);
    if (thismove == kTakeBackKey) {
      TakeBack(settings, b, design);
    } else if (thismove != 'z') {
      design.taken.emplace_back(before, design.now);
      RecordPress(settings, b, design.now, thismove);
    }
    if (version != BoardVersion::kWildcat) {
      GotoXY(67, 2);
      Printf("  \b\b%d", design.now.depth);
      ShowLastMove(UpperCaseLetter(design.now.lastmove));
    }
  } while (thismove != 'z' && design.now.depth < kRecordSize - 1);
}

// Saves the design under `filename`, or under another name the designer gives when it cannot be
// written there or what stands there has changed since the designer agreed to replace it. False
// when the designer gives up: n to another name, or Escape at it.
bool SaveDesign(std::string& filename, UnderName& agreed, const BoardHead& head) {
  for (;;) {
    const Written written = WriteBoard(filename, head, agreed);
    if (written == Written::kWritten) return true;
    bool another;
    if (written == Written::kBusy) {
      // Another name cannot help: the same name again, once the other copy is done.
      if (AskAgain()) continue;
      another = false;
    } else if (written == Written::kChanged) {
      Statement(23);
      const bool before = agreed.taken;
      agreed = LookUnder(filename);
      if (!agreed.taken || AskReplace(agreed, true, before)) continue;
      another = AskBoardName(filename, agreed);
    } else {
      another = AskAnotherName(filename);
      if (another) {
        Statement(23);
        another = AskBoardName(filename, agreed);
      }
    }
    if (!another) return false;
  }
}

}  // namespace

Reach ReplayReach(BoardVersion version) {
  return version == BoardVersion::kWildcat ? Reach::kSingleLight : Reach::kCross;
}

void BoardGen(BoardVersion version, const Settings& settings, Board& b) {
  ClearScreen();
  ShowBoards();
  // Escape at a name prompt goes straight back to the menu.
  std::string filename;
  UnderName agreed;
  if (!AskBoardName(filename, agreed)) return;
  InitGameRecord(b);
  InitBoard(b, settings.nocolours);
  ClearScreen();
  const bool wildcat = version == BoardVersion::kWildcat;
  DisplayBoard(wildcat ? BoardLayout::kWildcatDesigner : BoardLayout::kDesigner);
  GotoXY(1, 4);
  CPrintf("%s", kTakeBackHelp);
  char title[41];
  Statement(22);
  Printf("Please Enter the title of your board: ");
  GetString(41, InputKind::kFreeText, title);

  BoardHead head;
  Verdict verdict;
  Design design;
  do {
    DesignPresses(settings, b, version, design);
    head = BoardHead{title, static_cast<char>('0' + static_cast<int>(version)),
                     static_cast<char>('0' + settings.nocolours),
                     std::string(b.gamerecord, b.gamerecord + design.now.depth)};
  } while ((verdict = JudgeDesign(b, head)) == Verdict::kDesignOn);

  if (verdict == Verdict::kDrop) {
    Statement(22);
    Printf("Your board was not saved.");
  }
  // The design is only given up when the designer says so.
  if (verdict == Verdict::kSave) {
    if (SaveDesign(filename, agreed, head)) {
      ShowBoardCode(head);
    } else {
      Statement(22);
      Printf("Your board was not saved.");
    }
  }
  Pause();
  WithdrawBoardCode();
}
