// The settings editor: the colour step, the counters' wraps, the screen, and the saved file.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "game_test.h"
#include "records/records.h"
#include "console/console.h"
#include "shell/shell.h"

namespace {

class EditorTest : public GameTest {
 protected:
  void Defaults() {
    for (size_t i = 0; i < kSettingCount; ++i) settings.Value(static_cast<Setting>(i)) = kSettingInfo[i].fallback;
  }
  void RunOut(const std::string& keys) {
    host.Type(keys);
    RunUntilKeysRunOut([&] { PutSettings(settings); });
  }
  void Run(const std::string& keys) {
    host.Type(keys);
    PutSettings(settings);
    EXPECT_EQ(host.keysleft(), 0u);
  }
};

TEST_F(EditorTest, EachSpaceStepsAnOnColourPastGreysAndTheOtherStates) {
  struct Case {
    int state;
    const char* before;  // the keys that bring the editor to this state's colour
    std::vector<int> colours;
  };
  const Case cases[] = {
      {1, "\r", {10, 11, 13, 15, 1, 2, 3, 4, 5, 6, 9, 10}},
      {2, " \r\r", {13, 15, 1, 2, 3, 4, 5, 6, 10, 11, 12}},
      {3, "  \r\r\r", {15, 1, 2, 3, 4, 5, 6, 10, 11, 13, 14}},
  };
  const int defaults[4] = {8, 9, 12, 14};
  for (const Case& c : cases) {
    const int row = 2 * c.state + 3;
    for (size_t k = 1; k <= c.colours.size(); ++k) {
      Defaults();
      RunOut(std::string(c.before) + std::string(k, ' '));
      const int expected = c.colours[k - 1];
      EXPECT_EQ(settings.lightcolour[c.state], expected) << "state " << c.state << " after " << k;
      EXPECT_EQ(Text(17, row, 1), "\u2588");
      EXPECT_EQ(ColourAt(17, row), expected) << "state " << c.state << " after " << k;
      for (int other = 0; other <= 3; ++other) {
        if (other == c.state) continue;
        EXPECT_EQ(settings.lightcolour[other], defaults[other]) << "state " << other;
      }
    }
  }
}

TEST_F(EditorTest, CountersWrapFromTheTopOfTheirRange) {
  struct Case {
    const char* name;
    short* value;
    short start;
    const char* before;  // the ENTERs that bring the editor to this counter
    int column;
    int row;
    std::vector<int> values;  // after one SPACE, two, ...
  };
  const Case cases[] = {
      {"colours", &settings.nocolours, 1, "", 23, 3, {2, 3, 1, 2}},
      {"starting depth", &settings.firstlevel, 14, "\r\r", 26, 11, {15, 1, 2}},
      {"extra moves", &settings.GRACE, 14, "\r\r\r", 46, 13, {15, 2, 3}},
      {"levels between lives", &settings.XLIFE, 14, "\r\r\r\r", 39, 15, {15, 5, 6}},
  };
  for (const Case& c : cases) {
    for (size_t k = 1; k <= c.values.size(); ++k) {
      Defaults();
      *c.value = c.start;
      RunOut(std::string(c.before) + std::string(k, ' '));
      EXPECT_EQ(*c.value, c.values[k - 1]) << c.name << " after " << k;
      // The trailing blank clears the second digit of the value before.
      EXPECT_EQ(Text(c.column, c.row, 3), std::to_string(c.values[k - 1]) + (c.values[k - 1] < 10 ? "  " : " "))
          << c.name << " after " << k;
    }
  }
}

TEST_F(EditorTest, OtherKeysOnlyRedraw) {
  RunOut("x\rq7");
  EXPECT_EQ(settings.nocolours, 1);
  EXPECT_EQ(Text(23, 3, 2), "1 ");
  EXPECT_EQ(settings.lightcolour[1], 9);
  EXPECT_EQ(ColourAt(17, 5), 9);
  EXPECT_EQ(host.now, 176) << "one three-note cue for the ENTER, no click";
}

TEST_F(EditorTest, AWholeWalkShowsEveryFieldAndSavesTheFileOnce) {
  Run("  \r"     // three colours
      " \r"      // ON colour 1: 9 -> 10
      "\r"       // ON colour 2 kept
      " \r"      // ON colour 3: 14 -> 15
      "  \r"     // starting depth 1 -> 3
      "\r"       // extra moves kept
      " \r"      // levels between lives 5 -> 6
      " \r");    // the lit lights numbered
  EXPECT_EQ(Row(1), "Press SPACE to change an option, press ENTER to accept.");
  EXPECT_EQ(Row(3), "Colours (difficulty): 3");
  EXPECT_EQ(Row(5), "\"ON\" colour #1: \u2588");
  EXPECT_EQ(Row(7), "\"ON\" colour #2: \u2588");
  EXPECT_EQ(Row(9), "\"ON\" colour #3: \u2588");
  EXPECT_EQ(ColourAt(17, 5), 10);
  EXPECT_EQ(ColourAt(17, 7), 12);
  EXPECT_EQ(ColourAt(17, 9), 15);
  EXPECT_EQ(ColourAt(1, 9), 7);
  EXPECT_EQ(Row(11), "Depth of starting level: 3");
  EXPECT_EQ(Row(13), "Number of extra moves allowed on each level: 8");
  EXPECT_EQ(Row(15), "Number of levels between extra lives: 6");
  EXPECT_EQ(ColourAt(1, 15), 7);
  EXPECT_EQ(Row(17), "Colour numbers on the lit lights: Yes");
  EXPECT_EQ(Row(22), "Settings saved.");
  for (int row : {2, 4, 6, 8, 10, 12, 14, 16, 18, 25}) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(FileBytes("vornix.cfg"), "10\r\n12\r\n15\r\n3\r\n3\r\n8\r\n6\r\n");
  EXPECT_EQ(FileBytes("vornix.opt"), "light-numbers=1\r\n");
  EXPECT_TRUE(settings.numberedlights);
  EXPECT_EQ(settings.lightcolour[0], 8);
  EXPECT_FALSE(TheScreen().cursorvisible());
  EXPECT_EQ(host.now, 8 * 20 + 8 * 176 + 1500 + 20)
      << "a click per SPACE, a three-note cue per ENTER, and the saved line held with its click";
}

// Another copy saves three colours while this editor, showing one, changes the starting depth
// only: the merged settings are the ones in force afterwards, and the editor shows them.
TEST_F(EditorTest, SettingsAnotherCopySavedMeanwhileHoldAndShowAfterTheSave) {
  WriteFile("vornix.cfg", "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n");
  ASSERT_EQ(GetSettings(settings), FileState::kRead);
  host.Type("\r\r \r\r");  // one colour kept, ON colour 1 kept, starting depth 1 -> 2, extra moves kept
  host.onkeysrunout = [this] {
    host.onkeysrunout = nullptr;
    WriteFile("vornix.cfg", "10\r\n12\r\n14\r\n3\r\n1\r\n9\r\n5\r\n");
    host.Type("\r\r\r");  // levels between lives and the numbers kept; Enter at the pause
  };
  PutSettings(settings);
  EXPECT_EQ(host.keysleft(), 0u);
  EXPECT_EQ(FileBytes("vornix.cfg"), "10\r\n12\r\n14\r\n3\r\n2\r\n9\r\n5\r\n");
  EXPECT_EQ(CurrentSettings(settings), (SettingValues{10, 12, 14, 3, 2, 9, 5}));
  EXPECT_EQ(Row(3), "Colours (difficulty): 3");
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Row(2 * i + 3), "\"ON\" colour #" + std::to_string(i) + ": \u2588");
    EXPECT_EQ(ColourAt(17, 2 * i + 3), settings.lightcolour[i]);
  }
  EXPECT_EQ(ColourAt(17, 5), 10);
  EXPECT_EQ(Row(11), "Depth of starting level: 2");
  EXPECT_EQ(Row(13), "Number of extra moves allowed on each level: 9");
  EXPECT_EQ(Row(22), "Another copy of the game changed other settings meanwhile: they are kept too.");
  EXPECT_EQ(Text(49, 25, 29), "Press ENTER to continue . . .");
  // With nothing saved meanwhile the editor says it saved, and ends.
  Run("\r\r\r\r\r\r\r\r");
  EXPECT_EQ(Row(22), "Settings saved.");
}

