// The fewest-press solver, checked against answers found other ways: a breadth-first search from
// the solved board, the cheapest of every solution of a board made by known presses, the presses
// that change nothing, and a table of boards whose answers are known.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "game_test.h"
#include "records/records.h"

namespace {

// A light's place on its cycle for each of the 25 lights, 'A' first: 0 off, k for ON colour k.
// The same shape holds how many times each light is pressed.
using Places = std::array<int, 25>;

// The lights a press of light i reaches: itself and its neighbours below, above, right and left.
const std::vector<int>& Cross(int i) {
  static const auto crosses = [] {
    std::array<std::vector<int>, 25> all;
    for (int j = 0; j < 25; ++j) {
      const int y = j / 5, x = j % 5;
      all[j] = {j};
      if (y < 4) all[j].push_back(j + 5);
      if (y > 0) all[j].push_back(j - 5);
      if (x < 4) all[j].push_back(j + 1);
      if (x > 0) all[j].push_back(j - 1);
    }
    return all;
  }();
  return crosses[i];
}

// The board after pressing each light `times[i]` times, starting from `places`, with m places on
// the cycle.
Places Pressed(Places places, const Places& times, int m) {
  for (int i = 0; i < 25; ++i)
    for (int j : Cross(i)) places[j] = (places[j] + times[i]) % m;
  return places;
}

Lights ToLights(const Places& places, int colours) {
  Lights lights{};
  lights.colours = colours;
  for (int i = 0; i < 25; ++i)
    lights.state[i / 5][i % 5] = static_cast<signed char>(places[i] == 0 ? -1 : places[i]);
  return lights;
}

// "12000 10000 00000 00000 00000": the rows from the top, each light's place as a digit.
Places Parse(const std::string& rows) {
  Places places{};
  int i = 0;
  for (char c : rows)
    if (c != ' ') places[i++] = c - '0';
  return places;
}

int Total(const Places& times) {
  int total = 0;
  for (int t : times) total += t;
  return total;
}

// Solves a board and checks that the way given is a way: every press count within 0..N, their sum
// the number reported, and the board off after them. Returns the number, -1 when not solvable.
int Solved(const Places& places, int colours) {
  const Solution answer = FewestPresses(ToLights(places, colours));
  Places times{};
  for (int i = 0; i < 25; ++i) {
    times[i] = answer.times[i / 5][i % 5];
    EXPECT_GE(times[i], 0);
    EXPECT_LE(times[i], colours);
  }
  if (!answer.solvable) {
    EXPECT_EQ(answer.presses, 0);
    EXPECT_EQ(Total(times), 0);
    return -1;
  }
  EXPECT_EQ(Total(times), answer.presses);
  EXPECT_EQ(Pressed(places, times, colours + 1), Places{}) << "the way given does not switch the board off";
  return answer.presses;
}

// Generators of the press patterns that change nothing, per number of ON colours; each is checked
// below, and together they make the whole group (4, 27 and 16 patterns).
const std::vector<std::string> kStill[4] = {
    {},
    {"01110 10101 11011 10101 01110", "10101 10101 00000 10101 10101"},
    {"11022 11022 00000 22011 22011", "12012 00000 21021 00000 12012", "00101 02212 12012 01121 12211"},
    {"01332 30103 13013 10301 21130", "10301 30103 00000 10301 30103"},
};

// Every sum of the generators: all the press patterns (0..N per light) that change nothing.
std::vector<Places> StillPatterns(int colours) {
  const int m = colours + 1;
  std::vector<Places> group{Places{}};
  for (const std::string& generator : kStill[colours]) {
    const Places g = Parse(generator);
    std::vector<Places> grown;
    for (const Places& p : group) {
      Places q = p;
      for (int k = 0; k < m; ++k) {
        if (std::find(grown.begin(), grown.end(), q) == grown.end()) grown.push_back(q);
        for (int i = 0; i < 25; ++i) q[i] = (q[i] + g[i]) % m;
      }
    }
    group = grown;
  }
  return group;
}

TEST(SolverTest, ThePressPatternsThatChangeNothingAreAGroupOf4And27And16) {
  const std::size_t sizes[4] = {0, 4, 27, 16};
  for (int colours = 1; colours <= 3; ++colours) {
    const std::vector<Places> group = StillPatterns(colours);
    EXPECT_EQ(group.size(), sizes[colours]) << colours << " colours";
    for (const Places& p : group) EXPECT_EQ(Pressed(Places{}, p, colours + 1), Places{});
  }
}

// Breadth-first from the solved board, each step taking one press back (every light it reaches
// one place back), so a board first met at depth d takes exactly d presses to solve. Every board
// within `deepest` presses is met and must get d from the solver.
TEST(SolverTest, EveryBoardWithinAFewPressesTakesItsSearchDepth) {
  const int deepest[4] = {0, 5, 4, 3};
  for (int colours = 1; colours <= 3; ++colours) {
    const int m = colours + 1;
    // A board as 25 base-m digits, 'A' the lowest.
    auto code = [m](const Places& places) {
      std::uint64_t c = 0;
      for (int i = 24; i >= 0; --i) c = c * m + places[i];
      return c;
    };
    std::unordered_map<std::uint64_t, int> depth{{0, 0}};
    std::vector<Places> frontier{Places{}};
    std::vector<int> met(deepest[colours] + 1, 0);
    met[0] = 1;
    for (int d = 1; d <= deepest[colours]; ++d) {
      std::vector<Places> next;
      for (const Places& from : frontier) {
        for (int i = 0; i < 25; ++i) {
          Places back = from;
          for (int j : Cross(i)) back[j] = (back[j] + m - 1) % m;
          if (depth.emplace(code(back), d).second) next.push_back(back);
        }
      }
      frontier = std::move(next);
      met[d] = static_cast<int>(frontier.size());
      for (const Places& board : frontier) {
        const int presses = Solved(board, colours);
        ASSERT_EQ(presses, d) << colours << " colours, a board first met at depth " << d;
      }
    }
    // The search went as deep as it says: boards were met at every depth.
    for (int d = 0; d <= deepest[colours]; ++d) EXPECT_GT(met[d], 0) << colours << " colours, depth " << d;
  }
}

// A board made by presses q is solved exactly by the patterns -q plus one that changes nothing;
// the cheapest of those is the answer, however deep the board.
TEST(SolverTest, AnyBoardMadeByPressesTakesTheCheapestOfItsSolutions) {
  std::mt19937 random(12);
  for (int colours = 1; colours <= 3; ++colours) {
    const int m = colours + 1;
    const std::vector<Places> still = StillPatterns(colours);
    for (int round = 0; round < 400; ++round) {
      Places q{};
      for (int& t : q) t = static_cast<int>(random() % m);
      const Places board = Pressed(Places{}, q, m);
      int cheapest = 1000;
      for (const Places& s : still) {
        Places way{};
        for (int i = 0; i < 25; ++i) way[i] = (m - q[i] + s[i]) % m;
        cheapest = std::min(cheapest, Total(way));
      }
      ASSERT_EQ(Solved(board, colours), cheapest) << colours << " colours, round " << round;
    }
  }
}

// A board can be solved exactly when, for every pattern that changes nothing, the steps each light
// needs to come round to off, weighted by that pattern, add up to a whole number of cycles: what
// presses give always does, and as many boards pass as presses can make.
TEST(SolverTest, ABoardIsSolvableExactlyWhenThePatternsThatChangeNothingAllow) {
  std::mt19937 random(34);
  for (int colours = 1; colours <= 3; ++colours) {
    const int m = colours + 1;
    const std::vector<Places> still = StillPatterns(colours);
    int solvable = 0;
    for (int round = 0; round < 600; ++round) {
      Places board{};
      for (int& place : board) place = static_cast<int>(random() % m);
      bool allowed = true;
      for (const Places& s : still) {
        int sum = 0;
        for (int i = 0; i < 25; ++i) sum += (m - board[i]) % m * s[i];
        allowed = allowed && sum % m == 0;
      }
      ASSERT_EQ(Solved(board, colours) >= 0, allowed) << colours << " colours, round " << round;
      solvable += allowed;
    }
    EXPECT_GT(solvable, 0) << colours << " colours";
  }
}

TEST(SolverTest, BoardsWithKnownAnswers) {
  struct Case {
    int colours;
    const char* rows;
    int presses;  // -1: no presses solve it
  };
  const Case cases[] = {
      {1, "00000 00000 00000 00000 00000", 0},
      {2, "00000 00000 00000 00000 00000", 0},
      {3, "00000 00000 00000 00000 00000", 0},
      // One press of A; with more colours the same lights take N presses of A to come round.
      {1, "11000 10000 00000 00000 00000", 1},
      {2, "11000 10000 00000 00000 00000", 2},
      {3, "33000 30000 00000 00000 00000", 1},
      {3, "22000 20000 00000 00000 00000", 2},
      // Every light on: 15 presses, the most any two-state board needs.
      {1, "11111 11111 11111 11111 11111", 15},
      {2, "11111 11111 11111 11111 11111", 18},
      {2, "22222 22222 22222 22222 22222", 21},
      {3, "11111 11111 11111 11111 11111", 29},
      {3, "33333 33333 33333 33333 33333", 39},
      // The centre light alone.
      {1, "00000 00000 00100 00000 00000", 11},
      {2, "00000 00000 00100 00000 00000", 17},
      {3, "00000 00000 00100 00000 00000", 33},
      // A pattern that changes nothing, as a board, is four presses away with one colour.
      {1, "01110 10101 11011 10101 01110", 4},
      {2, "12012 00000 21021 00000 12012", 12},
      {3, "12312 31231 23123 12312 31231", 33},
      // Boards that no presses solve.
      {1, "10000 00000 00000 00000 00000", -1},
      {1, "11111 00000 00000 00000 00000", -1},
      {2, "10000 00000 00000 00000 00000", -1},
      {2, "00000 00000 00000 00000 00002", -1},
      {3, "10000 00000 00000 00000 00000", -1},
      {3, "01230 12301 23012 30123 01230", -1},
      // Modulo 4 an even count is not always a double: one light two steps from off.
      {3, "20000 00000 00000 00000 00000", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Solved(Parse(c.rows), c.colours), c.presses) << c.colours << " colours: " << c.rows;
}

TEST(SolverTest, TheFirstPressIsTheFirstLightTheWayPresses) {
  EXPECT_EQ(FirstPress(FewestPresses(ToLights(Places{}, 1))), ' ');
  EXPECT_EQ(FirstPress(FewestPresses(ToLights(Parse("00000 00000 00001 00011 00001"), 1))), 'T');
  // The centre alone: following the first press each time comes down one press at a time.
  for (int colours = 1; colours <= 3; ++colours) {
    Places board = Parse("00000 00000 00100 00000 00000");
    int presses = Solved(board, colours);
    while (presses > 0) {
      const char letter = FirstPress(FewestPresses(ToLights(board, colours)));
      ASSERT_NE(letter, ' ');
      Places once{};
      once[letter - 'A'] = 1;
      board = Pressed(board, once, colours + 1);
      ASSERT_EQ(Solved(board, colours), presses - 1) << colours << " colours, after " << letter;
      --presses;
    }
    EXPECT_EQ(board, Places{});
  }
}

class SolverBoardTest : public GameTest {};

TEST_F(SolverBoardTest, TheBoardNowIsReadFromTheLightsAndTheColours) {
  InitBoard(b, 3);
  // Light A pressed once, its cross moved one place on; then light X moved alone.
  Update(b, 1, 1, settings.lightcolour);
  Update(b, 2, 1, settings.lightcolour);
  Update(b, 1, 2, settings.lightcolour);
  Lights now = LightsNow(b);
  EXPECT_EQ(now.colours, 3);
  EXPECT_EQ(now.state[0][0], 1);
  EXPECT_EQ(now.state[1][0], 1);
  EXPECT_EQ(now.state[0][2], -1);
  EXPECT_EQ(FewestPresses(now).presses, 3);
  EXPECT_EQ(FewestPresses(now).times[0][0], 3);
  Update(b, 5, 4, settings.lightcolour);
  now = LightsNow(b);
  EXPECT_EQ(now.state[4][3], 1);
  EXPECT_FALSE(FewestPresses(now).solvable);
}

// Letters pressed one after another on the game's board leave what LightsAfter says they leave,
// and the fewest presses back from them are those of that position, from every build of the
// solver; other characters press nothing.
TEST_F(SolverBoardTest, PressesOfLettersLeaveWhatTheBoardShowsAndTheirFewestPressesBack) {
  std::mt19937 random(56);
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYabcdefghijklmnopqrstuvwxyz @[`{";
  for (int colours = 1; colours <= 3; ++colours) {
    for (int round = 0; round < 200; ++round) {
      std::string moves;
      for (int n = static_cast<int>(random() % 40); n > 0; --n) moves += letters[random() % letters.size()];
      InitBoard(b, colours);
      for (char c : moves) {
        const int n = c >= 'a' ? c - 'a' : c - 'A';
        if (n >= 0 && n < 25) Press(b, n / 5 + 1, n % 5 + 1, Reach::kCross, settings.lightcolour);
      }
      const Lights after = LightsAfter(moves, colours);
      const Lights now = LightsNow(b);
      ASSERT_EQ(after.colours, colours);
      for (int i = 0; i < 25; ++i) ASSERT_EQ(after.state[i / 5][i % 5], now.state[i / 5][i % 5]) << moves << ", light " << i;
      ASSERT_EQ(FewestPressesAfter(moves, colours), FewestPresses(after).presses) << colours << " colours: " << moves;
      for (int build = 1; build < SolverBuilds(); ++build)
        ASSERT_EQ(FewestPressesAfterBy(build, moves, colours), FewestPresses(after).presses)
            << "build " << build << ", " << colours << " colours: " << moves;
    }
  }
}

}  // namespace
