// The top-ten tables: the default files byte for byte, loading and saving, the repair of damaged
// files, and the top-ten screen.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game_test.h"
#include "modes/modes.h"
#include "records/records.h"
#include "shell/shell.h"

namespace {

// A screen row made of texts at their columns.
std::string Line(const std::vector<std::pair<int, std::string>>& pieces) {
  std::string row;
  for (const auto& [column, text] : pieces) {
    row.resize(column - 1, ' ');
    row += text;
  }
  return row;
}

// The default table of a difficulty as its file holds it.
std::string DefaultFile(int colours) {
  std::string bytes;
  for (int i = 0; i <= 9; ++i)
    bytes += "The Champ\r\n" + std::to_string(10 - i) + "\r\n" + std::to_string((9 - i) * colours * 5) + "\r\n";
  return bytes;
}

class HighScoresTest : public GameTest {
 protected:
  using Entry = TopTenPlace;
  std::vector<Entry> Table() const { return {champs.begin(), champs.end()}; }
  static std::vector<Entry> DefaultTable(int colours) {
    std::vector<Entry> table;
    for (int i = 0; i <= 9; ++i)
      table.push_back({"The Champ", static_cast<short>(10 - i), static_cast<short>((9 - i) * colours * 5)});
    return table;
  }
  // Fills the table with something no file holds, so that a load must replace all of it.
  void Scribble() { champs.fill({"scribble", -7, -7}); }
  // The table of the difficulty in force, loaded, saved, or saved with a new place.
  FileState Load() {
    scores.nocolours = settings.nocolours;
    return GetHighScores(scores);
  }
  bool Save() {
    scores.nocolours = settings.nocolours;
    return PutHighScores(scores);
  }
  SaveOutcome SavePlace(const std::optional<TopTenPlace>& entry, int& place) {
    scores.nocolours = settings.nocolours;
    return SaveNewPlace(scores, entry, place);
  }

