// The game's own work away from the terminal, as players meet it: the fewest-press solver timed in
// this process, and whole runs of `--print-code --day`. Each figure is printed beside its target.
#pragma once

#include <string>
#include <vector>

namespace bench {

// The fewest-press solver on random boards of each number of ON colours (index 1..3), timed in
// batches: every board of a batch solved in turn under the thread's CPU clock, so that neither
// the clock's own cost nor time spent waiting for a processor counts.
struct SolverRun {
  int boards = 0, batches = 0;
  // Nanoseconds per board, boards made by random presses (all of them can be solved): the least
  // and the median over the batches.
  double best_ns[4] = {}, median_ns[4] = {};
  // The same on any pattern of lights, most of which cannot be solved: the least batch, and how
  // many of those boards could be solved.
  double any_ns[4] = {};
  int solvable[4] = {};
  // The game's first solver (a chase of every top row) on the same solvable boards: the least batch.
  double first_ns[4] = {};
};
SolverRun RunSolver(int boards, int batches);
// The solver's table; returns 1 when a target is missed.
int PrintSolverTable(const SolverRun& run);

// `PROGRAM --print-code --day DATE` from exec to exit, for a Monday and the two days that draw the
// most scrambles, taken in turn so that the machine's moods fall on each alike.
struct PrintCodeRun {
  std::string failure;
  std::vector<std::string> dates;         // the Monday first
  std::vector<std::vector<double>> ms;    // per date
};
PrintCodeRun RunPrintCodes(const std::string& program, int runs);
// Its table; returns 1 when a target is missed, 2 when it could not be measured.
int PrintPrintCodeTable(const PrintCodeRun& run);

// What the starts with a board are given: the Monday, the slowest day and a board code.
extern const char* const kMonday;
extern const char* const kSlowestDay;
extern const char* const kCrossCode;

}  // namespace bench
