// The board player: a board file from anyone is read once into memory, checked, rebuilt by
// replaying its record from those same bytes, and played with ordinary presses; a player who
// beats the board's best score becomes its champion, written into the file in place, but only
// while the file still holds the board that was played and no better record made meanwhile.
// Backspace takes a press back and '!' starts the board again, so that the moves used, and a
// record, are always the presses of a way that solves the board.
#include <string>
#include <vector>

#include "console/console.h"
#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "records/records.h"

const char kUnwinnableBoard[] = "Players cannot win this board: no presses switch all its lights off.";
const char kSolvedBoard[] = "This board is already solved: all its lights are off.";

namespace {

// Offers the retry question on the message row: true for y, false for n. A name that names no
// board is asked about as a name; a board that is there but cannot be played, as a board.
bool TryAgain(bool refused) {
  Statement(22);
  if (refused) {
    Printf("Try another board? (y/n) ");
    GotoXY(26, 22);
  } else {
    Printf("That is not a valid filename.  Try Again? (y/n) ");
    GotoXY(49, 22);
  }
  return YesOrNo();
}

// Why a board file that is there could not be opened to be played and updated.
const char* OpenFault(FileFault fault) {
  switch (fault) {
    case FileFault::kNotAFile: return "it is not a plain file";
    case FileFault::kNotWritable: return "it cannot be written";
    case FileFault::kUnreadable: return "it cannot be read";
    default: return "it cannot be opened";
  }
}

// Reads the whole board file `filename` into `bytes`, opened for reading and updating: nullptr,
// or why it cannot be played. `unopened` is set when it could not be opened at all.
const char* ReadBoardFile(const std::string& filename, TextStream& disk, std::string& bytes,
                          bool& unopened) {
  unopened = false;
  if (!disk.Open(filename.c_str(), "r+", kBoardFileMost)) {
    if (disk.Fault() == FileFault::kTooLong) return "it is longer than any board";
    unopened = true;
    return "it cannot be opened";
  }
  if (!disk.ReadAll(bytes)) {
    if (disk.Fault() == FileFault::kTooLong) return "it is longer than any board";
    return "it cannot be read";
  }
  return nullptr;
}

// The board in play: its file's name, the bytes read from it once and checked, which are what is
// played, and what they hold.
struct OpenBoard {
  std::string filename;
  std::string bytes;
  bool readonly = false;  // the file may be read but not written: no record is kept
  bool fromcourse = false;  // the course's own bytes: the record file is made for a record
  BoardFile file;
  // The fewest presses that solve the board as the replay left it.
  Solution fewest{};
};

// The course's board at `path`, which is only read, or the player's record file of it, `record`,
// when that holds the same board: nullptr, with the bytes to play in `bytes` and `fromcourse` set
// when they are the course's own; otherwise why the course's board cannot be played.
const char* ReadCourseBoard(const std::string& path, const std::string& record, std::string& bytes,
                            bool& fromcourse) {
  TextStream course;
  if (!course.Open(path.c_str(), "r", kBoardFileMost) || !course.ReadAll(bytes))
    return course.Fault() == FileFault::kTooLong ? "it is longer than any board" : "it cannot be read";
  BoardFile board;
  if (const char* fault = ReadBoardBytes(bytes, board)) return fault;
  TextStream disk;
  std::string kept;
  bool unopened = false;
  BoardFile there;
  const size_t head = static_cast<size_t>(board.scorepos);
  if (ReadBoardFile(record, disk, kept, unopened) == nullptr && ReadBoardBytes(kept, there) == nullptr &&
      there.scorepos == board.scorepos && kept.compare(0, head, bytes, 0, head) == 0) {
    bytes = kept;
    fromcourse = false;
  } else {
    fromcourse = true;
  }
  return nullptr;
}

// How the choice of a board ended: a sound board is open, the player gave up after the retry
// question, or left the name prompt with Escape.
enum class Chosen { kOpened, kGaveUp, kLeft };

// A board file's name as the game's messages show it: without its folders, and cut short to
// `most` characters (the last three "...") so that the message stays clear of the bottom row.
std::string ShownName(const std::string& path, size_t most = 40) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (name.size() > most) name = name.substr(0, most - 3) + "...";
  return name;
}