  HighScores scores;
  TopTenTable& champs = scores.champs;
};

TEST_F(HighScoresTest, EachDifficultyGetsItsOwnDefaultFile) {
  const std::string start = "\x54\x68\x65\x20\x43\x68\x61\x6D\x70\x0D\x0A\x31\x30\x0D\x0A\x34\x35\x0D\x0A";
  EXPECT_EQ(DefaultFile(1).substr(0, start.size()), start);
  const size_t sizes[] = {179, 180, 183};
  for (int colours = 1; colours <= 3; ++colours) {
    settings.nocolours = static_cast<short>(colours);
    Scribble();
    Load();
    const std::string name = "highsco" + std::to_string(colours) + ".sav";
    EXPECT_EQ(FileBytes(name), DefaultFile(colours)) << name;
    EXPECT_EQ(FileBytes(name).size(), sizes[colours - 1]) << name;
    EXPECT_EQ(Table(), DefaultTable(colours)) << name;
  }
  // The second difficulty's file was made without touching the first one's.
  EXPECT_EQ(FileBytes("highsco1.sav"), DefaultFile(1));
}

TEST_F(HighScoresTest, InitHighScoresWritesTheDefaultsAndLeavesTheTableAlone) {
  settings.nocolours = 3;
  WriteFile("highsco3.sav", "old\r\n");
  Scribble();
  InitHighScores(settings.nocolours);
  EXPECT_EQ(FileBytes("highsco3.sav"), DefaultFile(3));
  EXPECT_EQ(champs[4].name, "scribble");
  EXPECT_EQ(champs[9].score, -7);
}

TEST_F(HighScoresTest, ATableSurvivesASaveAndALoad) {
  Load();
  // A loaded table saved again gives the same file.
  Save();
  EXPECT_EQ(FileBytes("highsco1.sav"), DefaultFile(1));
  champs[0] = {"Nineteen characters", -5, -32768};
  champs[3] = {"  two blanks, then!", 142, 32767};  // deeper than the two characters the format foresees
  champs[9] = {"x", 99, 0};
  const std::vector<Entry> saved = Table();
  Save();
  const std::string bytes = FileBytes("highsco1.sav");
  EXPECT_EQ(bytes.substr(0, 33), "Nineteen characters\r\n-5\r\n-32768\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 10), "x\r\n99\r\n0\r\n");
  Scribble();
  Load();
  EXPECT_EQ(Table(), saved);
  Save();
  EXPECT_EQ(FileBytes("highsco1.sav"), bytes);
}

TEST_F(HighScoresTest, ADamagedFileIsReadIntoAFullTable) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::pair<int, Entry>> changed;  // places that differ from the default table
  };
  std::string longname = DefaultFile(1);
  longname.replace(0, 9, "A name of twenty-five chr");
  const Case cases[] = {
      {"an empty file", "", {}},
      {"two places and a half", "Ann\r\n3\r\n30\r\nBob\r\n2\r\n20\r\nCid\r\n", {{0, {"Ann", 3, 30}}, {1, {"Bob", 2, 20}}, {2, {"Cid", 8, 35}}}},
      {"a name cut off by the end of the file", "Ann\r\n3\r\n30\r\nBo", {{0, {"Ann", 3, 30}}, {1, {"Bo", 9, 40}}}},
      {"lone line feeds", "Ann\n3\n30\n", {{0, {"Ann", 3, 30}}}},
      {"words for numbers", "Ann\r\nten\r\n 12points\r\n", {{0, {"Ann", 0, 12}}}},
      {"an overlong name shifts nothing", longname, {{0, {"A name of twenty-fi", 10, 45}}}},
      {"overlong numbers", "Ann\r\n123456\r\n99999999\r\nBob\r\n", {{0, {"Ann", static_cast<short>(123456), static_cast<short>(99999999)}}, {1, {"Bob", 9, 40}}}},
      {"control codes in a name", std::string("A\tb\x1B[2J\rc\x08\x7F") + '\0' + "d\r\n1\r\n2\r\n", {{0, {"A?b?[2J?c???d", 1, 2}}}},
      {"an empty name line", "\r\n4\r\n5\r\n", {{0, {"", 4, 5}}}},
      {"lines after the thirtieth are left alone", DefaultFile(1) + "junk\r\n1\r\n", {}},
  };
  for (const Case& c : cases) {
    WriteFile("highsco1.sav", c.file);
    Scribble();
    Load();
    std::vector<Entry> expected = DefaultTable(1);
    for (const auto& [place, entry] : c.changed) expected[place] = entry;
    EXPECT_EQ(Table(), expected) << c.name;
    EXPECT_EQ(FileBytes("highsco1.sav"), c.file) << c.name << ": loading does not write";
    // What was read saves as a well-formed file of thirty lines.
    Save();
    const std::string saved = FileBytes("highsco1.sav");
    int lines = 0;
    for (size_t at = 0; (at = saved.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 30) << c.name;
    Scribble();
    Load();
    EXPECT_EQ(Table(), expected) << c.name << ": reloaded";
  }
}

TEST_F(HighScoresTest, AFileThatCannotBeMadeLeavesTheDefaultTableAndTheGameGoing) {
  settings.nocolours = 2;
  std::filesystem::create_directory("highsco2.sav");
  Scribble();
  Load();
  EXPECT_EQ(Table(), DefaultTable(2));
  Save();
  EXPECT_TRUE(std::filesystem::is_directory("highsco2.sav"));
  host.Type("\r");
  TopTen(settings);
  EXPECT_EQ(Text(2, 3, 9), "The Champ");
  EXPECT_EQ(Text(77, 22, 1), "0");
}

// A table file the player may write but not read: the defaults are shown and used, the player is
// told, and the file is never replaced, neither by the top ten nor at a game over.
TEST_F(HighScoresTest, AFileThatCannotBeReadIsNeverReplaced) {
  const std::string bytes = "Ann\r\n3\r\n30\r\n";
  WriteFile("highsco1.sav", bytes);
  ASSERT_EQ(::chown("highsco1.sav", 65534, 65534), 0);
  ASSERT_EQ(::chmod("highsco1.sav", 0200), 0);
  const std::string notice = "highsco1.sav cannot be read and is left as it is: this is the default table.";
  struct Case {
    const char* name;
    std::function<void()> routine;
    std::string keys;
    int row;
    std::string text;
    std::string firstplace;  // row 3 of the top ten: the defaults' first place
  };
  const Case cases[] = {
      {"the top ten", [this] { TopTen(settings); }, "\r", 23, notice,
       Line({{2, "The Champ"}, {27, "10"}, {32, "45"}, {61, "1-COLOUR MODE"}})},
      {"a game over", [this] { PlayGame(settings, b, run); },
       "z\r", 23, "The top-ten file cannot be read, so it is left as it is: no place is kept.", ""},
  };
  for (const Case& c : cases) {
    const std::string screen = ScreenOfOrdinaryUser(c.keys, c.routine);
    ASSERT_NE(screen, "") << c.name;
    std::vector<std::string> rows;
    for (size_t start = 0, end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1)
      rows.push_back(screen.substr(start, end - start));
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[c.row - 1], c.text) << c.name;
    if (!c.firstplace.empty()) {
      EXPECT_EQ(rows[2], c.firstplace) << c.name;
    }
    struct stat st;
    ASSERT_EQ(::stat("highsco1.sav", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0200u) << c.name;
    EXPECT_EQ(FileBytes("highsco1.sav"), bytes) << c.name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1)
        << c.name << ": no other file is made";
  }
}

