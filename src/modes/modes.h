// The game modes: each owns the screen while it runs and returns to the main menu.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"

// ---- normalgame.cpp: the normal game ----
// The running score, the level being played (also its scramble depth) and the lives left.
extern short score, levels, lives;
void PlayGame();

// ---- practice.cpp: the practice game with hints ----
void PlayPrac();

// ---- boardgen.cpp: the board designer ----
// The version digit of a board file: made with ordinary presses, or one light per press.
enum class BoardVersion { kNormal = 1, kWildcat = 2 };
// What a press of the designer reaches, and so what each replayed move of its board reaches.
Reach ReplayReach(BoardVersion version);
void BoardGen(BoardVersion version);

// ---- boardplay.cpp: the board player ----
// What the designer and the board player say of a board that no presses switch off.
extern const char kUnwinnableBoard[];
// What a board file holds apart from its best score and champion: the title (1 to 40 bytes), the
// version digit ('1' normal, '2' wildcat), the colours digit ('1' to '3') and the move letters.
struct BoardHead {
  std::string title;
  char version = '1';
  char colours = '1';
  std::string moves;
  bool operator==(const BoardHead&) const = default;
};
// Asks for a board of the listing and plays it. `given` (a path) is a board named on the command
// line: tried first, with the same checks and refusals as a board typed at the prompt. Returns the
// moves used when the board was completed, -1 otherwise.
int BoardPlay(const std::string& given = "");
// What the board player makes of the board file `filename`: nullptr, with its head in `head`,
// for a board it would play; otherwise why it would refuse it, as its message says.
const char* BoardFileHead(const std::string& filename, BoardHead& head);
// The same for the bytes of a board file held in memory.
const char* BoardBytesFault(const std::string& bytes);

// ---- boardcode.cpp: a board as one line of text ----
// The code of a board: letters, digits, '_' and '-' only, with a check value; "" for a head that
// no board file could hold.
std::string BoardCode(const BoardHead& head);
// The board a code stands for, or nothing when the code is damaged (a character changed, lost or
// swapped) or holds a board that no board file could hold. Reads no further than the code.
std::optional<BoardHead> ReadBoardCode(std::string_view code);
// The bytes of the board file the designer would write for this head, with no record yet.
std::string BoardFileBytes(const BoardHead& head);
// A name for a board that came as a code: one to eight letters and digits taken from it.
std::string BoardCodeFileName(std::string_view code);
// Shows the code of a board under the board screen, on row 21 ("Code: " and the code), or from
// row 20 on for a code too long for one row.
void ShowBoardCode(const BoardHead& head);
// The board that a code stands for, refused as well when the board player would refuse it.
std::optional<BoardHead> ReadPlayableBoardCode(std::string_view code);
// The board file of the game directory that holds `head`, by the name `name` (1 to 8 letters or
// digits) plus ".brd" or, when a file of that name holds another board, that name with a digit:
// a file that already holds the same board is kept as it is, with its record; otherwise the
// board is written anew. "" with the reason in `why` when no such file could be had.
std::string KeepBoard(const BoardHead& head, const std::string& name, std::string& why);

// ---- daily.cpp: the board of the day ----
// A date of the calendar, 2000-01-01 to 2099-12-31 for the board of the day.
struct Date {
  int year;
  int month;
  int day;
};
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
