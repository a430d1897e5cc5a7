// The puzzle engine: the board and its light rule, the board screen and move entry, and the
// making of a puzzle by random scramble or by replay of a board file.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

// ---- board.cpp: the board model and the light rule ----
// The letter of each light ('A'..'Y'), indexed [row][column]; the border ring holds spaces.
extern char board[7][7];
// The state of each light: -1 off, 1..boardcolours on; the border ring holds 0.
extern signed char status[7][7];
// The number of ON colours (1..3) of the board in play: the length of each light's cycle.
extern int boardcolours;
// Every light off, letters in place, a cycle of `colours` ON colours. Draws nothing.
void InitBoard(int colours);
// Every entry of the move record blank.
void InitGameRecord();
// 1 when every light is off, else 0.
int Check();
// The light rule: a state (-1 off, 1..colours on) one step on along a cycle of `colours` ON
// colours: off, then each ON colour in turn, then off again.
signed char StepOn(signed char state, int colours);
// Moves light (y, x) one step on along its colour cycle and redraws it; outside the grid, nothing.
void Update(int y, int x);
// Draws light (y, x) as its state stands: in its ON colour, or in the off colour.
void ShowLight(int y, int x);
// What one press reaches: the light and its four neighbours, or the light alone.
enum class Reach { kCross, kSingleLight };
// A light a press reaches, as rows down and columns right of the light pressed.
struct LightStep {
  int dy, dx;
};
// The lights a press with `reach` moves on: the light itself, then below, above, right and left.
std::span<const LightStep> ReachOf(Reach reach);
// Presses light (y, x): Update on each light ReachOf(reach) names.
void Press(int y, int x, Reach reach);

// ---- boardscreen.cpp: the board screen and move entry ----
// Column and row of the most recent move.
extern int movex, movey;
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
// Draws the board screen of `layout`, every light in the off colour: the level in the two games,
// the score in the normal game, and a lives row while `lives` is not 0.
void DisplayBoard(BoardLayout layout, int level, int score, int lives);
// A light's three cells in its colour: a bar on the outer half of the first and last cell (the
// left and the right half block) and its letter between, so that no font runs the letter's ink
// into a bar.
constexpr char kLeftBar = '\xDD', kRightBar = '\xDE';
// Where light (y, x) stands on the board screen: its three cells from column LightColumn(x) of
// row LightRow(y).
int LightColumn(int x);
int LightRow(int y);
// The letter ('a'..'y') of the light one of whose three cells is (column, row); 0 for every other
// cell.
char LightAt(int column, int row);
// Prompts "MOVE? ", waits for a letter (or a click on a light, which is its letter), presses it
// with `reach`, clicks and returns it in lower case; 'z' presses nothing. A key of `others` (the
// mode's own keys) is returned as it is and presses nothing either.
char GetMove(Reach reach, std::string_view others = {});
// The letter of the last move at column 77 of row 19, in light grey.
void ShowLastMove(char letter);

// ---- generate.cpp: scramble and replay ----
// The number of entries of the move record.
constexpr int kRecordSize = 40;
// The move record: after a scramble entry 0 is blank and entries 1..depth hold the presses; the
// practice game keeps its hint stack here, the designer the designed presses from entry 0.
extern char gamerecord[kRecordSize];
// The most presses a scramble applies and records (entries 1 to 39).
constexpr int kMostScramble = kRecordSize - 1;
// Scrambles the board by min(level, 39) random crosses, recorded in gamerecord from entry 1.
// Keys struck meanwhile are thrown away.
void GenerateGame(int level);
// Replays the letters of a board file's move record, each pressed with `reach`; other characters
// press nothing, and the record is left blank. Keys struck meanwhile are thrown away.
void ReplayMoves(std::string_view moves, Reach reach);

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
Lights LightsNow();
// The position that ordinary presses of these letters ('A'..'Y', either case), one after
// another, leave on a dark board with `colours` ON colours; other characters press nothing.
Lights LightsAfter(std::string_view moves, int colours);
// The letter ('A'..'Y') of the first light, in board order, that a way of solving presses; a
// blank when it presses none.
char FirstPress(const Solution& solution);