// A settings file hand-edited with blanks after its values, too long to be read: the editor says
// so while the player edits, and the file stays as it is until the editor saves.
TEST_F(EditorTest, ASettingsFileTooLongToReadIsToldAndKeptUntilTheSave) {
  std::string bytes;
  for (const char* value : {"10", "12", "14", "3", "2", "9", "6"}) bytes += value + std::string(8, ' ') + "\r\n";
  ASSERT_GT(bytes.size(), 64u);
  WriteFile("vornix.cfg", bytes);
  ASSERT_EQ(GetSettings(settings), FileState::kDamaged);
  EXPECT_EQ(CurrentSettings(settings), (SettingValues{9, 12, 14, 1, 1, 8, 5}));
  RunOut("\r\r\r\r");
  EXPECT_EQ(Row(22), "The settings file is too long to be read, so it is left as it is for now.");
  EXPECT_EQ(Row(23), "These settings replace it once you accept the last one.");
  EXPECT_EQ(FileBytes("vornix.cfg"), bytes);
  Run("\r\r\r\r\r\r");
  EXPECT_EQ(FileBytes("vornix.cfg"), "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n");
  EXPECT_EQ(GetSettings(settings), FileState::kRead);
  // A sound file is edited without a word of it.
  RunOut("\r");
  EXPECT_EQ(Row(22), "");
  EXPECT_EQ(Row(23), "");
}

