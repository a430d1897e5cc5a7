// The board player: a board file from anyone is read once into memory, checked, rebuilt by
// replaying its record from those same bytes, and played with ordinary presses; a player who
// beats the board's best score becomes its champion, written into the file in place, but only
// while the file still holds the board that was played and no better record made meanwhile.
//
// The tail of a board file is a five-byte best-score field and a champion field, each in one of
// two forms: "100" and a line end with an empty line (no champion yet), or the score padded with
// spaces to five bytes and the name padded to twenty, without line ends.
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "records/records.h"

const char kUnwinnableBoard[] = "Players cannot win this board: no presses switch all its lights off.";

namespace {

constexpr int kTitleMost = 40;
constexpr int kScoreField = 5;
constexpr int kChampionField = 20;
// The longest board the designer writes is 109 bytes (a title of 40, 39 moves, a record); a few
// blank lines an editor may leave at the end are allowed too.
constexpr long kBoardFileMost = 128;
// A board file's best score when nobody has solved it yet; every record is below it.
constexpr int kNoRecord = 100;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLight(int c) { return (c >= 'A' && c <= 'Y') || (c >= 'a' && c <= 'y'); }

// Reads a field of at most `most` characters from `file`, ending early after a line end.
// False when the file ends before the field does.
bool ReadField(TextStream& file, std::string& field, int most) {
  field.clear();
  while (static_cast<int>(field.size()) < most) {
    int c = file.GetChar();
    if (c == EOF) return false;
    field += static_cast<char>(c);
    if (c == '\n') break;
  }
  return true;
}

// A best score of 0 to 100: digits, then a line end or spaces up to the full five bytes.
bool ScoreFieldIsSound(const std::string& field) {
  size_t digits = 0;
  while (digits < field.size() && IsDigit(field[digits])) ++digits;
  if (digits == 0 || digits > 3 || DecimalValue(field.c_str()) > kNoRecord) return false;
  if (field.size() == digits + 1 && field.back() == '\n') return true;
  if (field.size() != kScoreField) return false;
  return field.find_first_not_of(' ', digits) == std::string::npos;
}

// An empty line, or a name of twenty characters padded with spaces.
bool ChampionFieldIsSound(const std::string& field) {
  if (field == "\n") return true;
  if (field.size() != kChampionField) return false;
  for (char c : field)
    if (IsControlCode(static_cast<unsigned char>(c))) return false;
  return true;
}

// Reads the whole board file from its start and says what is wrong with it, or returns nullptr
// for a sound board; `fileend` is then the length of the file.
const char* BoardFault(TextStream& file, long& fileend) {
  file.Seek(0);
  int c = file.GetChar();
  if (c == EOF) return "the file is empty";
  if (c == '\n') return "the title is missing";
  for (int length = 0;; c = file.GetChar()) {
    if (c == EOF) return "the title line has no end";
    if (c == '\n') break;
    if (++length > kTitleMost) return "the title is longer than 40 characters";
    if (c == '\r' && file.GetChar() == EOF) return "the title line has no end";
    if (IsControlCode(c)) return "the title holds control codes";
  }
  c = file.GetChar();
  if (c == EOF) return "it ends before the version digit";
  if (c != '1' && c != '2') return "the version digit is not 1 or 2";
  c = file.GetChar();
  if (c == EOF) return "it ends before the colours digit";
  if (c < '1' || c > '3') return "the colours digit is not 1, 2 or 3";
  for (int letters = 0;; ++letters) {
    c = file.GetChar();
    if (c == ' ') break;
    if (c == EOF) return "the moves are not ended by a space";
    if (!IsLight(c)) return "the moves hold something other than A to Y";
    if (letters == kRecordSize - 1) return "it holds more than 39 moves";
  }
  std::string field;
  if (!ReadField(file, field, kScoreField)) return "it ends inside the best score";
  if (!ScoreFieldIsSound(field)) return "the best score is damaged";
  if (!ReadField(file, field, kChampionField)) return "it ends inside the champion's name";
  if (!ChampionFieldIsSound(field)) return "the champion's name is damaged";
  // Blank lines that another system's editor left at the end are harmless.
  while ((c = file.GetChar()) == '\n') {
  }
  if (c != EOF) return "something follows the champion's name";
  fileend = file.Tell();
  return nullptr;
}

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

// The head of board bytes that passed the check: the title line, the two digits, the moves.
BoardHead HeadOf(const std::string& bytes) {
  TextStream file;
  file.OpenBytes(bytes);
  char title[kTitleMost + 2] = {};
  file.GetLine(title, sizeof title);
  title[std::strcspn(title, "\n")] = '\0';
  BoardHead head;
  head.title = title;
  head.version = static_cast<char>(file.GetChar());
  head.colours = static_cast<char>(file.GetChar());
  for (int c = file.GetChar(); c != ' ' && c != EOF; c = file.GetChar()) head.moves += static_cast<char>(c);
  return head;
}

// How the choice of a board ended: a sound board is open, the player gave up after the retry
// question, or left the name prompt with Escape.
enum class Chosen { kOpened, kGaveUp, kLeft };

// A board file's name as the refusal shows it: without its folders, and cut short enough that the
// message stays clear of the bottom row.
std::string ShownName(const std::string& path) {
  constexpr size_t kMost = 40;
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (name.size() > kMost) name = name.substr(0, kMost - 3) + "...";
  return name;
}

// Asks for boards until one is read and passes the check. `given`, when not empty, is tried first
// as if it had been typed: a board file named on the command line, by its path. The bytes checked
// are kept in `bytes` and are what is played. A damaged board is left untouched, and what is wrong
// stays on row 23.
Chosen ChooseBoard(std::string& filename, std::string& bytes, std::string given) {
  for (;;) {
    std::string shown;
    if (!given.empty()) {
      filename = given;
      shown = ShownName(given);
      given.clear();
    } else {
      char typed[13];
      Statement(22);
      Printf("Please Enter the filename of the board you wish to load: ");
      if (!GetString(9, InputKind::kFileName, typed)) return Chosen::kLeft;
      filename = shown = MatchNameIgnoringCase(std::string(typed) + ".brd");
    }
    Statement(23);
    TextStream disk;
    bool unopened = false;
    const char* fault = ReadBoardFile(filename, disk, bytes, unopened);
    const FileFault openfault = disk.Fault();
    disk.Close();
    // A name that is there but does not open is refused as a board is; only a missing one is
    // asked about as a name.
    if (unopened && openfault != FileFault::kMissing) {
      unopened = false;
      fault = OpenFault(openfault);
    }
    if (!unopened) {
      if (fault == nullptr) {
        TextStream check;
        long fileend = 0;
        check.OpenBytes(bytes);
        fault = BoardFault(check, fileend);
      }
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

// Writes the new record over the two fields, which lie side by side from `scorepos`: the score
// padded with spaces to five bytes, then the name padded to twenty. Both go out in one write, so
// that a game stopped halfway leaves the old record or the new one, never a mix. A tail of another
// form is cut after these 25 bytes.
bool PutRecord(TextStream& file, long scorepos, long champos, long fileend, int depth,
               const char* newchamp) {
  char fields[kScoreField + kChampionField + 1];
  std::snprintf(fields, sizeof fields, "%-*d%-*.*s", kScoreField, depth, kChampionField,
                kChampionField, newchamp);
  file.Seek(scorepos);
  file.Put(std::string(fields, kScoreField + kChampionField));
  const long end = champos + kChampionField;
  if (fileend > end) return file.Truncate(end);
  return true;
}

// The board in play: its file's name, the bytes read from it once and checked, which are what is
// played, and what its head and tail hold.
struct OpenBoard {
  std::string filename;
  std::string bytes;
  long fileend = 0;
  char title[kTitleMost + 2] = {};
  int colours = 1;
  // Where the best score and the champion's name stand in the file, and what they read.
  long scorepos = 0;
  long champos = 0;
  char bestscores[kScoreField + 1] = {};
  int bestscore = 0;
  char champion[kChampionField + 1] = {};
  // The fewest presses that solve the board as the replay left it.
  Solution fewest{};
};

// Reads the best-score and champion fields that follow the record, from the position of `file`.
void ReadTail(TextStream& file, OpenBoard& b) {
  b.scorepos = file.Tell();
  file.GetLine(b.bestscores, sizeof b.bestscores);
  b.bestscore = DecimalValue(b.bestscores);
  b.champos = file.Tell();
  file.GetLine(b.champion, sizeof b.champion);
  // The champion field begins five bytes after the score in every board the designer wrote;
  // a tail of another form is rewritten to that form.
  if (b.champos != b.scorepos + kScoreField) b.champos = b.scorepos + kScoreField;
}

// Reads the head, draws the board screen and rebuilds the board by replaying its record, then
// reads the tail that follows the record: all from the bytes that were checked.
void RebuildBoard(OpenBoard& b) {
  TextStream file;
  file.OpenBytes(b.bytes);
  b.fileend = static_cast<long>(b.bytes.size());
  file.GetLine(b.title, sizeof b.title);
  b.title[std::strcspn(b.title, "\n")] = '\0';
  const BoardVersion version = static_cast<BoardVersion>(file.GetChar() - '0');
  b.colours = file.GetChar() - '0';

  ClearScreen();
  InitBoard(b.colours);
  DisplayBoard(BoardLayout::kBoardPlayer, levels, score, lives);
  GenerateGame(file, ReplayReach(version));
  ReadTail(file, b);
  b.fewest = FewestPresses(LightsNow());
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
  const size_t head = static_cast<size_t>(b.scorepos);
  long fileend = 0;
  TextStream check;
  check.OpenBytes(now);
  if (fault != nullptr || BoardFault(check, fileend) != nullptr ||
      now.compare(0, head, b.bytes, 0, head) != 0) {
    disk.Close();
    return FileNow::kChanged;
  }
  check.Seek(b.scorepos);
  ReadTail(check, b);
  b.fileend = fileend;
  return FileNow::kSameBoard;
}

// The champion's name as the field holds it, without its padding (the line end of an empty field
// stays).
std::string ChampionName(const OpenBoard& b) {
  std::string name = b.champion;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// The best score and the champion's name of the file now, over what was shown at the start.
void ShowRecordNow(const OpenBoard& b) {
  GotoXY(57, 4);
  Printf("%-*.*s", kScoreField, static_cast<int>(std::strcspn(b.bestscores, "\n")), b.bestscores);
  GotoXY(57, 5);
  Printf("%-*.*s", kChampionField, static_cast<int>(std::strcspn(b.champion, "\n")), b.champion);
}

// The title, the board's colours, its best score and champion, and no moves used yet.
void ShowBoardHead(const OpenBoard& b) {
  GotoXY(20, 1);
  TextColour(kCyan);
  CPrintf("%s", b.title);
  TextColour(kLightGrey);
  GotoXY(50, 1);
  CPrintf("ACTIVE COLOURS: ");
  for (int i = 1; i <= b.colours; ++i) {
    TextColour(lightcolour[i]);
    CPrintf("\xDB ");
  }
  TextColour(kLightGrey);
  GotoXY(57, 4);
  Printf("%.*s", static_cast<int>(std::strcspn(b.bestscores, "\n")), b.bestscores);
  GotoXY(57, 5);
  Printf("%.*s", static_cast<int>(std::strcspn(b.champion, "\n")), b.champion);
  GotoXY(40, 2);
  CPrintf(" Fewest Presses: ");
  if (b.fewest.solvable)
    Printf("%d", b.fewest.presses);
  else
    Printf("none");
  ShowBoardCode(HeadOf(b.bytes));
  GotoXY(57, 3);
  Printf("  \b\b%d", 0);
}

// A board no presses solve is announced before play: true when the player plays it anyway.
bool PlayAnyway(const OpenBoard& b) {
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

// After a solve, on row 20: whether the player needed no more than the fewest presses.
void ShowMatch(const OpenBoard& b, int depth) {
  Statement(20);
  if (depth <= b.fewest.presses)
    Printf("You matched the fewest presses (%d).", b.fewest.presses);
  else
    Printf("You used %d presses; the fewest are %d.", depth, b.fewest.presses);
}

// Moves until the board is solved or the player presses 'z'; returns the moves used.
int PlayMoves() {
  int depth = 0;
  for (;;) {
    if (GetMove(Reach::kCross) == 'z') break;
    ShowLastMove(board[movey][movex]);
    ++depth;
    GotoXY(57, 3);
    Printf("  \b\b%d", depth);
    if (Check()) break;
  }
  return depth;
}

// A solve in fewer moves than the record: the new champion's name, written into the board file
// under the save lock, if the file still holds the board that was played and the record is still
// better than the one it holds by then.
void CrownChampion(OpenBoard& b, int depth) {
  Tune(Cue::kClick);
  Statement(22);
  Printf("What is more, you are now the greatest of all time!!!!");
  Statement(23);
  Printf("Please Enter your name, oh brave one: ");
  char newchamp[kChampionField + 1];
  GetString(21, InputKind::kFreeText, newchamp);
  SaveLock lock;
  TextStream disk;
  const FileNow now = lock.Held() ? ReadFileNow(b, disk) : FileNow::kGone;
  if (now == FileNow::kChanged) {
    Statement(22);
    Printf("%s no longer holds the board you played: your record is not written.",
           b.filename.c_str());
    return;
  }
  if (now == FileNow::kSameBoard && depth >= b.bestscore) {
    // Another player beat it, or matched it, while the name was typed.
    ShowRecordNow(b);
    std::string name = ChampionName(b);
    if (name.empty() || name == "\n") name = "someone";
    Statement(22);
    Printf("Meanwhile %s solved it in %d moves: that record stands.", name.c_str(), b.bestscore);
    Statement(23);
    return;
  }
  bool kept = now == FileNow::kSameBoard &&
              PutRecord(disk, b.scorepos, b.champos, b.fileend, depth, newchamp);
  if (disk.IsOpen() && !disk.Close()) kept = false;
  if (!kept) {
    Statement(22);
    Printf("Your record could not be written to the board file.");
    return;
  }
  // The new record, as the file now holds it, over the old one.
  GotoXY(57, 4);
  Printf("%-*d", kScoreField, depth);
  GotoXY(57, 5);
  Printf("%-*s", kChampionField, newchamp);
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
  const std::string shown = std::string(b.bestscores) + "|" + b.champion;
  TextStream disk;
  switch (ReadFileNow(b, disk)) {
    case FileNow::kChanged:
      Statement(22);
      Printf("%s no longer holds the board you played: no record can be kept.", b.filename.c_str());
      return;
    case FileNow::kGone:
      // Said when the record cannot be written; a solve that sets none needs no word of it.
      break;
    case FileNow::kSameBoard:
      // Someone may have set a new record while this one was played.
      disk.Close();
      if (std::string(b.bestscores) + "|" + b.champion != shown) ShowRecordNow(b);
      break;
  }
  if (depth < b.bestscore)
    CrownChampion(b, depth);
  else
    HailChampion(b);
}

}  // namespace

int BoardPlay(const std::string& given) {
  ClearScreen();
  TextColour(kLightGrey);
  GotoXY(1, 1);
  ListBoards();
  OpenBoard b;
  int moves = -1;
  const Chosen chosen = ChooseBoard(b.filename, b.bytes, given);
  // Escape at the name prompt goes straight back to the menu.
  if (chosen == Chosen::kLeft) return -1;
  if (chosen == Chosen::kOpened) {
    RebuildBoard(b);
    ShowBoardHead(b);
    // A board that cannot be won may be left before play; then nothing is said of the player.
    if (PlayAnyway(b)) {
      const int depth = PlayMoves();
      if (Check()) {
        Completed(b, depth);
        moves = depth;
      } else {
        Statement(22);
        Printf("This task was obviously beyond your abilities, train hard and . . .");
      }
    }
  }
  Pause();
  return moves;
}

const char* BoardFileHead(const std::string& filename, BoardHead& head) {
  TextStream disk;
  std::string bytes;
  bool unopened = false;
  const char* fault = ReadBoardFile(filename, disk, bytes, unopened);
  disk.Close();
  if (fault == nullptr) {
    TextStream check;
    long fileend = 0;
    check.OpenBytes(bytes);
    fault = BoardFault(check, fileend);
  }
  if (fault == nullptr) head = HeadOf(bytes);
  return fault;
}

const char* BoardBytesFault(const std::string& bytes) {
  TextStream check;
  long fileend = 0;
  check.OpenBytes(bytes);
  return BoardFault(check, fileend);
}