// On row 22: the board file holds another board now than the one played, and so `outcome`. The
// name is cut to leave the message on its row, short of the last column.
void SayBoardChanged(const std::string& filename, const char* outcome) {
  const std::string rest = std::string(" no longer holds the board you played: ") + outcome;
  Statement(22);
  Printf("%s%s", ShownName(filename, 79 - rest.size()).c_str(), rest.c_str());
}

// The board file that a name typed at the prompt stands for, into `filename` and, as messages
// show it, `shown`: the player's own, in any case of its letters, or, when the player's folder has
// none of that name, the course's. For the course's board its path is returned, and `filename` is
// its record file in the player's folder; "" otherwise.
std::string TypedBoardFile(const std::string& name, std::string& filename, std::string& shown) {
  filename = shown = MatchNameIgnoringCase(name);
  std::string course = NameTaken(name) ? "" : CourseBoardPath(name);
  if (!course.empty()) {
    shown = course.substr(course.find_last_of('/') + 1);
    filename = CourseRecordName(shown);
  }
  return course;
}

// Asks for boards until one is read and passes the check, into `b`. `given`, when not empty, is
// tried first as if it had been typed: a board file named on the command line, by its path. The
// bytes checked are kept in `b.bytes` and are what is played; what they hold is read into
// `b.file`. A damaged board is left untouched, and what is wrong stays on row 23. A board named on
// the command line that may be read but not written (its owner's, another user's, behind a link)
// is played all the same, with `b.readonly` set: it keeps no record. A name that the player's
// folder does not hold but the course does is the course's board, with `b.fromcourse` set while the
// bytes are the course's own (`b.filename` is then the record file to be made for a record).
Chosen ChooseBoard(OpenBoard& b, std::string given, const BoardListing& listing) {
  std::string& filename = b.filename;
  std::string& bytes = b.bytes;
  bool& readonly = b.readonly;
  bool& fromcourse = b.fromcourse;
  for (;;) {
    std::string shown;
    std::string course;
    const bool named = !given.empty();
    readonly = false;
    fromcourse = false;
    if (named) {
      filename = given;
      shown = ShownName(given);
      given.clear();
    } else {
      char typed[13];
      Statement(22);
      Printf("Please Enter the filename of the board you wish to load: ");
      // A name as the listing shows it, or a click on it in the listing.
      if (!GetString(sizeof typed, InputKind::kFileName, typed,
                     [&listing](int column, int row) { return listing.NameAt(column, row); }))
        return Chosen::kLeft;
      const std::string name = TypedBoardName(typed);
      if (name.empty()) {
        if (!TryAgain(false)) return Chosen::kGaveUp;
        Statement(23);
        continue;
      }
      course = TypedBoardFile(name, filename, shown);
    }
    Statement(23);
    TextStream disk;
    bool unopened = false;
    const char* fault = course.empty() ? ReadBoardFile(filename, disk, bytes, unopened)
                                       : ReadCourseBoard(course, filename, bytes, fromcourse);
    const FileFault openfault = disk.Fault();
    disk.Close();
    if (named && unopened && (openfault == FileFault::kNotWritable || openfault == FileFault::kNotAFile)) {
      TextStream reader;
      if (reader.Open(filename.c_str(), "r", kBoardFileMost) && reader.ReadAll(bytes)) {
        unopened = false;
        fault = nullptr;
        readonly = true;
      }
    }
    // A name that is there but does not open is refused as a board is; only a missing one is
    // asked about as a name.
    if (unopened && openfault != FileFault::kMissing) {
      unopened = false;
      fault = OpenFault(openfault);
    }
    if (!unopened) {
      if (fault == nullptr) fault = ReadBoardBytes(bytes, b.file);
      if (fault == nullptr) return Chosen::kOpened;
      Statement(22);
      Printf("%s cannot be played: %s.", shown.c_str(), fault);
      Hold();
      Statement(23);
      Printf("%s cannot be played: %s.", shown.c_str(), fault);
    }
    if (!TryAgain(!unopened)) return Chosen::kGaveUp;
    Statement(23);
  }
}