TEST_F(EditorTest, ColoursOfStatesNotInUseAreKeptInMemoryAndFile) {
  settings.nocolours = 3;
  settings.lightcolour[1] = 10;
  settings.lightcolour[2] = 13;
  settings.lightcolour[3] = 15;
  Run(" \r\r\r\r\r\r");  // down to one colour
  EXPECT_EQ(settings.nocolours, 1);
  EXPECT_EQ(Row(7), "");
  EXPECT_EQ(Row(9), "");
  EXPECT_EQ(FileBytes("vornix.cfg"), "10\r\n13\r\n15\r\n1\r\n1\r\n8\r\n5\r\n");
  // Raised again, the kept colours come back unchanged.
  RunOut("  \r\r\r");
  EXPECT_EQ(ColourAt(17, 7), 13);
  EXPECT_EQ(ColourAt(17, 9), 15);
  EXPECT_EQ(settings.lightcolour[3], 15);
}

TEST_F(EditorTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheSettingsStillHold) {
  WriteFile("vornix.cfg", "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n");
  ::chmod("vornix.cfg", 0444);
  RunOut("  \r\r\r\r\r\r\r\r");
  EXPECT_EQ(Row(22), "The settings file cannot be written.  These settings last until you quit.");
  EXPECT_EQ(Text(49, 25, 29), "Press ENTER to continue . . .");
  EXPECT_EQ(settings.nocolours, 3);
  EXPECT_EQ(FileBytes("vornix.cfg"), "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n");
  Defaults();
  Run("\r\r\r\r\r\r\r");
  EXPECT_FALSE(TheScreen().cursorvisible());
  ::chmod("vornix.cfg", 0644);
}

