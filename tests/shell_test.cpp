// The title screen, the main menu and the farewell, and the main loop between them.
#include <filesystem>

#include "engine/engine.h"
#include "game_test.h"
#include "modes/modes.h"
#include "records/records.h"
#include "console/console.h"
#include "shell/shell.h"

namespace {

class ShellTest : public GameTest {};

TEST_F(ShellTest, TitleScreenStandsOnItsRowsInItsColours) {
  DisplayIntro();
  EXPECT_EQ(Row(9), "                               QUENDARIUM");
  EXPECT_EQ(ColourAt(32, 9), 10);
  EXPECT_EQ(Text(18, 13, 4), "v3.0");
  EXPECT_EQ(ColourAt(18, 13), 10);
  EXPECT_EQ(ColourAt(1, 13), 10) << "leading blanks are written in the line's colour";
  EXPECT_NE(Row(20), "");
  EXPECT_EQ(Row(20).substr(0, 17), std::string(17, ' '));
  EXPECT_NE(Row(20)[17], ' ');
  EXPECT_EQ(ColourAt(18, 20), 7);
  for (int row : {1, 8, 10, 11, 12, 14, 19, 21, 25}) EXPECT_EQ(Row(row), "") << row;
}

TEST_F(ShellTest, MenuShowsEveryChoiceAndRefusesOtherKeysSilently) {
  host.Type("9a\r\x1B ");
  host.Type("5");
  EXPECT_EQ(Menu(), MenuChoice::kBoardPlayer);
  EXPECT_EQ(Text(35, 1, 9), "MAIN MENU");
  EXPECT_EQ(ColourAt(35, 1), 9);
  EXPECT_EQ(Row(4), "1 - Play a normal game of QUENDARIUM!");
  EXPECT_EQ(Row(6), "2 - Play a practice game of QUENDARIUM! -- answers at right");
  EXPECT_EQ(Row(20), "0 - Quit to DOS");
  EXPECT_EQ(ColourAt(1, 20), 3);
  EXPECT_EQ(Row(24), "Please enter a choice:");
  EXPECT_EQ(TheScreen().column(), 24);
  EXPECT_EQ(TheScreen().row(), 24);
  EXPECT_FALSE(TheScreen().cursorvisible());
  EXPECT_EQ(TheScreen().colour(), 7);
  EXPECT_TRUE(host.tones().empty()) << "refused keys make no sound";
}

TEST_F(ShellTest, AWholeRunFromTitleToFarewellEndsWithStatusZero) {
  host.Type("x\r");  // the title's pause
  host.Type("0");    // quit
  host.Type("\r");   // the farewell's pause
  try {
    GameMain(game);
    FAIL() << "the game came back";
  } catch (const ProcessEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  EXPECT_EQ(FileBytes("vornix.cfg"), "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n");
  EXPECT_TRUE(TheScreen().cursorvisible()) << "the normal cursor is given back";
  EXPECT_EQ(ScreenText(), std::string(25, '\n'));
  // Title pause cue, quit cue, farewell pause cue.
  std::vector<ToneStep> expected = {{0, 40}, {220, 24}, {400, 70}, {300, 42},
                                    {0, 40}, {200, 100}, {100, 160},
                                    {0, 40}, {220, 24}, {400, 70}, {300, 42}};
  EXPECT_EQ(host.tones(), expected);
}

TEST_F(ShellTest, AMutedSpeakerSoundsNothingAndKeepsEveryWait) {
  // The same run twice, sounding and muted: the waits are the same, the tones are gone.
  long sounding = 0;
  for (bool mute : {false, true}) {
    SetSpeakerMuted(mute);
    host.ClearTones();
    host.now = 0;
    host.Type("\r0\r");
    EXPECT_THROW(GameMain(game), ProcessEnded);
    long total = 0;
    for (const ToneStep& step : host.tones()) {
      total += step.milliseconds;
      if (mute) {
        EXPECT_EQ(step.hertz, 0) << "a tone sounded while muted";
      }
    }
    EXPECT_EQ(total, host.now);
    if (!mute) sounding = host.now;
  }
  EXPECT_GT(sounding, 0);
  EXPECT_EQ(host.now, sounding) << "muting changed the timing";
  EXPECT_FALSE(host.sounding());
}

// A board file named on the command line: played right after the title, then the menu.
TEST_F(ShellTest, ABoardFromTheCommandLineIsPlayedAfterTheTitleAndTheMenuFollows) {
  std::filesystem::create_directory("far");
  WriteFile("far/Cross.brd", "Cross\r\n11AGM 100\r\n\r\n");
  host.Type("\r");         // the title's pause
  host.Type("agmAnn\r");   // solved in three, a record for Ann
  host.Type("\r");         // the board's pause
  RunUntilKeysRunOut([this] { GameMain(game, FirstBoard{(directory / "far" / "Cross.brd").string(), "", 0}); });
  EXPECT_EQ(Row(4), "1 - Play a normal game of QUENDARIUM!") << "the menu comes after the board";
  EXPECT_EQ(FileBytes("far/Cross.brd"), "Cross\r\n11AGM 3    Ann" + std::string(17, ' '));
  EXPECT_EQ(settings.nocolours, 1);
}

TEST_F(ShellTest, FarewellScreenWaitsForEnter) {
  host.Type("\r");
  try {
    EndProgram();
  } catch (const ProcessEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  host.Type("q");
  RunUntilKeysRunOut([&] { EndProgram(); });
  EXPECT_EQ(Text(10, 12, 50), "Thank you for playing.  Have a pleasant existence.");
  EXPECT_EQ(Text(49, 25, 29), "Press ENTER to continue . . .");
}

// Each choice comes after a normal game left at once with 'z', which ended with a level and three
// lives: no other mode shows them, and each choice starts with the three-note cue.
TEST_F(ShellTest, EveryChoicePlaysTheThreeNoteCue) {
  const std::vector<ToneStep> threenote = {{0, 40}, {220, 24}, {400, 70}, {300, 42}};
  for (char choice = '2'; choice <= '8'; ++choice) {
    SCOPED_TRACE(std::string("choice ") + choice);
    host.Type("\r");    // the title's pause
    host.Type("1z\r");  // a normal game given up at once, and its closing pause
    host.Type(std::string(1, choice));
    host.ClearTones();
    RunUntilKeysRunOut([&] { GameMain(game); });
    // The mode now waits for its first key: its cue was the last sound.
    const std::vector<ToneStep>& tones = host.tones();
    ASSERT_GE(tones.size(), threenote.size());
    EXPECT_EQ(std::vector<ToneStep>(tones.end() - 4, tones.end()), threenote);
    if (choice == '2') {
      EXPECT_EQ(Row(1).substr(0, 8), "Level: 1") << "the practice game sets its own level";
      EXPECT_EQ(Row(25), "") << "a practice board has no lives row";
    }
  }
}

}  // namespace
