// The course shipped with the game (data/course/): every board a sound board file with no record,
// solvable in the fewest presses the README's table of the course claims, in tiers of one to three
// colours, ordinary boards before wildcat ones, each tier rising; the files are what the course's
// maker writes; the course's names, its standings and the record files in the player's folder.
#include <unistd.h>

#include <algorithm>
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
#include "game_test.h"
#include "readme_table.h"
#include "modes/modes.h"
#include "platform/platform.h"

namespace {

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
  return LightsAfter(head.moves, head.colours - '0', ReplayReach(static_cast<BoardVersion>(head.version - '0')));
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

// The course's boards at hand, in a game directory of a test's own.
class CourseTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetCourseFolder(COURSE_DIR);
  }
  void TearDown() override {
    SetCourseFolder("");
    GameTest::TearDown();
  }
  static std::string Course(const std::string& name) { return Bytes(std::filesystem::path(COURSE_DIR) / name); }
  // The course's board `name` with the record `best` by Ann.
  static std::string Recorded(const std::string& name, int best) {
    std::string bytes = Course(name);
    return bytes.substr(0, bytes.find(' ', bytes.find("\r\n")) + 1) + BoardRecordBytes(best, "Ann");
  }
};

TEST_F(CourseTest, ANameIsTheCoursesInAnyCaseOfItsLetters) {
  EXPECT_EQ(CourseBoardPath("c01.brd"), std::string(COURSE_DIR) + "/c01.brd");
  EXPECT_EQ(CourseBoardPath("C24.BRD"), std::string(COURSE_DIR) + "/c24.brd");
  EXPECT_EQ(CourseBoardPath("c25.brd"), "");
  EXPECT_EQ(CourseBoardPath(""), "");
  EXPECT_EQ(CourseRecordName("c01.brd"), "course-c01.brd");
  // The record files are no boards of the listing, nor names a player types.
  EXPECT_FALSE(IsTypableBoardName(CourseRecordName("c01.brd")));
  SetCourseFolder("");
  EXPECT_EQ(CourseBoardPath("c01.brd"), "");
  EXPECT_TRUE(CourseStandings().empty());
}

TEST_F(CourseTest, ABoardIsMarkedOnlyByARecordOfTheSameBoardInItsFewestPresses) {
  std::vector<CourseStanding> standings = CourseStandings();
  ASSERT_EQ(standings.size(), Names(COURSE_DIR).size());
  for (const CourseStanding& standing : standings) EXPECT_FALSE(standing.matched) << standing.name;
  struct Case {
    std::string name, bytes;
    bool matched;
  };
  std::string other = Recorded("c04.brd", 9);
  other[0] = 'X';  // another title: another board under the course's name
  const Case cases[] = {
      {"c01.brd", Recorded("c01.brd", 3), true},    // its fewest
      {"c02.brd", Recorded("c02.brd", 5), false},   // one above its fewest of 4
      {"c03.brd", Course("c03.brd"), false},        // kept, with no record yet
      {"c04.brd", other, false},
      {"c05.brd", "damaged", false},
      {"c15.brd", Recorded("c15.brd", 11), true},   // a wildcat board, fewest 11
      {"c16.brd", Recorded("c16.brd", 15), false},  // a wildcat board, fewest 14
  };
  for (const Case& c : cases) WriteFile(CourseRecordName(c.name), c.bytes);
  standings = CourseStandings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto at = std::find_if(standings.begin(), standings.end(),
                                 [&c](const CourseStanding& s) { return s.name == c.name; });
    ASSERT_NE(at, standings.end());
    EXPECT_EQ(at->matched, c.matched);
  }
}

TEST_F(CourseTest, ARecordFileIsMadeForTheBoardAndKeptWhileItHoldsIt) {
  const std::string board = Course("c07.brd");
  // None yet: written with the course's bytes.
  ASSERT_TRUE(PrepareCourseRecord("course-c07.brd", board));
  EXPECT_EQ(FileBytes("course-c07.brd"), board);
  // The same board with a record: kept as it is.
  const std::string recorded = Recorded("c07.brd", 7);
  WriteFile("course-c07.brd", recorded);
  ASSERT_TRUE(PrepareCourseRecord("course-c07.brd", board));
  EXPECT_EQ(FileBytes("course-c07.brd"), recorded);
  // Another board, or damage, under the name: the course's board in its place.
  for (const std::string& there : {Recorded("c08.brd", 12), std::string("damaged")}) {
    WriteFile("course-c07.brd", there);
    ASSERT_TRUE(PrepareCourseRecord("course-c07.brd", board));
    EXPECT_EQ(FileBytes("course-c07.brd"), board);
  }
  // Nothing but a sound board is written.
  EXPECT_FALSE(PrepareCourseRecord("course-c09.brd", "damaged"));
  EXPECT_FALSE(FileExists("course-c09.brd"));
}

// The presses of a way of solving, as the letters a player types.
std::string Presses(const Solution& way) {
  std::string keys;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) keys += std::string(way.times[y][x], static_cast<char>('a' + 5 * y + x));
  return keys;
}