// Escape at any step, after changes at the steps before it, leaves at once: the settings in force
// are those of before, and no file is written or made.
TEST_F(EditorTest, EscapeAtAnyStepLeavesWithNothingChangedOrSaved) {
  const char* const cases[] = {
      "\x1B",                            // at the colours
      "  \x1B",                          // at the colours, changed
      "  \r \x1B",                       // at ON colour 1, changed
      "  \r \r \r \x1B",                 // at ON colour 3
      "  \r \r \r \r  \x1B",             // at the starting depth
      "  \r \r \r \r  \r \x1B",          // at the extra moves
      "  \r \r \r \r  \r \r \x1B",       // at the levels between lives
      "  \r \r \r \r  \r \r \r \x1B",    // at the numbers, switched on
  };
  for (const char* keys : cases) {
    WriteFile("vornix.cfg", "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n");
    std::filesystem::remove("vornix.opt");
    ASSERT_EQ(GetSettings(settings), FileState::kRead);
    const Settings before = settings;
    host.ClearTones();
    const long start = host.now;
    Run(keys);
    EXPECT_TRUE(settings == before) << keys;
    EXPECT_EQ(FileBytes("vornix.cfg"), "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n") << keys;
    EXPECT_FALSE(FileExists("vornix.opt")) << keys;
    EXPECT_EQ(Row(22), "") << "no pause, no message: " << keys;
    EXPECT_EQ(host.now - start, static_cast<long>(std::count(keys, keys + std::strlen(keys), ' ')) * 20 +
                                    static_cast<long>(std::count(keys, keys + std::strlen(keys), '\r')) * 176)
        << "no cue for the Escape: " << keys;
  }
}

// The light numbers are kept beside the settings: the settings file keeps its seven lines, the
// numbers' own file keeps lines it does not know, and a start reads them back.
TEST_F(EditorTest, TheLightNumbersAreRememberedInAFileOfTheirOwn) {
  const std::string cfg = "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n";
  WriteFile("vornix.cfg", cfg);
  GetSettings(settings);
  EXPECT_EQ(GetOptions(settings), FileState::kMissing);
  EXPECT_FALSE(settings.numberedlights) << "off by default";
  // Walked through without a change: no file is made for them.
  Run("\r\r\r\r\r\r");
  EXPECT_FALSE(FileExists("vornix.opt"));
  Run("\r\r\r\r\r \r");
  EXPECT_TRUE(settings.numberedlights);
  EXPECT_EQ(FileBytes("vornix.cfg"), cfg);
  EXPECT_EQ(FileBytes("vornix.opt"), "light-numbers=1\r\n");
  Settings later;
  GetSettings(later);
  EXPECT_EQ(GetOptions(later), FileState::kRead);
  EXPECT_TRUE(later.numberedlights);
  // A later game's line stays; switched off again.
  WriteFile("vornix.opt", "light-numbers=1\r\nsomething-else=3\r\n");
  Run("\r\r\r\r\r \r");
  EXPECT_FALSE(settings.numberedlights);
  EXPECT_EQ(FileBytes("vornix.opt"), "light-numbers=0\r\nsomething-else=3\r\n");
  EXPECT_EQ(FileBytes("vornix.cfg"), cfg);
  // Another copy switches them on while this editor leaves them alone: they stay on.
  host.Type("\r\r\r\r");
  host.onkeysrunout = [this] {
    host.onkeysrunout = nullptr;
    WriteFile("vornix.opt", "light-numbers=1\r\n");
    host.Type("\r\r\r");  // the levels between lives, the numbers, Enter at the pause
  };
  PutSettings(settings);
  EXPECT_EQ(host.keysleft(), 0u);
  EXPECT_TRUE(settings.numberedlights);
  EXPECT_EQ(Row(17), "Colour numbers on the lit lights: Yes");
  EXPECT_EQ(Row(22), "Another copy of the game changed other settings meanwhile: they are kept too.");
  EXPECT_EQ(FileBytes("vornix.opt"), "light-numbers=1\r\n");
}

}  // namespace
