// The course shipped with the game (data/course/): every board a sound board file with no record,
// solvable in the fewest presses the README's table of the course claims, in tiers of one to three
// colours, ordinary boards before wildcat ones, each tier rising; and the files are what the
// course's maker writes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "modes/modes.h"

namespace {

struct Claimed {
  std::string name, title, colours, kind;
  int fewest = 0;
};

// The rows of the README's table under `heading`.
std::vector<Claimed> ReadmeTable(const std::string& heading) {
  std::ifstream readme(README_FILE);
  std::vector<Claimed> rows;
  bool inside = false;
  for (std::string line; std::getline(readme, line);) {
    if (line == heading) {
      inside = true;
      continue;
    }
    if (!inside || line.rfind("|---", 0) == 0) continue;
    if (line.empty() || line[0] != '|') break;
    std::vector<std::string> cells;
    std::stringstream cut(line.substr(1));
    for (std::string cell; std::getline(cut, cell, '|');) {
      cell = cell.substr(cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
    }
    if (cells.size() != 5 || cells[0].size() < 3) break;
    rows.push_back({cells[0].substr(1, cells[0].size() - 2), cells[1], cells[2], cells[3], std::stoi(cells[4])});
  }
  return rows;
}

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The position a board's moves leave as the board player replays them: a cross for each letter
// of an ordinary board, one light for each letter of a wildcat board.
Lights Replayed(const BoardHead& head) {
  const int colours = head.colours - '0';
  if (head.version == '1') return LightsAfter(head.moves, colours);
  Lights lights{};
  lights.colours = colours;
  for (auto& row : lights.state)
    for (signed char& light : row) light = -1;
  for (char letter : head.moves) {
    const int at = (letter | 0x20) - 'a';
    lights.state[at / 5][at % 5] = StepOn(lights.state[at / 5][at % 5], colours);
  }
  return lights;
}

// The solver's way pressed on the position, light by light, with ordinary presses.
bool WaySolves(Lights lights, const Solution& way) {
  std::string presses;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) presses += std::string(way.times[y][x], static_cast<char>('a' + 5 * y + x));
  const Lights made = LightsAfter(presses, lights.colours);
  // Pressing the way on a dark board makes the position itself: the same presses undo it.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      // k presses move a light k steps; the position's light must be that far from off, backwards.
      const int m = lights.colours + 1;
      const int made_steps = made.state[y][x] == -1 ? 0 : made.state[y][x];
      const int board_steps = lights.state[y][x] == -1 ? 0 : lights.state[y][x];
      if ((made_steps + board_steps) % m != 0) return false;
    }
  return true;
}

const char kHeading[] = "| Course board | Title | Colours | Kind | Fewest presses |";

TEST(Course, EachBoardIsSoundUnsolvedAndSolvedInTheFewestPressesTheReadmeClaims) {
  const std::vector<Claimed> table = ReadmeTable(kHeading);
  ASSERT_GE(table.size(), 20u) << "the README's table of the course";
  std::set<std::string> claimed;
  for (const Claimed& claim : table) claimed.insert(claim.name);
  EXPECT_EQ(Names(COURSE_DIR), claimed) << "the course's files against the README's table";

  // The tiers in order: one, two, three colours of ordinary boards, then of wildcat boards.
  std::vector<std::pair<std::string, std::string>> tiers;
  int previous = 0;
  for (const Claimed& claim : table) {
    SCOPED_TRACE(claim.name);
    BoardFile file;
    ASSERT_EQ(ReadBoardBytes(Bytes(std::filesystem::path(COURSE_DIR) / claim.name), file), nullptr);
    EXPECT_EQ(file.head.title, claim.title);
    EXPECT_EQ(std::string(1, file.head.colours), claim.colours);
    EXPECT_EQ(file.head.version, claim.kind == "wildcat" ? '2' : '1') << claim.kind;
    EXPECT_EQ(file.Best(), kNoRecord);
    EXPECT_EQ(file.champion, "\n");

    const Lights lights = Replayed(file.head);
    const Solution way = FewestPresses(lights);
    ASSERT_TRUE(way.solvable);
    EXPECT_EQ(way.presses, claim.fewest);
    EXPECT_TRUE(WaySolves(lights, way));

    const std::pair<std::string, std::string> tier{claim.kind, claim.colours};
    if (tiers.empty() || tiers.back() != tier) {
      tiers.push_back(tier);
      previous = 0;
    }
    EXPECT_GT(claim.fewest, previous) << "each tier rises";
    previous = claim.fewest;
  }
  const std::vector<std::pair<std::string, std::string>> order = {
      {"normal", "1"}, {"normal", "2"}, {"normal", "3"}, {"wildcat", "1"}, {"wildcat", "2"}, {"wildcat", "3"}};
  EXPECT_EQ(tiers, order);
}

TEST(Course, TheFilesAreWhatTheCoursesMakerWrites) {
  const std::filesystem::path made = std::filesystem::temp_directory_path() / ("course-" + std::to_string(::getpid()));
  std::filesystem::create_directories(made);
  const std::string command = std::string("'") + COURSE_MAKER + "' '" + made.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << "the maker finds a board off its stated fewest presses";
  EXPECT_EQ(Names(made), Names(COURSE_DIR));
  for (const std::string& name : Names(COURSE_DIR))
    EXPECT_EQ(Bytes(made / name), Bytes(std::filesystem::path(COURSE_DIR) / name)) << name;
  std::filesystem::remove_all(made);
}

}  // namespace