// Writes the new record over the two fields, which lie side by side from the best score. Both go
// out in one write, so that a game stopped halfway leaves the old record or the new one, never a
// mix. A tail of another form is cut after these 25 bytes.
bool PutRecord(TextStream& disk, const BoardFile& file, int depth, const char* newchamp) {
  disk.Seek(file.scorepos);
  disk.PutBytes(BoardRecordBytes(depth, newchamp));
  const long end = file.champos + kBoardChampionField;
  if (file.fileend > end) return disk.Truncate(end);
  return true;
}

// Draws the board screen and rebuilds the board by replaying the record read from the bytes that
// were checked.
void RebuildBoard(OpenBoard& b, Board& lights, LightColours lightcolour) {
  const BoardHead& head = b.file.head;
  ClearScreen();
  InitBoard(lights, head.colours - '0');
  DisplayBoard(BoardLayout::kBoardPlayer);
  ReplayMoves(lights, head.moves, ReplayReach(static_cast<BoardVersion>(head.version - '0')),
              lightcolour);
  b.fewest = FewestPresses(LightsNow(lights));
}

// What the board file holds now, against the board that was played.
enum class FileNow {
  kSameBoard,  // the same board: its record as it stands now is in `b`
  kChanged,    // another board, or a damaged one, stands under that name now
  kGone,       // it can no longer be read or written
};

// Reads the board file again, open for updating on `disk`, and compares it with the board that
// was played: the same head (title, digits and moves) and a sound tail. For the same board its
// record as the file holds it now replaces the one read at the start, and `disk` stays open.
FileNow ReadFileNow(OpenBoard& b, TextStream& disk) {
  std::string now;
  bool unopened = false;
  const char* fault = ReadBoardFile(b.filename, disk, now, unopened);
  if (unopened) return FileNow::kGone;
  const size_t head = static_cast<size_t>(b.file.scorepos);
  BoardFile there;
  if (fault != nullptr || ReadBoardBytes(now, there) != nullptr ||
      now.compare(0, head, b.bytes, 0, head) != 0) {
    disk.Close();
    return FileNow::kChanged;
  }
  b.file = there;
  return FileNow::kSameBoard;
}

// A field as the head of the board screen shows it: up to its line end.
std::string Unended(const std::string& field) { return field.substr(0, field.find('\n')); }

// The champion's name as the field holds it, without its padding (the line end of an empty field
// stays).
std::string ChampionName(const OpenBoard& b) {
  std::string name = b.file.champion;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// The best score and the champion's name of the file now, over what was shown at the start.
void ShowRecordNow(const OpenBoard& b) {
  GotoXY(57, 4);
  Printf("%-*s", kBoardScoreField, Unended(b.file.bestscore).c_str());
  GotoXY(57, 5);
  Printf("%-*s", kBoardChampionField, Unended(b.file.champion).c_str());
}

// The title, the board's colours, its best score and champion, and no moves used yet.
void ShowBoardHead(const OpenBoard& b, LightColours lightcolour) {
  GotoXY(20, 1);
  TextColour(kCyan);
  CPrintf("%s", b.file.head.title.c_str());
  TextColour(kLightGrey);
  GotoXY(50, 1);
  CPrintf("ACTIVE COLOURS: ");
  for (int i = 1; i <= b.file.head.colours - '0'; ++i) {
    TextColour(lightcolour[i]);
    CPrintf("\xDB ");
  }
  TextColour(kLightGrey);
  GotoXY(57, 4);
  Printf("%s", Unended(b.file.bestscore).c_str());
  GotoXY(57, 5);
  Printf("%s", Unended(b.file.champion).c_str());
  GotoXY(40, 2);
  CPrintf(" Fewest Presses: ");
  if (!b.fewest.solvable)
    Printf("none");
  else if (b.fewest.presses == 0)
    Printf("already solved");
  else
    Printf("%d", b.fewest.presses);
  ShowBoardCode(b.file.head);
  GotoXY(57, 3);
  Printf("  \b\b%d", 0);
  // The board player's own keys, on the free rows left of the record.
  TextColour(kLightGrey);
  GotoXY(1, 4);
  CPrintf("%s", kTakeBackHelp);
  GotoXY(1, 5);
  CPrintf("'!' starts the board again");
}

// A board no presses solve is announced before play: true when the player plays it anyway. One
// already solved is announced too, and played: giving up on it wins nothing, and pressing back
// to it is a win as any.
bool PlayAnyway(const OpenBoard& b) {
  if (b.fewest.solvable && b.fewest.presses == 0) {
    Statement(23);
    Printf("%s", kSolvedBoard);
  }
  if (b.fewest.solvable) return true;
  Statement(23);
  Printf("%s", kUnwinnableBoard);
  Statement(22);
  Printf("Play it anyway? (y/n) ");
  GotoXY(23, 22);
  const bool play = YesOrNo();
  Statement(22);
  return play;
}

// After a solve, on the board's note row: whether the player needed no more than the fewest
// presses.
void ShowMatch(const OpenBoard& b, int depth) {
  Statement(BoardNoteRow(b.file.head));
  if (b.fewest.presses == 0)
    Printf("You used %d presses on a board that was solved already.", depth);
  else if (depth <= b.fewest.presses)
    Printf("You matched the fewest presses (%d).", b.fewest.presses);
  else
    Printf("You used %d presses; the fewest are %d.", depth, b.fewest.presses);
}

// The board player's own keys: '!' starts the board again as the replay left it, Backspace
// takes the last press back.
constexpr char kAgainKey = '!';
constexpr const char* kPlayerKeys = "!\b";  // kAgainKey and kTakeBackKey

// Every light drawn again as the board now stands.
void ShowLights(const Board& lights, LightColours lightcolour) {
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x) ShowLight(lights, y, x, lightcolour);
}

