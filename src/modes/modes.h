// The game modes: each owns the screen while it runs and returns to the main menu.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "records/records.h"

// How every mode draws the lights under `settings`: in their colours, and with their colours'
// numbers when the player asked for them.
inline LightColours LightsOf(const Settings& settings) {
  return LightColours(settings.lightcolour, settings.numberedlights);
}
// The key that takes back the last press in practice, the designer and the board player
// (Backspace, as every host gives it; the normal game takes nothing back), and what their board
// screens say of it on row 4.
constexpr char kTakeBackKey = '\b';
inline constexpr char kTakeBackHelp[] = "Backspace takes a press back";

// ---- normalgame.cpp: the normal game ----
// A run of one of the two games: the running score, the level being played (also its scramble
// depth) and the lives left. The practice game keeps only its level; its score and lives stay 0.
struct GameRun {
  short score = 0;
  short levels = 0;
  short lives = 0;
};
// The normal game, played by `settings` on `b`; `run` is set up at its start, and holds how the
// game stood when it ended.
void PlayGame(const Settings& settings, Board& b, GameRun& run);
// What both games say on the message row when a level is solved.
void SayLevelSolved();
// The end of both games: the board screen of `layout` drawn again for `run`, and "GAME OVER"
// below it.
void ShowGameOver(BoardLayout layout, const GameRun& run);

// ---- practice.cpp: the practice game with hints ----
// The practice game, played by `settings` on `b`; `run` is set up at its start.
void PlayPrac(const Settings& settings, Board& b, GameRun& run);

// ---- boardgen.cpp: the board designer ----
// The version digit of a board file: made with ordinary presses, or one light per press.
enum class BoardVersion { kNormal = 1, kWildcat = 2 };
// What a press of the designer reaches, and so what each replayed move of its board reaches.
Reach ReplayReach(BoardVersion version);
// The designer, with the colours of `settings`, designing on `b`.
void BoardGen(BoardVersion version, const Settings& settings, Board& b);

// ---- boardfile.cpp: the board file, read and written in one place ----
// A board file is the title and a line end, the version digit ('1' normal, '2' wildcat), the
// colours digit ('1' to '3'), one letter per recorded press ('A' to 'Y', either case), a space,
// then the best score and the champion: "100", a line end and an empty line while nobody has
// solved it, or the score padded with spaces to five bytes and the name padded to twenty. Line
// ends are CR LF as the designer writes them; a file from another system may have LF alone.
constexpr int kBoardTitleMost = 40;
constexpr int kBoardMovesMost = 39;
constexpr int kBoardScoreField = 5;
constexpr int kBoardChampionField = 20;
// The longest board the designer writes is 109 bytes (a title of 40, 39 moves, a record); a few
// blank lines an editor may leave at the end are allowed too.
constexpr long kBoardFileMost = 128;
// A board file's best score when nobody has solved it yet; every record is below it.
constexpr int kNoRecord = 100;
// A letter of a light in a move record: 'A' to 'Y' or 'a' to 'y'.
bool IsLight(int c);
// What a board file holds apart from its best score and champion: the title (1 to 40 bytes), the
// version digit, the colours digit and the move letters.
struct BoardHead {
  std::string title;
  char version = '1';
  char colours = '1';
  std::string moves;
  bool operator==(const BoardHead&) const = default;
};
// A board file as read: its head, its best score and champion fields as they stand (a line end
// read as '\n': "100\n" and "\n" while there is no record), and where they stand in the file.
struct BoardFile {
  BoardHead head;
  std::string bestscore;
  std::string champion;
  long scorepos = 0;  // the offset just after the space that ends the moves
  long champos = 0;   // where a new record puts the name: five bytes after the score
  long fileend = 0;   // the length of the file
  int Best() const;   // the best score as a number
};
// Reads the bytes of a board file: nullptr, with what it holds in `file`, for a sound board;
// otherwise what is wrong with it, as the board player says when it refuses it.
const char* ReadBoardBytes(const std::string& bytes, BoardFile& file);
// The same, for when what the bytes hold is not needed.
const char* BoardBytesFault(const std::string& bytes);
// The bytes of the board file the designer writes for this head, with no record yet.
std::string BoardFileBytes(const BoardHead& head);
// The 25 bytes of a record, written over the best score and champion fields: the score padded
// with spaces to five bytes, the name cut or padded to twenty.
std::string BoardRecordBytes(int score, const std::string& champion);

// ---- boardlist.cpp: the board listing of the designer and the board player ----
// Where the listing drew each board, so that a click on it chooses it.
class BoardListing {
 public:
  // The file name of the board drawn at (column, row), or "".
  std::string NameAt(int column, int row) const;

 private:
  struct Spot {
    int row, first, last;  // the cells of the board's name and title
    std::string name;
  };
  std::vector<Spot> spots_;
  friend BoardListing ShowBoards(bool withcourse);
};
// Draws the boards of the game's folder from row 1 to row 19: how many there are and the folder
// as the player would type it, then each board's file name and title, one board to a row with
// its best score and champion while 16 fit, two to a row beyond that; with none, how to get one.
// With `withcourse` (the board player's), the course's names stand below them, a row that heads
// them above; the player's boards then keep the rows above. A board whose record is a solve in its
// fewest presses is marked '*' after its best score (after its name, two boards to a row, and in
// the course).
BoardListing ShowBoards(bool withcourse = false);
// Why a board file offered from outside the game (dropped on the page, say), named `name` with
// these bytes, may not be added to the game directory: a name the board player's prompt could not
// take, the name of a file kept already (in any case of its letters), or a board the board player
// would refuse. "" when it may.
std::string AddedBoardRefusal(const std::string& name, const std::string& bytes);
// The board file a name typed at a prompt stands for: "mine" and "mine.brd" (".brd" in any case)
// both give "mine.brd"; "" when it is no name a board can have.
std::string TypedBoardName(const std::string& typed);

