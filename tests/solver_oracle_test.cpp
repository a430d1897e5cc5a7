// The fast fewest-press solver against the game's first one (tests/solver_oracle.cpp), which
// chases the lights from every top row: the same answer, the same way of solving (the hint is its
// first press) and the same verdict, on one-colour boards and on random boards of two and three
// colours, from every build of the solver this processor runs (the game uses the first). The test command checks a share of them; QUENDARIUM_SOLVER_SWEEP=full checks every
// one-colour board and millions of the others, side by side on every core (a long run of .ci/run).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "solver_oracle.h"

namespace {

bool FullSweep() {
  const char* sweep = std::getenv("QUENDARIUM_SOLVER_SWEEP");
  return sweep != nullptr && std::string(sweep) == "full";
}

bool Same(const Solution& a, const Solution& b) {
  return a.solvable == b.solvable && a.presses == b.presses && std::memcmp(a.times, b.times, sizeof a.times) == 0;
}

// The first build of the solver whose answer is not the first solver's, or -1.
int WrongBuild(const Lights& lights) {
  const Solution oracle = OracleFewestPresses(lights);
  for (int build = 0; build < SolverBuilds(); ++build)
    if (!Same(FewestPressesBy(build, lights), oracle)) return build;
  return -1;
}

std::string Show(const Lights& lights) {
  std::string rows;
  for (int y = 0; y < 5; ++y) {
    if (y > 0) rows += ' ';
    for (int x = 0; x < 5; ++x) rows += static_cast<char>('0' + std::max<int>(lights.state[y][x], 0));
  }
  return rows;
}

std::string Show(const Solution& s) {
  std::string text = s.solvable ? std::to_string(s.presses) + " presses:" : "not solvable:";
  for (int i = 0; i < 25; ++i) text += (i % 5 == 0 ? " " : "") + std::to_string(s.times[i / 5][i % 5]);
  return text;
}

// Runs check(first, last) over [0, count) in pieces: on every core for the full sweep, else here.
// Returns the first board (its number) that `check` found wrong, or -1.
template <typename Check>
std::int64_t Sweep(std::int64_t count, Check check) {
  const unsigned cores = FullSweep() ? std::max(1u, std::thread::hardware_concurrency()) : 1u;
  std::atomic<std::int64_t> next{0}, wrong{-1};
  const std::int64_t piece = 1 << 16;
  auto work = [&] {
    for (std::int64_t first; (first = next.fetch_add(piece)) < count && wrong.load() < 0;) {
      const std::int64_t bad = check(first, std::min(count, first + piece));
      if (bad >= 0) {
        std::int64_t none = -1;
        wrong.compare_exchange_strong(none, bad);
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned c = 1; c < cores; ++c) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  return wrong.load();
}

Lights OneColourBoard(std::int64_t bits) {
  Lights lights{};
  lights.colours = 1;
  for (int i = 0; i < 25; ++i) lights.state[i / 5][i % 5] = (bits >> i & 1) != 0 ? 1 : -1;
  return lights;
}

TEST(SolverOracleTest, OneColourBoardsGetTheFirstSolversAnswer) {
  // Every board in the full sweep; else every 61st, which meets every light pattern of each row.
  const std::int64_t boards = std::int64_t{1} << 25;
  const std::int64_t stride = FullSweep() ? 1 : 61;
  const std::int64_t bad = Sweep(boards / stride + 1, [&](std::int64_t first, std::int64_t last) -> std::int64_t {
    for (std::int64_t n = first; n < last; ++n) {
      const std::int64_t bits = n * stride % boards;
      if (WrongBuild(OneColourBoard(bits)) >= 0) return bits;
    }
    return -1;
  });
  if (bad >= 0) {
    const Lights lights = OneColourBoard(bad);
    const int build = WrongBuild(lights);
    FAIL() << "board " << Show(lights) << ": build " << build << " " << Show(FewestPressesBy(build, lights))
           << ", the first solver " << Show(OracleFewestPresses(lights));
  }
}

// Random board number n of `colours` ON colours: even numbers any pattern of lights (most cannot
// be solved), odd ones made by random presses (all can).
Lights RandomBoard(std::int64_t n, int colours) {
  std::mt19937_64 random(static_cast<std::uint64_t>(n) * 4 + static_cast<std::uint64_t>(colours));
  const int m = colours + 1;
  int places[25] = {};
  if (n % 2 == 0) {
    for (int& p : places) p = static_cast<int>(random() % m);
  } else {
    for (int light = 0; light < 25; ++light) {
      const int times = static_cast<int>(random() % m);
      const int y = light / 5, x = light % 5;
      for (const LightStep& step : ReachOf(Reach::kCross)) {
        const int ry = y + step.dy, rx = x + step.dx;
        if (ry >= 0 && ry < 5 && rx >= 0 && rx < 5) places[5 * ry + rx] = (places[5 * ry + rx] + times) % m;
      }
    }
  }
  Lights lights{};
  lights.colours = colours;
  for (int i = 0; i < 25; ++i) lights.state[i / 5][i % 5] = static_cast<signed char>(places[i] == 0 ? -1 : places[i]);
  return lights;
}

TEST(SolverOracleTest, RandomBoardsOfTwoAndThreeColoursGetTheFirstSolversAnswer) {
  const std::int64_t boards = FullSweep() ? 4'000'000 : 40'000;
  for (int colours = 2; colours <= 3; ++colours) {
    const std::int64_t bad = Sweep(boards, [&](std::int64_t first, std::int64_t last) -> std::int64_t {
      for (std::int64_t n = first; n < last; ++n) {
        if (WrongBuild(RandomBoard(n, colours)) >= 0) return n;
      }
      return -1;
    });
    if (bad >= 0) {
      const Lights lights = RandomBoard(bad, colours);
      const int build = WrongBuild(lights);
      ADD_FAILURE() << colours << " colours, board " << Show(lights) << ": build " << build << " "
                    << Show(FewestPressesBy(build, lights)) << ", the first solver "
                    << Show(OracleFewestPresses(lights));
    }
  }
}

}  // namespace
