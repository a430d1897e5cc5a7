// The puzzle engine: the board and its light rule, the board screen and move entry, and the
// making of a puzzle by random scramble or by replay of a board file.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/platform.h"

// ---- board.cpp: the board model and the light rule ----
// The number of entries of the move record.
constexpr int kRecordSize = 40;
// A board in play: its lights, the colours they cycle through, the last move and the move record.
// A plain value: a copy is the board as it stood, to go back to. Until InitBoard every light's
// state and every entry of the record is 0.
struct Board {
  // The letter of each light ('A'..'Y'), indexed [row][column]; the border ring holds spaces.
  char board[7][7] = {};
  // The state of each light: -1 off, 1..boardcolours on; the border ring holds 0.
  signed char status[7][7] = {};
  // The number of ON colours (1..3) of the board: the length of each light's cycle.
  int boardcolours = 1;
  // Column and row of the most recent move.
  int movex = 0, movey = 0;
  // The move record: after a scramble entry 0 is blank and entries 1..depth hold the presses; the
  // practice game keeps its hint stack here, the designer the designed presses from entry 0.
  char gamerecord[kRecordSize] = {};
};
static_assert(std::is_trivially_copyable_v<Board>, "a board is kept and restored by copying it");
// How the lights are drawn: the text colour of each state, entry 0 (off) then the three ON
// colours (the settings' lightcolour), and whether a lit light also shows its state without
// colour, its colour's number in place of its two bars ("2G2"), for a player who cannot tell the
// colours apart. An off light is always drawn in dark grey, with its bars.
struct LightColours {
  LightColours(const std::array<short, 4>& colours, bool numbers = false)
      : colour(colours), numbered(numbers) {}
  // The text colour of state `state` (0 off, 1..3 the ON colours).
  short operator[](size_t state) const { return colour[state]; }
  std::span<const short, 4> colour;
  bool numbered;
};
// Every light off, letters in place, a cycle of `colours` ON colours. Draws nothing.
void InitBoard(Board& b, int colours);
// Every entry of the move record blank.
void InitGameRecord(Board& b);
// 1 when every light is off, else 0.
int Check(const Board& b);
// The light rule: a state (-1 off, 1..colours on) one step on along a cycle of `colours` ON
// colours: off, then each ON colour in turn, then off again.
signed char StepOn(signed char state, int colours);
// Moves light (y, x) one step on along its colour cycle and redraws it; outside the grid, nothing.
void Update(Board& b, int y, int x, LightColours lightcolour);
// Draws light (y, x) as its state stands: in its ON colour, or in the off colour; numbered, a lit
// light shows its colour's number on either side of its letter.
void ShowLight(const Board& b, int y, int x, LightColours lightcolour);
// What one press reaches: the light and its four neighbours, or the light alone.
enum class Reach { kCross, kSingleLight };
// A light a press reaches, as rows down and columns right of the light pressed.
struct LightStep {
  int dy, dx;
};
// The lights a press with `reach` moves on: the light itself, then below, above, right and left.
std::span<const LightStep> ReachOf(Reach reach);
// Presses light (y, x): Update on each light ReachOf(reach) names.
void Press(Board& b, int y, int x, Reach reach, LightColours lightcolour);