// ---- samples.cpp: the sample boards of a new game directory ----
struct SampleBoard {
  const char* name;  // the board file's name
  BoardHead head;
};
// The sample boards, easiest first.
std::span<const SampleBoard> SampleBoards();
// Writes each sample board into the game directory (the current directory) as a board file with
// no record yet, unless something stands under its name already (in any case of its letters).
// For a game directory that has just been made: a sample the player has deleted never comes back.
void PutSampleBoards();

// ---- boardplay.cpp: the board player ----
// What the designer and the board player say of a board that no presses switch off, and of one
// that leaves every light off.
extern const char kUnwinnableBoard[];
extern const char kSolvedBoard[];
// Asks for a board of the listing and plays it on `b`, shown in the colours of `settings`. `given`
// (a path) is a board named on the command line: tried first, with the same checks and refusals
// as a board typed at the prompt. Returns the moves used when the board was completed, -1
// otherwise.
int BoardPlay(const Settings& settings, Board& b, const std::string& given = "");
// What the board file `filename` holds, read without opening it for writing: nullptr, with its
// head in `head`, for a sound board; otherwise why not ("there is no such file", the check's
// fault ...), in the words of the board player's messages.
const char* BoardFileHead(const std::string& filename, BoardHead& head);

// ---- boardcode.cpp: a board as one line of text ----
// The code of a board: letters, digits, '_' and '-' only, with a check value; "" for a head that
// no board file could hold.
std::string BoardCode(const BoardHead& head);
// The board a code stands for, or nothing when the code is damaged (a character changed, lost or
// swapped) or holds a board that no board file could hold. Reads no further than the code.
std::optional<BoardHead> ReadBoardCode(std::string_view code);
// A name for a board that came as a code: one to eight letters and digits taken from it.
std::string BoardCodeFileName(std::string_view code);
// Shows the code of a board under the board screen, on row 21 ("Code: " and the code), or from
// row 20 on for a code too long for one row, and offers it to the host (OfferBoardCode); the mode
// withdraws it when it leaves that screen.
void ShowBoardCode(const BoardHead& head);
// The row under the board for what a mode says of the board (its fewest presses, how a win stands
// to them): row 20, or, when the board's code is too long for row 21 alone and takes row 20 too,
// row 24, clear of the code and of the message rows.
int BoardNoteRow(const BoardHead& head);
// The board that a code stands for, refused as well when the board player would refuse it.
std::optional<BoardHead> ReadPlayableBoardCode(std::string_view code);
// The board file of the game directory that holds `head`, by the name `name` (1 to 8 letters or
// digits) plus ".brd" or, when a file of that name holds another board, that name with a digit:
// a file that already holds the same board, under one of these names or any other the listing
// shows, is kept as it is, with its record; otherwise the board is written anew. "" with the
// reason in `why` when no such file could be had.
std::string KeepBoard(const BoardHead& head, const std::string& name, std::string& why);

// ---- daily.cpp: the board of the day ----
// The board of the day has one for each date (platform.h) from 2000-01-01 to 2099-12-31.
// A date written YYYY-MM-DD, or nothing when it is not one (2026-02-30, 26-12-22, "").
std::optional<Date> ReadDate(std::string_view text);
std::string DateText(const Date& date);
// 0 for Monday to 6 for Sunday.
int Weekday(const Date& date);
// The ON colours of the day's board: one on Monday and Tuesday, two to Friday, then three.
int DailyColours(const Date& date);
// The day's board, the same for every copy of the game: solvable, not solved, and no easier
// than the day before it with the same number of colours.
BoardHead DailyBoard(const Date& date);
// The name the day's board is kept under in the game directory ("D261222").
std::string DailyFileName(const Date& date);

// ---- course.cpp: the course, the boards that come with the game ----
// The course's boards are the game's data, which it only reads (CourseFolder()). A record set on
// one is kept in the game directory, in a board file of its own named for it: "course-c01.brd"
// for "c01.brd", a name the listing leaves out and no player types.
std::string CourseRecordName(const std::string& name);
// The path of the course's board that a name typed at a prompt (TypedBoardName) stands for, in
// any case of its letters; "" when the course has none of that name.
std::string CourseBoardPath(const std::string& name);
// The fewest presses that solve a board as the board player replays its moves: crosses for an
// ordinary board, one light a letter for a wildcat one.
Solution BoardFewest(const BoardHead& head);
// Whether a board file's record is a solve in the board's fewest presses.
bool RecordMatchesFewest(const BoardFile& file);
// One of the course's boards as the listing shows it: its name, and whether the player's record
// of it matches its fewest presses.
struct CourseStanding {
  std::string name;
  bool matched = false;
};
std::vector<CourseStanding> CourseStandings();
// Makes the record file of the course's board at `path`, whose checked bytes are `bytes`, ready
// for a record: written with those bytes, under the save lock, unless it holds that board already
// (with its record). False when it could not be written.
bool PrepareCourseRecord(const std::string& path, const std::string& bytes);
