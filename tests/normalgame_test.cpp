// The normal game: the allowance, solving and losing levels, extra lives and their marks, 'z',
// and the top-ten entry at game over. The clock stands still, so every scramble is known before
// the game draws it.
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "game_test.h"
#include "modes/modes.h"
#include "records/records.h"
#include "console/console.h"
#include "shell/shell.h"

namespace {

// A scripted host that keeps a picture of the screen at every wait, to see what blinks while a
// message is held.
class WatchingHost : public ScriptedHost {
 public:
  void Wait(int milliseconds) override {
    pictures.push_back({milliseconds, TheScreen()});
    ScriptedHost::Wait(milliseconds);
  }
  std::vector<std::pair<int, Screen>> pictures;
};

std::string At(int column, const std::string& text) { return std::string(column - 1, ' ') + text; }

std::string RowOf(const Screen& screen, int row) {
  std::string text = screen.RowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string CodesOf(const Screen& screen, int column, int row, int length) {
  return screen.RowCodes(row).substr(column - 1, length);
}

// The default table of one colour as its file holds it, with the scores given instead.
std::string TableFile(const std::vector<int>& scores) {
  std::string bytes;
  for (int i = 0; i <= 9; ++i)
    bytes += "The Champ\r\n" + std::to_string(10 - i) + "\r\n" + std::to_string(scores[i]) + "\r\n";
  return bytes;
}

class NormalGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetHost(&watcher);
  }

  // The letters that solve the scramble of this depth, as keys: the game will draw the same one.
  std::string Solution(int depth) {
    InitBoard(b, settings.nocolours);
    GenerateGame(b, depth, settings.lightcolour);
    std::string keys;
    for (int i = 1; i < kRecordSize && b.gamerecord[i] != ' '; ++i) keys += LowerCaseLetter(b.gamerecord[i]);
    // The screen as the main menu leaves it.
    TextColour(7);
    ClearScreen();
    return keys;
  }

  // A key that does not solve the scramble of this depth by itself.
  char Filler(int depth) { return Solution(depth) == "y" ? 'a' : 'y'; }

  // The pictures taken at every wait of this length.
  std::vector<Screen> PicturesAt(int milliseconds) const {
    std::vector<Screen> found;
    for (const auto& [length, screen] : watcher.pictures)
      if (length == milliseconds) found.push_back(screen);
    return found;
  }

  void PlayToNextPrompt() {
    RunUntilKeysRunOut([&] { PlayGame(settings, b, run); });
  }

  WatchingHost watcher;
};

TEST_F(NormalGameTest, TheAllowanceOfALevel) {
  struct Case {
    int colours, grace, level, allowance;
  };
  const Case cases[] = {
      {1, 8, 1, 9},     {1, 8, 17, 25},  {1, 8, 20, 25},  // one colour sizes no level beyond 17
      {3, 8, 5, 23},    {2, 15, 3, 21},  {2, 2, 17, 36},
      {3, 2, 39, 119},  {3, 2, 45, 119},  // the scramble is no deeper than 39 presses
  };
  for (const Case& c : cases) {
    settings.nocolours = static_cast<short>(c.colours);
    settings.GRACE = static_cast<short>(c.grace);
    settings.firstlevel = static_cast<short>(c.level);
    PlayToNextPrompt();
    EXPECT_EQ(Row(2), At(50, "Remaining Moves: " + std::to_string(c.allowance)))
        << c.colours << " colours, level " << c.level;
    EXPECT_EQ(run.levels, c.level);
  }
}

TEST_F(NormalGameTest, TheLevelScreenShowsTheLegendOfTheColoursInPlay) {
  settings.nocolours = 3;
  settings.firstlevel = 2;
  PlayToNextPrompt();
  EXPECT_EQ(Row(1), "Level: 2" + At(60 - 8, "Score: 0"));
  EXPECT_EQ(Row(8).substr(0, 15), "ACTIVE COLOURS:");
  EXPECT_EQ(ColourAt(1, 8), 7);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(Text(5, 8 + 2 * k, 1), "█");
    EXPECT_EQ(ColourAt(5, 8 + 2 * k), settings.lightcolour[k]);
  }
  EXPECT_EQ(Row(25), At(55, "Lives: Ω Ω Ω"));
  EXPECT_EQ(Row(22), "MOVE?");
  EXPECT_EQ(ColourAt(67, 2), 7);
}