// Moves until the board is solved or the player presses 'z'; returns the moves used, with `won`
// set only by a press that solves the board (giving up on one already solved wins nothing).
// The moves used are the presses that stand: Backspace takes the last one back, '!' all of
// them, so that a record is always the length of a way that solves the board.
int PlayMoves(Board& lights, LightColours lightcolour, bool& won) {
  const Board start = lights;
  std::vector<Board> taken;  // the board before each press that stands
  won = false;
  for (;;) {
    const Board before = lights;
    const char key = GetMove(lights, Reach::kCross, lightcolour, kPlayerKeys);
    if (key == 'z') break;
    const bool pressed = key != kAgainKey && key != kTakeBackKey;
    if (pressed) {
      taken.push_back(before);
    } else if (key == kAgainKey) {
      taken.clear();
      lights = start;
    } else if (!taken.empty()) {
      lights = taken.back();
      taken.pop_back();
    }
    if (!pressed) ShowLights(lights, lightcolour);
    ShowLastMove(taken.empty() ? ' ' : lights.board[lights.movey][lights.movex]);
    GotoXY(57, 3);
    Printf("  \b\b%d", static_cast<int>(taken.size()));
    if (pressed && (won = Check(lights) != 0)) break;
  }
  return static_cast<int>(taken.size());
}

// A solve in fewer moves than the record: the new champion's name, written into the board file
// under the save lock and the board file's own lock, if the file still holds the board that was played and the record is still
// better than the one it holds by then.
void CrownChampion(OpenBoard& b, int depth) {
  Tune(Cue::kClick);
  Statement(22);
  Printf("What is more, you are now the greatest of all time!!!!");
  Statement(23);
  Printf("Please Enter your name, oh brave one: ");
  char newchamp[kBoardChampionField + 1];
  GetString(21, InputKind::kFreeText, newchamp);
  // The board file may lie outside the game directory and be shared by players whose games
  // keep their files apart: it is locked itself as well, for the re-read and the write.
  SaveLock lock;
  FileLock filelock(b.filename);
  TextStream disk;
  const FileNow now = lock.Held() && filelock.Held() ? ReadFileNow(b, disk) : FileNow::kGone;
  if (now == FileNow::kChanged) {
    SayBoardChanged(b.filename, "your record is not written.");
    return;
  }
  if (now == FileNow::kSameBoard && depth >= b.file.Best()) {
    // Another player beat it, or matched it, while the name was typed.
    ShowRecordNow(b);
    std::string name = ChampionName(b);
    if (name.empty() || name == "\n") name = "someone";
    Statement(22);
    Printf("Meanwhile %s solved it in %d moves: that record stands.", name.c_str(), b.file.Best());
    Statement(23);
    return;
  }
  bool kept = now == FileNow::kSameBoard && PutRecord(disk, b.file, depth, newchamp);
  if (disk.IsOpen() && !disk.Close()) kept = false;
  if (!kept) {
    Statement(22);
    Printf("Your record could not be written to the board file.");
    return;
  }
  // The new record, as the file now holds it, over the old one.
  GotoXY(57, 4);
  Printf("%-*d", kBoardScoreField, depth);
  GotoXY(57, 5);
  Printf("%-*s", kBoardChampionField, newchamp);
}

