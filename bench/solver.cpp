// The fewest-press solver timed in the benchmark's own process: the game's solver and its first
// one on the same boards, in batches, by the thread's CPU clock.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/engine.h"
#include "players.h"
#include "runs.h"
#include "solver_oracle.h"

namespace bench {

namespace {

// Within 1.5 times the per-call times of an exact table-driven solver written outside the game,
// with the game's answers, as measured on the development machine: 5.6, 10.4 and 9.8 ns. This
// benchmark does not run that solver; the figures are its author's, kept here as they were.
constexpr double kTargetNs[4] = {0, 8.4, 15.6, 14.7};

double ThreadNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Random boards of `colours` ON colours: made by random presses (solvable), or any lights.
std::vector<Lights> Boards(std::mt19937& random, int colours, int count, bool pressed) {
  const int m = colours + 1;
  std::vector<Lights> boards;
  for (int b = 0; b < count; ++b) {
    int places[25] = {};
    if (pressed) {
      for (int light = 0; light < 25; ++light) {
        const int times = static_cast<int>(random() % m);
        for (const LightStep& step : ReachOf(Reach::kCross)) {
          const int y = light / 5 + step.dy, x = light % 5 + step.dx;
          if (y >= 0 && y < 5 && x >= 0 && x < 5) places[5 * y + x] = (places[5 * y + x] + times) % m;
        }
      }
    } else {
      for (int& p : places) p = static_cast<int>(random() % m);
    }
    Lights lights{};
    lights.colours = colours;
    for (int i = 0; i < 25; ++i) lights.state[i / 5][i % 5] = static_cast<signed char>(places[i] == 0 ? -1 : places[i]);
    boards.push_back(lights);
  }
  return boards;
}

// Nanoseconds per board of each batch; `sink` takes every answer so that none is left unmade.
template <typename Solve>
std::vector<double> Batches(const std::vector<Lights>& boards, int batches, Solve solve, long& sink) {
  std::vector<double> ns;
  for (int b = 0; b < batches; ++b) {
    const double start = ThreadNs();
    for (const Lights& lights : boards) {
      const Solution s = solve(lights);
      sink += s.presses + s.times[2][2];
    }
    ns.push_back((ThreadNs() - start) / static_cast<double>(boards.size()));
  }
  return ns;
}

}  // namespace

SolverRun RunSolver(int boards, int batches) {
  SolverRun run;
  run.boards = boards;
  run.batches = batches;
  std::mt19937 random(2026);
  long sink = 0;
  for (int colours = 1; colours <= 3; ++colours) {
    const std::vector<Lights> solvable = Boards(random, colours, boards, true);
    const std::vector<Lights> any = Boards(random, colours, boards, false);
    Batches(solvable, 1, FewestPresses, sink);  // tables and code into the caches
    const std::vector<double> ns = Batches(solvable, batches, FewestPresses, sink);
    run.best_ns[colours] = *std::min_element(ns.begin(), ns.end());
    run.median_ns[colours] = Percentile(ns, 0.5);
    const std::vector<double> any_ns = Batches(any, batches, FewestPresses, sink);
    run.any_ns[colours] = *std::min_element(any_ns.begin(), any_ns.end());
    for (const Lights& lights : any) run.solvable[colours] += FewestPresses(lights).solvable;
    // The first solver takes microseconds: a tenth of the boards, three batches.
    const std::vector<Lights> few(solvable.begin(), solvable.begin() + std::max(1, boards / 10));
    const std::vector<double> first = Batches(few, 3, OracleFewestPresses, sink);
    run.first_ns[colours] = *std::min_element(first.begin(), first.end());
  }
  if (sink == 42) std::fprintf(stderr, " ");
  return run;
}

int PrintSolverTable(const SolverRun& run) {
  int status = 0;
  std::printf("\n| fewest presses, per board, in the game's process | target | least batch | median batch "
              "| any lights (solvable) | first solver | speed-up |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (int colours = 1; colours <= 3; ++colours) {
    const bool met = run.best_ns[colours] <= kTargetNs[colours];
    if (!met) status = 1;
    std::printf("| %d ON colour%s, %d boards made by presses, %d batches | <= %.1f ns | %.1f ns %s | %.1f ns "
                "| %.1f ns (%d) | %.0f ns | %.0fx |\n",
                colours, colours == 1 ? "" : "s", run.boards, run.batches, kTargetNs[colours], run.best_ns[colours],
                met ? "ok" : "MISS", run.median_ns[colours], run.any_ns[colours], run.solvable[colours],
                run.first_ns[colours], run.first_ns[colours] / run.best_ns[colours]);
  }
  return status;
}

}  // namespace bench