// Every board of the course, typed by its name in the board player: the game's own replay shows
// the fewest presses the README claims, a win in them keeps the record in the player's folder and
// marks the board, and the course's files stay as they were.
TEST_F(CourseTest, EachBoardIsPlayedAsAnyBoardAndItsRecordIsKeptInThePlayersFolder) {
  const std::vector<Claimed> table = ReadmeTable(kHeading);
  ASSERT_FALSE(table.empty());
  std::vector<std::string> before;
  for (const Claimed& claim : table) before.push_back(Course(claim.name));
  for (const Claimed& claim : table) {
    SCOPED_TRACE(claim.name);
    const std::string typed = claim.name.substr(0, claim.name.size() - 4);
    host.Type(typed + "\r");
    RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
    EXPECT_EQ(Text(20, 1, static_cast<int>(claim.title.size())), claim.title);
    EXPECT_EQ(Text(40, 2, 20), " Fewest Presses: " + std::to_string(claim.fewest) + (claim.fewest < 10 ? "  " : " "));
    const Solution way = FewestPresses(LightsNow(b));
    ASSERT_TRUE(way.solvable);
    EXPECT_EQ(way.presses, claim.fewest);
    // Nothing is written for a board only looked at.
    EXPECT_FALSE(FileExists(CourseRecordName(claim.name)));

    host.Type(typed + "\r" + Presses(way) + "Ann\r\r");
    BoardPlay(settings, b);
    EXPECT_EQ(host.keysleft(), 0u);
    EXPECT_EQ(FileBytes(CourseRecordName(claim.name)), Recorded(claim.name, claim.fewest));
  }
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(Course(table[i].name), before[i]) << table[i].name;
  for (const CourseStanding& standing : CourseStandings()) EXPECT_TRUE(standing.matched) << standing.name;
  // None of the record files is among the player's boards.
  EXPECT_TRUE(BoardNames().empty());
}

// Played again, a course's board is its record file: a better record is written into it, and a
// player's own board of the same name comes first.
TEST_F(CourseTest, TheRecordFileIsPlayedAgainAndAPlayersOwnBoardComesFirst) {
  WriteFile("course-c02.brd", Recorded("c02.brd", 6));
  // c02 is HLNR in one colour: its own crosses undo it.
  host.Type("C02\rhlnrBea\r\r");
  BoardPlay(settings, b);
  EXPECT_EQ(host.keysleft(), 0u);
  std::string mine = Recorded("c02.brd", 4);
  mine.replace(mine.size() - 20, 20, "Bea" + std::string(17, ' '));
  EXPECT_EQ(FileBytes("course-c02.brd"), mine);

  WriteFile("C03.brd", "Mine\r\n11M 100\r\n\r\n");
  host.Type("c03\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(Text(20, 1, 4), "Mine");
}

// The board player's listing holds the course below the player's boards; a record in a board's
// fewest presses is marked there as in the course, and the designer's listing has no course.
TEST_F(CourseTest, TheListingHoldsTheCourseAndMarksARecordInTheFewestPresses) {
  WriteFile("cross.brd", "Cross\r\n11AGM 3    Ann                 ");
  WriteFile("slow.brd", "Slow\r\n11AGM 5    Bob                 ");
  WriteFile("course-c01.brd", Recorded("c01.brd", 3));
  ClearScreen();
  BoardListing listing = ShowBoards(true);
  EXPECT_EQ(Row(3), " Name         Title                                    Best Champion");
  EXPECT_EQ(Row(4), " cross.brd    Cross                                       3*Ann");
  EXPECT_EQ(Row(5), " slow.brd     Slow                                        5 Bob");
  EXPECT_EQ(Row(17), " Course, easiest first (*: solved in the fewest presses):");
  EXPECT_EQ(Row(18), " c01* c02  c03  c04  c05  c06  c07  c08  c09  c10  c11  c12");
  EXPECT_EQ(Row(19), " c13  c14  c15  c16  c17  c18  c19  c20  c21  c22  c23  c24");
  EXPECT_EQ(ColourAt(5, 18), kYellow);
  EXPECT_EQ(listing.NameAt(2, 18), "c01.brd");
  EXPECT_EQ(listing.NameAt(4, 19), "c13.brd");
  EXPECT_EQ(listing.NameAt(57, 19), "c24.brd");
  EXPECT_EQ(listing.NameAt(6, 18), "");
  ClearScreen();
  ShowBoards();
  EXPECT_EQ(Row(17), "");
  EXPECT_EQ(Row(18), "");

  // The player's boards keep the rows above the course: one a row while 12 fit, then two a row,
  // the last of them counting the rest.
  for (int i = 0; i < 30; ++i) WriteFile("b" + std::to_string(10 + i) + ".brd", "B\r\n11M 100\r\n\r\n");
  ClearScreen();
  ShowBoards(true);
  EXPECT_EQ(Row(3).substr(0, 15), " b10.brd      B");
  EXPECT_EQ(Row(3).substr(41, 9), "b11.brd  ");
  EXPECT_EQ(Row(15), " ... and 8 more: type the name of any");
  EXPECT_EQ(Row(16), "");
  EXPECT_EQ(Row(17), " Course, easiest first (*: solved in the fewest presses):");
}

}  // namespace