// A solve that does not beat the record: the champion is hailed, without the padding of the name
// (the line end of an empty field stays).
void HailChampion(const OpenBoard& b) {
  Statement(22);
  Printf("Unfortunately, there is one even greater than yourself.");
  Statement(23);
  const std::string name = ChampionName(b);
  Printf("And that one is %s!    ALL HAIL %s!!!", name.c_str(), name.c_str());
}

// The board is solved: a record when it beats the one the file holds now.
void Completed(OpenBoard& b, int depth) {
  Tune(Cue::kThreeNote);
  Statement(22);
  Printf("You have completed this test! . . .");
  ShowMatch(b, depth);
  Hold();
  if (b.readonly) {
    if (depth >= b.file.Best()) {
      HailChampion(b);
      return;
    }
    const std::string rest = " cannot be written: your record is not kept.";
    Statement(22);
    Printf("%s%s", ShownName(b.filename, 79 - rest.size()).c_str(), rest.c_str());
    return;
  }
  // A first record on a course's board: its record file in the player's folder, from the
  // course's bytes.
  if (b.fromcourse && depth < b.file.Best()) PrepareCourseRecord(b.filename, b.bytes);
  const BoardFile shown = b.file;
  TextStream disk;
  switch (ReadFileNow(b, disk)) {
    case FileNow::kChanged:
      SayBoardChanged(b.filename, "no record can be kept.");
      return;
    case FileNow::kGone:
      // Said when the record cannot be written; a solve that sets none needs no word of it.
      break;
    case FileNow::kSameBoard:
      // Someone may have set a new record while this one was played.
      disk.Close();
      if (b.file.bestscore != shown.bestscore || b.file.champion != shown.champion)
        ShowRecordNow(b);
      break;
  }
  if (depth < b.file.Best())
    CrownChampion(b, depth);
  else
    HailChampion(b);
}

}  // namespace

int BoardPlay(const Settings& settings, Board& lights, const std::string& given) {
  ClearScreen();
  TextColour(kLightGrey);
  const BoardListing listing = ShowBoards(true);
  OpenBoard b;
  int moves = -1;
  const Chosen chosen = ChooseBoard(b, given, listing);
  // Escape at the name prompt goes straight back to the menu.
  if (chosen == Chosen::kLeft) return -1;
  if (chosen == Chosen::kOpened) {
    RebuildBoard(b, lights, LightsOf(settings));
    ShowBoardHead(b, LightsOf(settings));
    // A board that cannot be won may be left before play; then nothing is said of the player.
    if (PlayAnyway(b)) {
      bool won = false;
      const int depth = PlayMoves(lights, LightsOf(settings), won);
      if (won) {
        Completed(b, depth);
        moves = depth;
      } else {
        Statement(22);
        Printf("This task was obviously beyond your abilities, train hard and . . .");
      }
    }
  }
  Pause();
  WithdrawBoardCode();
  return moves;
}

const char* BoardFileHead(const std::string& filename, BoardHead& head) {
  // Only read: a board its owner made read-only, one behind a link or another user's has a head
  // and a code all the same.
  TextStream disk;
  std::string bytes;
  const char* fault = nullptr;
  if (!disk.Open(filename.c_str(), "r", kBoardFileMost) || !disk.ReadAll(bytes)) {
    switch (disk.Fault()) {
      case FileFault::kMissing: fault = "there is no such file"; break;
      case FileFault::kTooLong: fault = "it is longer than any board"; break;
      case FileFault::kNotAFile: fault = "it is not a plain file"; break;
      default: fault = "it cannot be read"; break;
    }
  }
  disk.Close();
  BoardFile file;
  if (fault == nullptr) fault = ReadBoardBytes(bytes, file);
  if (fault == nullptr) head = file.head;
  return fault;
}