TEST_F(NormalGameTest, SolvingALevelScoresTheMovesLeftAndGoesOneDeeper) {
  const std::string keys = Solution(1);
  watcher.Type(keys);
  PlayToNextPrompt();
  EXPECT_EQ(run.score, 8);
  EXPECT_EQ(run.levels, 2);
  EXPECT_EQ(run.lives, 3);
  EXPECT_EQ(Row(1), "Level: 2" + At(60 - 8, "Score: 8"));
  EXPECT_EQ(Text(67, 2, 3), "10 ");
  EXPECT_EQ(Text(77, 19, 1), std::string(1, UpperCaseLetter(keys[0]))) << "the last move's letter stays";
  EXPECT_EQ(ColourAt(77, 19), 7);
  // The two held moments: the moves left blink first, then the new score.
  const std::vector<Screen> held = PicturesAt(1100);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(RowOf(held[0], 22), "Success!  We will proceed to greater challenges . . .");
  EXPECT_EQ(CodesOf(held[0], 67, 2, 2), "8 ");
  EXPECT_EQ(held[0].At(67, 2).colour, 135);
  EXPECT_EQ(CodesOf(held[1], 67, 2, 3), "   ");
  EXPECT_EQ(CodesOf(held[1], 67, 1, 2), "8 ");
  EXPECT_EQ(held[1].At(67, 1).colour, 135);
  EXPECT_EQ(ColourAt(67, 1), 7) << "the next level's screen shows the score steady";
  EXPECT_EQ(RowOf(held[1], 25), At(55, "Lives: Ω Ω Ω")) << "no extra life on level 1";
}

TEST_F(NormalGameTest, TheLastAllowedMoveThatSolvesCountsAsASolve) {
  settings.GRACE = 2;
  const std::string keys = Solution(1);
  const char filler = Filler(1);
  watcher.Type(std::string(2, filler) + keys);
  PlayToNextPrompt();
  EXPECT_EQ(run.score, 0);
  EXPECT_EQ(run.levels, 2);
  EXPECT_EQ(run.lives, 3);
  EXPECT_EQ(PicturesAt(1500).size(), 0u) << "no loss was held";
}

TEST_F(NormalGameTest, RunningOutOfMovesCostsALifeAndReplaysTheSameDepth) {
  settings.GRACE = 2;
  const char filler = Filler(1);
  watcher.Type(std::string(3, filler));
  PlayToNextPrompt();
  EXPECT_EQ(run.lives, 2);
  EXPECT_EQ(run.levels, 1);
  EXPECT_EQ(run.score, 0);
  EXPECT_EQ(Row(2), At(50, "Remaining Moves: 3")) << "the full allowance again";
  EXPECT_EQ(Row(25), At(55, "Lives: Ω Ω"));
  EXPECT_EQ(Check(b), 0);
  // The moment of the loss: the lost life's mark and the empty allowance blink.
  const std::vector<Screen> held = PicturesAt(1500);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(RowOf(held[0], 22), "There has been a loss of life.  Let us bow our heads . . .");
  EXPECT_EQ(CodesOf(held[0], 66, 25, 2), "\xEA ");
  EXPECT_EQ(held[0].At(66, 25).colour, 135);
  EXPECT_EQ(held[0].At(64, 25).colour, 7);
  EXPECT_EQ(CodesOf(held[0], 67, 2, 2), "0 ");
  EXPECT_EQ(held[0].At(67, 2).colour, 135);
  // The three moves' clicks, the two-note cue, then the hold and its click.
  EXPECT_EQ(watcher.tones(), (std::vector<ToneStep>{{220, 60}, {0, 40}, {200, 100}, {100, 160}, {0, 1500}, {220, 20}}));
}

TEST_F(NormalGameTest, EveryXlifeLevelsSolvedGiveAnExtraLife) {
  settings.firstlevel = 5;
  const std::string keys = Solution(5);
  watcher.Type(keys);
  PlayToNextPrompt();
  EXPECT_EQ(run.lives, 5);
  EXPECT_EQ(run.levels, 6);
  EXPECT_EQ(run.score, 13 - 5);
  const std::vector<Screen> held = PicturesAt(1100);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(RowOf(held[0], 25), At(55, "Lives: Ω Ω Ω Ω Ω"));
  EXPECT_EQ(held[0].At(70, 25).colour, 135) << "the new fifth life blinks";
  EXPECT_EQ(held[0].At(68, 25).colour, 7);
  EXPECT_EQ(held[1].At(70, 25).colour, 135);
  EXPECT_EQ(Row(25), At(55, "Lives: Ω Ω Ω Ω Ω"));
  EXPECT_EQ(ColourAt(70, 25), 7) << "and stops blinking once the next level starts";
}

