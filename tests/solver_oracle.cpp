// The check of the fast fewest-press solver: the game's first solver, which chases the lights down
// from every choice of presses on the top row and so needs no algebra at all.
//
// A light with N ON colours has N + 1 places on its cycle, and a press moves each light it
// reaches one place on, so only how often each light is pressed counts (0..N times; N + 1 presses
// of one light change nothing), never the order. Once the top row's presses are chosen, a light
// of one row can still be changed only by pressing the light below it, so that press is forced
// to the number of times that brings the light above to off. The board is solved exactly when
// the bottom row then ends off. Running every top row, (N + 1)^5 of them, meets every solution,
// so the cheapest of them is the fewest presses: exact for every N, with no division needed.
// Only what is left on the bottom row is followed from one top row to the next; the few top rows
// that leave it off (4, 27 or 16 of them) are chased in full and counted.
#include "solver_oracle.h"

namespace {

// Light (y, x)'s place on its cycle for a state: 0 off, k for ON colour k.
int Place(signed char state) { return state > 0 ? state : 0; }

// Chases the lights down from the top row's presses `top` (base m, light A the lowest digit):
// fills press[y + 1][x + 1] with how often light (y, x) is pressed (the ring around stays 0), and
// `left` with how many steps each light of the bottom row still needs after them.
void Chase(const int need[5][5], int m, int top, int press[7][7], int left[5]) {
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) press[y][x] = 0;
  for (int x = 1; x <= 5; ++x, top /= m) press[1][x] = top % m;
  // Each light of the row above is brought to off by the light below it.
  for (int y = 1; y < 5; ++y)
    for (int x = 1; x <= 5; ++x) {
      const int got = press[y][x] + press[y][x - 1] + press[y][x + 1] + press[y - 1][x];
      press[y + 1][x] = ((need[y - 1][x - 1] - got) % m + m) % m;
    }
  for (int x = 1; x <= 5; ++x) {
    const int got = press[5][x] + press[5][x - 1] + press[5][x + 1] + press[4][x];
    left[x - 1] = ((need[4][x - 1] - got) % m + m) % m;
  }
}

}  // namespace

Solution OracleFewestPresses(const Lights& lights) {
  const int m = lights.colours + 1;
  // How many steps each light still has to go to come round to off.
  int need[5][5];
  int none[5][5] = {};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) need[y][x] = (m - Place(lights.state[y][x])) % m;

  // What is left on the bottom row moves by a fixed step for each extra press of one top light:
  // the step of light i is what its single press, chased down over a dark board, takes away.
  int press[7][7];
  int step[5][5];
  for (int i = 0, unit = 1; i < 5; ++i, unit *= m) Chase(none, m, unit, press, step[i]);
  int left[5];
  Chase(need, m, 0, press, left);

  Solution best{};
  best.presses = -1;
  int tops = 1;
  for (int i = 0; i < 5; ++i) tops *= m;
  for (int top = 0;;) {
    if ((left[0] | left[1] | left[2] | left[3] | left[4]) == 0) {
      // This top row solves the board: chase it again for the presses and their count.
      int ends[5];
      Chase(need, m, top, press, ends);
      int cost = 0;
      for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 5; ++x) cost += press[y][x];
      if (best.presses < 0 || cost < best.presses) {
        best.presses = cost;
        for (int y = 0; y < 5; ++y)
          for (int x = 0; x < 5; ++x) best.times[y][x] = static_cast<signed char>(press[y + 1][x + 1]);
      }
    }
    if (++top == tops) break;
    // Counting on by one presses the lowest top light once more and carries over the lights that
    // come round from N to 0 presses; each such change, a wrap included, moves what is left by
    // that light's step, since m presses of a light change nothing.
    for (int i = 0, t = top; i < 5; ++i, t /= m) {
      for (int x = 0; x < 5; ++x) left[x] = (left[x] + step[i][x]) % m;
      if (t % m != 0) break;
    }
  }
  best.solvable = best.presses >= 0;
  if (!best.solvable) best.presses = 0;
  return best;
}
