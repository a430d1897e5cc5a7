// The settings file: its default bytes, loading, and the repair of hand-edited values.
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "game_test.h"
#include "records/records.h"

namespace {

const std::string kDefaultBytes = "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n";

class SettingsTest : public GameTest {
 protected:
  std::vector<int> Values() const {
    return {settings.lightcolour[1], settings.lightcolour[2], settings.lightcolour[3], settings.nocolours, settings.firstlevel, settings.GRACE, settings.XLIFE};
  }
};

TEST_F(SettingsTest, FirstStartWritesTheDefaultFile) {
  settings.lightcolour[0] = 3;
  settings.nocolours = 2;
  GetSettings(settings);
  EXPECT_EQ(Values(), (std::vector<int>{9, 12, 14, 1, 1, 8, 5}));
  EXPECT_EQ(settings.lightcolour[0], 8);
  EXPECT_EQ(FileBytes("vornix.cfg"), kDefaultBytes);
  EXPECT_EQ(kDefaultBytes.size(), 23u);
}

TEST_F(SettingsTest, AFileIsLoadedAsItStands) {
  WriteFile("vornix.cfg", "10\r\n12\r\n14\r\n3\r\n15\r\n15\r\n15\r\n");
  settings.lightcolour[0] = 0;
  GetSettings(settings);
  EXPECT_EQ(Values(), (std::vector<int>{10, 12, 14, 3, 15, 15, 15}));
  EXPECT_EQ(settings.lightcolour[0], 8);
  EXPECT_EQ(FileBytes("vornix.cfg"), "10\r\n12\r\n14\r\n3\r\n15\r\n15\r\n15\r\n");
}

TEST_F(SettingsTest, BadValuesTakeTheirDefaultsInMemoryOnly) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<int> values;
  };
  const Case cases[] = {
      {"lone line feeds", "10\n13\n14\n2\n3\n4\n6\n", {10, 13, 14, 2, 3, 4, 6}},
      {"counts out of range", "9\r\n12\r\n14\r\n4\r\n0\r\n1\r\n0\r\n", {9, 12, 14, 1, 1, 8, 5}},
      {"one bad colour", "7\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n", {9, 12, 14, 1, 1, 8, 5}},
      {"clashing colours", "3\r\n3\r\n4\r\n1\r\n2\r\n8\r\n5\r\n", {9, 12, 14, 1, 2, 8, 5}},
      {"a bad colour that then clashes", "0\r\n9\r\n10\r\n1\r\n1\r\n8\r\n5\r\n", {9, 12, 14, 1, 1, 8, 5}},
      {"short file", "10\r\n11\r\n", {10, 11, 14, 1, 1, 8, 5}},
      {"empty file", "", {9, 12, 14, 1, 1, 8, 5}},
      {"overlong lines do not shift the rest", "100\r\n12\r\n14\r\n2\r\n1\r\n8\r\n5\r\n", {9, 12, 14, 2, 1, 8, 5}},
      {"words and blanks", " 3\r\nred\r\n-4\r\n+2\r\n1x\r\n8\r\n5\r\n", {3, 12, 14, 2, 1, 8, 5}},
      {"colours above fifteen", "16\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n", {9, 12, 14, 1, 1, 8, 5}},
  };
  for (const Case& c : cases) {
    WriteFile("vornix.cfg", c.file);
    GetSettings(settings);
    EXPECT_EQ(Values(), c.values) << c.name;
    EXPECT_EQ(FileBytes("vornix.cfg"), c.file) << c.name;
  }
}

TEST_F(SettingsTest, SavingReplacesTheFileWholeAndReportsFailure) {
  GetSettings(settings);
  settings.nocolours = 3;
  settings.GRACE = 12;
  EXPECT_TRUE(SaveSettings(settings));
  EXPECT_EQ(FileBytes("vornix.cfg"), "9\r\n12\r\n14\r\n3\r\n1\r\n12\r\n5\r\n");
  // A file its owner made read-only is left as it was, and the save says so.
  ::chmod("vornix.cfg", 0444);
  settings.nocolours = 2;
  EXPECT_FALSE(SaveSettings(settings));
  EXPECT_EQ(FileBytes("vornix.cfg"), "9\r\n12\r\n14\r\n3\r\n1\r\n12\r\n5\r\n");
  // No temporary file is left behind.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

// A settings file the player may write but not read: the game runs on the defaults, the editor
// says the file is left as it is, and it never is replaced.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverReplaced) {
  const std::string bytes = "10\r\n12\r\n14\r\n3\r\n15\r\n15\r\n15\r\n";
  WriteFile("vornix.cfg", bytes);
  ASSERT_EQ(::chown("vornix.cfg", 65534, 65534), 0);
  ASSERT_EQ(::chmod("vornix.cfg", 0200), 0);
  // Start-up, then the editor walked through with one change (two colours).
  const std::string screen = ScreenOfOrdinaryUser(" \r\r\r\r\r\r\r", [this] {
    if (GetSettings(settings) != FileState::kUnreadable || Values() != std::vector<int>{9, 12, 14, 1, 1, 8, 5}) return;
    PutSettings(settings);
  });
  ASSERT_NE(screen, "");
  EXPECT_NE(screen.find("\nThe settings file cannot be read, so it is left as it is.\nThese settings last until you quit.\n"),
            std::string::npos)
      << screen;
  struct stat st;
  ASSERT_EQ(::stat("vornix.cfg", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0200u);
  EXPECT_EQ(FileBytes("vornix.cfg"), bytes);
}

// Far longer than seven short lines: damaged, refused at once without reading it, the defaults in
// force; the file is left until the next save replaces it.
TEST_F(SettingsTest, AHugeFileIsDamagedAndRefusedAtOnce) {
  {
    std::ofstream out("vornix.cfg", std::ios::binary);
    out << "10\r\n";
  }
  std::filesystem::resize_file("vornix.cfg", 1ull << 30);
  settings.nocolours = 3;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(GetSettings(settings), FileState::kDamaged);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(ms, 50.0);
  EXPECT_EQ(Values(), (std::vector<int>{9, 12, 14, 1, 1, 8, 5}));
  EXPECT_EQ(std::filesystem::file_size("vornix.cfg"), 1ull << 30);
  EXPECT_TRUE(SaveSettings(settings));
  EXPECT_EQ(FileBytes("vornix.cfg"), kDefaultBytes);
}

}  // namespace