// ---- boardscreen.cpp: the board screen and move entry ----
// The head of the board screen, one for each mode that shows a board.
enum class BoardLayout { kNormalGame, kPractice, kDesigner, kWildcatDesigner, kBoardPlayer };
// The bottom row has room for nine life marks, at columns 62 to 78; more lives than that are
// shown as one mark and their count.
constexpr int kMostLifeMarks = 9;
// What the lives row shows from column 62: a mark for each life, or past nine one mark and the
// count ("\xEA x 12").
std::string LivesText(int lives);
// The lives row from column 62 to 79 in `colour`: LivesText, the rest blank.
void ShowLives(int lives, int colour);
// Life k's mark (counted from 1; past nine, the ninth) in `colour`, or blank where `shown` is
// false: the one mark that blinks when a life is gained or lost.
void ShowLifeMark(int k, int colour, bool shown);
// Draws the board screen of the designers or the board player, every light in the off colour.
void DisplayBoard(BoardLayout layout);
// Draws the board screen of one of the two games (kNormalGame, kPractice), every light in the off
// colour: the level, the score in the normal game, and a lives row while `lives` is not 0.
void DisplayGameBoard(BoardLayout layout, int level, int score, int lives);
// A light's three cells in its colour: a bar on the outer half of the first and last cell (the
// left and the right half block) and its letter between, so that no font runs the letter's ink
// into a bar.
constexpr char kLeftBar = '\xDD', kRightBar = '\xDE';
// Where light (y, x) stands on the board screen: its three cells from column LightColumn(x) of
// row LightRow(y).
int LightColumn(int x);
int LightRow(int y);
// The letter ('a'..'y') of the light whose box holds (column, row): one of its three cells, or of
// the three blank cells beneath them; 0 for every other cell.
char LightAt(int column, int row);
// The key that has the board said in words at the move prompt: for a player who hears the
// screen, which reads no colour. It costs no move, and nothing shows until it is pressed.
constexpr char kHearBoardKey = '.';
// The lit lights of `b` in words, in board order: "Lit: A C G" with one ON colour, "Lit in colour
// 1: A C; 2: G" with more, "All lights off" when none is lit. At most 80 characters.
std::string LitLightsText(const Board& b);
// Prompts "MOVE? ", waits for a letter (or a click on a light, which is its letter), presses it
// on `b` with `reach`, keeps it as the last move, clicks and returns it in lower case; 'z'
// presses nothing. A key of `others` (the mode's own keys) is returned as it is and presses
// nothing either. kHearBoardKey writes LitLightsText over the message row and leaves the cursor
// at its start until the next key is taken, when "MOVE? " stands there again.
char GetMove(Board& b, Reach reach, LightColours lightcolour, std::string_view others = {});
// The letter of the last move at column 77 of row 19, in light grey.
void ShowLastMove(char letter);

// ---- generate.cpp: scramble and replay ----
// The most presses a scramble applies and records (entries 1 to 39).
constexpr int kMostScramble = kRecordSize - 1;
// Scrambles the board by min(level, 39) random crosses, recorded in gamerecord from entry 1.
// Keys struck meanwhile are thrown away.
void GenerateGame(Board& b, int level, LightColours lightcolour);
// Replays the letters of a board file's move record, each pressed with `reach`; other characters
// press nothing, and the record is left blank. Keys struck meanwhile are thrown away.
void ReplayMoves(Board& b, std::string_view moves, Reach reach, LightColours lightcolour);

// ---- solve.cpp: the fewest presses that switch a board off ----
// A position to solve: each light's state as `status` holds it (-1 off, 1..colours on), indexed
// [row][column] from 0 ('A' is [0][0], 'Y' is [4][4]), and the number of ON colours (1..3).
struct Lights {
  signed char state[5][5];
  int colours;
};
// The answer for a position: whether ordinary presses can switch every light off, the fewest
// presses that do (a light pressed k times counts k), and one such way: how many times
// (0..colours) each light is pressed, in any order. Not solvable: presses is 0, times all 0.
struct Solution {
  bool solvable;
  int presses;
  signed char times[5][5];
};
// The exact fewest ordinary presses for a position; about ten nanoseconds.
Solution FewestPresses(const Lights& lights);
// FewestPresses(LightsAfter(moves, colours)).presses, found straight from the presses (such a
// board can always be solved).
int FewestPressesAfter(std::string_view moves, int colours);
// The solver is built for more than one set of a processor's instructions, and the widest this
// processor has is the one the two above use. For the tests, which solve with each: how many
// builds this processor runs, and the two above by build 0 (the one used) to SolverBuilds() - 1.
int SolverBuilds();
Solution FewestPressesBy(int build, const Lights& lights);
int FewestPressesAfterBy(int build, std::string_view moves, int colours);
// The position on the board now: `status` with `boardcolours` ON colours.
Lights LightsNow(const Board& b);
// The position that presses of these letters ('A'..'Y', either case) with `reach`, one after
// another, leave on a dark board with `colours` ON colours (as a board's moves are replayed);
// other characters press nothing.
Lights LightsAfter(std::string_view moves, int colours, Reach reach = Reach::kCross);
// The letter ('A'..'Y') of the first light, in board order, that a way of solving presses; a
// blank when it presses none.
char FirstPress(const Solution& solution);