// A table hand-edited with blanks after its lines, too long to be read: the player is told on the
// top ten and at a game over, as for a file that cannot be read, and the file stays as it is.
TEST_F(HighScoresTest, ATableTooLongToReadIsToldAndLeftAsItIs) {
  std::string bytes;
  for (int place = 1; place <= 10; ++place)
    bytes += "Ann" + std::string(40, ' ') + "\r\n" + std::to_string(11 - place) + "\r\n" +
             std::to_string(100 - place) + "\r\n";
  ASSERT_GT(bytes.size(), 512u);
  struct Case {
    const char* name;
    std::function<void()> routine;
    std::string keys;
    std::string text;  // row 23
  };
  const Case cases[] = {
      {"the top ten", [this] { TopTen(settings); }, "\r",
       "highsco1.sav is too long and is left as it is: this is the default table."},
      {"a game over", [this] { PlayGame(settings, b, run); }, "z\r",
       "The top-ten file is too long, so it is left as it is: no place is kept."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("highsco1.sav", bytes);
    Scribble();
    host.Type(c.keys);
    c.routine();
    EXPECT_EQ(host.keysleft(), 0u);
    EXPECT_EQ(Row(23), c.text);
    // The table the routine went by: the defaults.
    EXPECT_EQ(Load(), FileState::kDamaged);
    EXPECT_EQ(Table(), DefaultTable(1));
    EXPECT_EQ(FileBytes("highsco1.sav"), bytes);
  }
  // Nor does a save of a place replace it.
  int place = -1;
  EXPECT_EQ(SavePlace(TopTenPlace{"Bea", 2, 500}, place), SaveOutcome::kDamaged);
  EXPECT_EQ(FileBytes("highsco1.sav"), bytes);
}

// Far longer than thirty short lines: damaged, refused at once without reading it, the defaults
// shown; a save of a place leaves it as it is.
TEST_F(HighScoresTest, AHugeFileIsDamagedAndRefusedAtOnce) {
  WriteFile("highsco1.sav", "Ann\r\n3\r\n30\r\n");
  std::filesystem::resize_file("highsco1.sav", 1ull << 30);
  Scribble();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Load(), FileState::kDamaged);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(ms, 50.0);
  EXPECT_EQ(Table(), DefaultTable(1));
  EXPECT_EQ(std::filesystem::file_size("highsco1.sav"), 1ull << 30);
  int place = -1;
  EXPECT_EQ(SavePlace(TopTenPlace{"Bea", 2, 50}, place), SaveOutcome::kDamaged);
  EXPECT_EQ(std::filesystem::file_size("highsco1.sav"), 1ull << 30);
}