TEST_F(NormalGameTest, MoreThanNineLivesShowTheirCountAndNeverReachTheLastColumn) {
  // Only a hand-made setting gives this many lives: first level 7, an extra life every level.
  settings.XLIFE = 1;
  settings.firstlevel = 7;
  settings.GRACE = 2;
  const std::string seven = Solution(7);
  const char filler = Filler(8);
  // Start with ten lives, solve level 7 (eleven lives), lose level 8 twice (ten, nine lives),
  // then lose once more.
  watcher.Type(seven + std::string(3 * (8 + 2), filler));
  PlayToNextPrompt();
  EXPECT_EQ(run.lives, 8);
  const std::string nine = At(55, "Lives: Ω Ω Ω Ω Ω Ω Ω Ω Ω");
  const std::string eight = At(55, "Lives: Ω Ω Ω Ω Ω Ω Ω Ω");
  ASSERT_FALSE(watcher.pictures.empty());
  EXPECT_EQ(RowOf(watcher.pictures.front().second, 25), At(55, "Lives: Ω x 10"));
  const std::vector<Screen> gained = PicturesAt(1100);
  ASSERT_EQ(gained.size(), 2u);
  EXPECT_EQ(RowOf(gained[0], 25), At(55, "Lives: Ω x 11"));
  EXPECT_EQ(gained[0].At(67, 25).colour, 135) << "the count blinks for the eleventh life";
  const std::vector<Screen> lost = PicturesAt(1500);
  ASSERT_EQ(lost.size(), 3u);
  // Each loss blinks: the count down to ten, then nine marks, then the ninth mark as it goes.
  EXPECT_EQ(RowOf(lost[0], 25), At(55, "Lives: Ω x 10"));
  EXPECT_EQ(lost[0].At(66, 25).colour, 135);
  EXPECT_EQ(RowOf(lost[1], 25), nine);
  EXPECT_EQ(lost[1].At(62, 25).colour, 135);
  EXPECT_EQ(RowOf(lost[2], 25), nine);
  EXPECT_EQ(lost[2].At(78, 25).colour, 135);
  EXPECT_EQ(lost[2].At(76, 25).colour, 7);
  for (const auto& [length, screen] : watcher.pictures) {
    EXPECT_EQ(CodesOf(screen, 80, 25, 1), " ");
    EXPECT_EQ(RowOf(screen, 1).substr(0, 6), "Level:") << "the screen never scrolled";
  }
  // The third loss took the ninth life, and its mark went with it.
  EXPECT_EQ(Row(25), eight);
}

TEST_F(NormalGameTest, AScrambleThatSolvedItselfCountsAsSolvedAtZ) {
  settings.nocolours = 2;
  settings.firstlevel = 3;
  long second = 0;
  for (long candidate = 1; candidate < 200000 && second == 0; ++candidate) {
    watcher.calendar = candidate;
    InitBoard(b, settings.nocolours);
    GenerateGame(b, 3, settings.lightcolour);
    if (Check(b) == 1) second = candidate;
  }
  ASSERT_NE(second, 0) << "no second draws a scramble that undoes itself";
  watcher.calendar = second;
  TextColour(7);
  ClearScreen();
  watcher.Type("z");
  PlayToNextPrompt();
  EXPECT_EQ(run.score, 2 * 3 + 8);
  EXPECT_EQ(run.levels, 4);
  EXPECT_EQ(run.lives, 3);
}

TEST_F(NormalGameTest, AWholeGameFromTheFirstLevelToTheTopTen) {
  settings.firstlevel = 4;
  const std::string four = Solution(4);
  const std::string five = Solution(5);
  const char filler = Filler(4);
  // Lose level 4, solve it, solve level 5 (an extra life), leave at level 6.
  watcher.Type(std::string(12, filler) + four + five + "Z");
  watcher.Type("Ada Lovelace\r");
  watcher.Type("\r");
  PlayGame(settings, b, run);
  EXPECT_EQ(run.score, 16);
  EXPECT_EQ(run.levels, 6);
  EXPECT_EQ(run.lives, 3) << "the lives left are not counted";
  // 16 beats the 15 of seventh place.
  const std::string fresh = TableFile({45, 40, 35, 30, 25, 20, 15, 10, 5, 0});
  std::string expected = fresh.substr(0, fresh.find("The Champ\r\n4\r\n15\r\n"));
  expected += "Ada Lovelace\r\n6\r\n16\r\n";
  expected += "The Champ\r\n4\r\n15\r\nThe Champ\r\n3\r\n10\r\nThe Champ\r\n2\r\n5\r\n";
  EXPECT_EQ(FileBytes("highsco1.sav"), expected);
  HighScores table{.nocolours = 1};
  EXPECT_EQ(GetHighScores(table), FileState::kRead);
  EXPECT_EQ(table.champs[6].name, "Ada Lovelace");
  // The messages of the entry, each held.
  std::vector<std::string> messages;
  for (const Screen& screen : PicturesAt(1500)) messages.push_back(RowOf(screen, 22));
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "There has been a loss of life.  Let us bow our heads . . .",
                          "While you are no longer competing, you have established yourself . . .",
                          "as one of the greatest of all time!!!!",
                          "You are #7 on the top ten list!!!",
                      }));
  // The game-over screen.
  EXPECT_EQ(Row(1), "Level: 6" + At(60 - 8, "Score: 16"));
  EXPECT_EQ(Row(22), At(37, "GAME OVER"));
  EXPECT_EQ(Row(25), At(49, "Press ENTER to continue . . ."));
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(ColourAt(6 * x + 19, 2 * y + 6), 8);
  EXPECT_FALSE(TheScreen().cursorvisible());
}

