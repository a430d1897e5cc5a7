// The board listing: which names of the directory it shows, five to a row from where the cursor
// stands, and how it ends when there are more than its seventeen rows hold.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game_test.h"

namespace {

class ListingTest : public GameTest {};

// `count` board names that sort in the order they are made: b00.brd, b01.brd, ...
std::vector<std::string> Numbered(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back((i < 10 ? "b0" : "b") + std::to_string(i) + ".brd");
  return names;
}

// The rows the listing writes for these names, five to a row, fifteen columns each.
std::vector<std::string> Rows(const std::vector<std::string>& names) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i % 5 == 0) rows.emplace_back();
    std::string cell = names[i];
    cell.resize(15, ' ');
    rows.back() += cell;
  }
  for (std::string& row : rows)
    while (!row.empty() && row.back() == ' ') row.pop_back();
  return rows;
}

TEST_F(ListingTest, ListsTheNamesAPlayerCanTypeAndCountsThem) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> rows;  // from row 3 on, up to the first empty row
  };
  const Case cases[] = {
      {"none", {"notes.txt"}, {"         0 board files"}},
      {"one, and a name of any case", {"UP.BRD"}, {"UP.BRD", "         1 board file"}},
      {"one to eight letters, digits or '!'",
       {"a.brd", "abcdefgh.brd", "abcdefghi.brd", ".brd", "a_b.brd", "a b.brd", "x.brdx", "a!9.Brd", "xbrd"},
       {"a!9.Brd        a.brd          abcdefgh.brd", "         3 board files"}},
      {"seventeen full rows", Numbered(85), {}},
      {"one more than seventeen rows hold", Numbered(86), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
    for (const std::string& file : c.files) WriteFile(file, "");
    std::vector<std::string> expected = c.rows;
    if (c.files.size() >= 85) {
      // Seventeen rows of names, then what was left out, then the count.
      const std::vector<std::string> names = Numbered(85);
      expected = Rows(names);
      if (c.files.size() > 85) expected.push_back("   ... and " + std::to_string(c.files.size() - 85) + " more");
      expected.push_back("        " + std::to_string(c.files.size()) + " board files");
    }
    ClearScreen();
    GotoXY(1, 1);
    ListBoards();
    EXPECT_EQ(Row(1), " Board files in this directory");
    EXPECT_EQ(Row(2), "");
    std::vector<std::string> shown;
    for (int row = 3; row <= Screen::kRows && !Row(row).empty(); ++row) shown.push_back(Row(row));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(TheScreen().column(), 1);
    EXPECT_EQ(TheScreen().row(), 3 + static_cast<int>(expected.size()));
  }
}

TEST_F(ListingTest, OnlyRegularFilesAreListedAndCounted) {
  WriteFile("real.brd", "");
  std::filesystem::create_directory("x.brd");
  ASSERT_EQ(::symlink("real.brd", "link.brd"), 0);
  ASSERT_EQ(::mkfifo("pipe.brd", 0600), 0);
  GotoXY(1, 1);
  ListBoards();
  EXPECT_EQ(Row(3), "real.brd");
  EXPECT_EQ(Row(4), "         1 board file");
}

}  // namespace
