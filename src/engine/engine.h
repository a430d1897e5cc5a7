// The puzzle engine: the board and its light rule, the board screen and move entry, and the
// making of a puzzle by random scramble or by replay of a board file.
#pragma once

// ---- board.cpp: the board model and the light rule ----
// The letter of each light ('A'..'Y'), indexed [row][column]; the border ring holds spaces.
extern char board[7][7];
// The state of each light: -1 off, 1..nocolours on; the border ring holds 0.
extern signed char status[7][7];
// Every light off, letters in place. Draws nothing.
void InitBoard();
// Every entry of the move record blank.
void InitGameRecord();
// 1 when every light is off, else 0.
int Check();
// Moves light (y, x) one step on along its colour cycle and redraws it; outside the grid, nothing.
void Update(int y, int x);

// ---- boardscreen.cpp: the board screen and move entry ----
// Column and row of the most recent move.
extern int movex, movey;
// Draws the board screen of the current mode, every light in the off colour.
void DisplayBoard();
// Prompts "MOVE? ", waits for a letter, presses it (a cross, or one light in the wildcat
// designer), clicks and returns it in lower case; 'z' presses nothing.
char GetMove();

// ---- generate.cpp: scramble and replay ----
// The number of entries of the move record.
constexpr int kRecordSize = 40;
// The move record: after a scramble entry 0 is blank and entries 1..depth hold the presses; the
// practice game keeps its hint stack here, the designer the designed presses from entry 0.
extern char gamerecord[kRecordSize];
// Not 0 while a wildcat board is replayed: each replayed move presses one light.
extern int wildcat;
// The most presses a scramble applies and records (entries 1 to 39).
constexpr int kMostScramble = kRecordSize - 1;
// level >= 1: scrambles by min(level, 39) random presses, recorded in gamerecord.
// level == 0: replays the letters read from `reading` up to a space.
// Either way, keys struck meanwhile are thrown away.
void GenerateGame(int level);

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
// The exact fewest ordinary presses for a position; well under a millisecond.
Solution FewestPresses(const Lights& lights);
// The position on the board now: `status` with `nocolours` ON colours.
Lights LightsNow();
// The letter ('A'..'Y') of the first light, in board order, that a way of solving presses; a
// blank when it presses none.
char FirstPress(const Solution& solution);