TEST_F(NormalGameTest, TheNameIsTypedAfterThePromptOnTheMessageRow) {
  watcher.Type("z");
  WriteFile("highsco1.sav", TableFile({9, 8, 7, 6, 5, 4, 3, 2, 1, -1}));
  watcher.Type("Bo");
  RunUntilKeysRunOut([&] { PlayGame(settings, b, run); });
  EXPECT_EQ(Row(22), "Please enter your name, oh worthy one: Bo");
  EXPECT_TRUE(TheScreen().cursorvisible());
}

TEST_F(NormalGameTest, TheScoreEntersTheTableOnlyAboveAStrictlyLowerScore) {
  struct Case {
    const char* name;
    bool solvefirst;  // score 8 by solving level 1, else 0 by leaving at once
    std::vector<int> table;
    int place;  // 1..10, or 0 for none
  };
  const Case cases[] = {
      {"above every entry", true, {7, 6, 5, 4, 3, 2, 1, 0, -1, -2}, 1},
      {"between entries", true, {45, 40, 35, 30, 25, 20, 15, 10, 5, 0}, 9},
      {"equal to an entry ranks below it", true, {20, 8, 8, 8, 8, 8, 8, 8, 8, 7}, 10},
      {"equal to the tenth", true, {20, 18, 16, 14, 12, 10, 9, 9, 8, 8}, 0},
      {"nothing against the default table", false, {45, 40, 35, 30, 25, 20, 15, 10, 5, 0}, 0},
      {"nothing against a negative tenth", false, {45, 40, 35, 30, 25, 20, 15, 10, 5, -1}, 10},
  };
  for (const Case& c : cases) {
    ClearScreen();
    watcher.pictures.clear();
    // Written with lone line feeds: the table is saved again whether or not it changes.
    std::string file = TableFile(c.table);
    for (size_t at; (at = file.find("\r\n")) != std::string::npos;) file.erase(at, 1);
    WriteFile("highsco1.sav", file);
    if (c.solvefirst) watcher.Type(Solution(1));
    watcher.Type("z");
    if (c.place != 0) watcher.Type("Bea\r");
    watcher.Type("\r");
    PlayGame(settings, b, run);
    std::vector<int> scores = c.table;
    std::string expected;
    if (c.place == 0) {
      expected = TableFile(c.table);
    } else {
      const int i = c.place - 1;
      scores.insert(scores.begin() + i, run.score);
      scores.pop_back();
      for (int j = 0; j <= 9; ++j) {
        std::string name = "The Champ";
        int level = j < i ? 10 - j : 11 - j;
        if (j == i) {
          name = "Bea";
          level = run.levels;
        }
        expected += name + "\r\n" + std::to_string(level) + "\r\n" + std::to_string(scores[j]) + "\r\n";
      }
      EXPECT_EQ(PicturesAt(1500).size(), 3u) << c.name;
      EXPECT_EQ(RowOf(PicturesAt(1500)[2], 22), "You are #" + std::to_string(c.place) + " on the top ten list!!!")
          << c.name;
    }
    EXPECT_EQ(FileBytes("highsco1.sav"), expected) << c.name;
    if (c.place == 0) {
      EXPECT_TRUE(PicturesAt(1500).empty()) << c.name;
    }
  }
}

}  // namespace

namespace {

TEST_F(NormalGameTest, AnEntryThatCannotBeSavedIsSaidSoAndTheOldTableKept) {
  const std::string table = TableFile({7, 6, 5, 4, 3, 2, 1, 0, 0, 0});
  struct Case {
    const char* name;
    bool entry;  // the score beats the tenth place
  };
  for (const Case& c : {Case{"an entry lost", true}, Case{"no entry, nothing to say", false}}) {
    ClearScreen();
    ::chmod("highsco1.sav", 0644);
    WriteFile("highsco1.sav", table);
    // A table its owner made read-only is never replaced, whoever plays.
    ::chmod("highsco1.sav", 0444);
    if (c.entry) watcher.Type(Solution(1) + "zBea\r");
    else watcher.Type("z");
    watcher.Type("\r");
    PlayGame(settings, b, run);
    EXPECT_EQ(FileBytes("highsco1.sav"), table) << c.name;
    EXPECT_EQ(Row(22), "                                    GAME OVER") << c.name;
    EXPECT_EQ(Row(23), c.entry ? "Your place on the top ten could not be saved: the table on disk is unchanged."
                               : "")
        << c.name;
  }
}

}  // namespace