TEST_F(HighScoresTest, TheTopTenScreenOfAFreshStart) {
  host.Type("\r");
  TopTen(settings);
  EXPECT_EQ(FileBytes("highsco1.sav"), DefaultFile(1));
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), Line({{2, std::string(20, '*')}, {60, "HIGH SCORES FOR"}}));
  EXPECT_EQ(Row(3), Line({{2, "The Champ"}, {27, "10"}, {32, "45"}, {61, "1-COLOUR MODE"}}));
  EXPECT_EQ(Row(4), Line({{2, std::string(20, '*')}}));
  for (int row : {5, 6, 7, 8, 13, 14, 15, 16, 17, 23, 24}) EXPECT_EQ(Row(row), "") << row;
  for (int place = 2; place <= 5; ++place)
    EXPECT_EQ(Row(place + 7), Line({{21, std::to_string(place)}, {25, "The Champ"}, {50, std::to_string(11 - place)},
                                    {55, std::to_string((10 - place) * 5)}}))
        << place;
  for (int place = 6; place <= 10; ++place)
    EXPECT_EQ(Row(place + 12), Line({{43, std::to_string(place)}, {47, "The Champ"}, {72, std::to_string(11 - place)},
                                     {77, std::to_string((10 - place) * 5)}}))
        << place;
  EXPECT_EQ(Row(25), Line({{49, "Press ENTER to continue . . ."}}));
  EXPECT_EQ(ColourAt(60, 2), 9);
  EXPECT_EQ(ColourAt(61, 3), 9);
  for (auto [column, row] : std::vector<std::pair<int, int>>{{2, 2}, {2, 3}, {27, 3}, {32, 3}, {21, 4}})
    EXPECT_EQ(ColourAt(column, row), 12) << column << "," << row;
  for (auto [column, row] : std::vector<std::pair<int, int>>{{21, 9}, {25, 10}, {50, 11}, {56, 12}})
    EXPECT_EQ(ColourAt(column, row), 4) << column << "," << row;
  for (auto [column, row] : std::vector<std::pair<int, int>>{{43, 18}, {47, 19}, {72, 20}, {77, 21}, {43, 22}})
    EXPECT_EQ(ColourAt(column, row), 3) << column << "," << row;
  EXPECT_EQ(TheScreen().colour(), 7);
}

TEST_F(HighScoresTest, TheTopTenScreenShowsTheCurrentDifficultyInItsHighestColour) {
  settings.nocolours = 3;
  settings.lightcolour[3] = 13;
  WriteFile("highsco1.sav", "Someone else\r\n1\r\n999\r\n");
  WriteFile("highsco3.sav", "Zed\r\n12\r\n300\r\n" + DefaultFile(3).substr(0, DefaultFile(3).size() - 17));
  host.Type("\r");
  TopTen(settings);
  EXPECT_EQ(Row(3), Line({{2, "Zed"}, {27, "12"}, {32, "300"}, {61, "3-COLOUR MODE"}}));
  EXPECT_EQ(Row(9), Line({{21, "2"}, {25, "The Champ"}, {50, "10"}, {55, "135"}}));
  EXPECT_EQ(Row(22), Line({{43, "10"}, {47, "The Champ"}, {72, "2"}, {77, "15"}}));
  EXPECT_EQ(ColourAt(60, 2), 13);
  EXPECT_EQ(ColourAt(61, 3), 13);
}

}  // namespace
