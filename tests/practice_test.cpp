// The practice game: hints that lead back to the solved board, the hint stack and its limit, and
// the way out through 'z'.
#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "game_test.h"
#include "golden_screen.h"
#include "modes/modes.h"
#include "records/records.h"
#include "console/console.h"
#include "shell/shell.h"

namespace {

constexpr const char* kSuccess = "Success!  We will proceed to greater challenges . . .";
constexpr const char* kGameOver = "                                    GAME OVER";
constexpr const char* kStackFull = "The hint stack is full: from now on the hint follows the fewest presses.";
constexpr const char* kStackRunOut = "The hint stack has run out: from now on the hint follows the fewest presses.";

// The scripted host that also notes each new text of the message row whenever the screen is shown,
// so that a message overwritten later is still seen.
class WatchingHost : public ScriptedHost {
 public:
  void Present(const Screen& screen) override {
    ScriptedHost::Present(screen);
    std::string row = screen.RowText(22);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (messages.empty() || messages.back() != row) messages.push_back(row);
  }
  std::vector<std::string> messages;
};

class PracticeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetHost(&watcher);
  }

  // The presses, upper case, that a scramble of `depth` makes at the current calendar second: the
  // same ones the practice game will make.
  std::string Scramble(int depth) {
    InitBoard(b, settings.nocolours);
    GenerateGame(b, depth, settings.lightcolour);
    return std::string(b.gamerecord + 1, std::min(depth, kMostScramble));
  }

  // The hinted presses, lower case, from the top of the scramble down until the board is solved.
  std::string HintsThatSolve(int depth) {
    std::string record = Scramble(depth);
    std::string keys;
    for (int k = static_cast<int>(record.size()); k >= 1; --k) {
      PressLetter(record[k - 1]);
      keys += static_cast<char>(std::tolower(record[k - 1]));
      if (Check(b) != 0) break;
    }
    return keys;
  }

  void PressLetter(char letter) {
    int n = std::tolower(letter) - 'a';
    int x = n % 5 + 1;
    int y = n / 5 + 1;
    Update(b, y, x, settings.lightcolour);
    Update(b, y + 1, x, settings.lightcolour);
    Update(b, y - 1, x, settings.lightcolour);
    Update(b, y, x + 1, settings.lightcolour);
    Update(b, y, x - 1, settings.lightcolour);
  }

  // A letter of a light that is none of `used`.
  static char LetterNotIn(const std::string& used) {
    for (char c = 'A'; c <= 'Y'; ++c)
      if (used.find(c) == std::string::npos) return c;
    return 'A';
  }

  // The first calendar second whose scramble of `depth` satisfies `wanted`.
  template <typename Wanted>
  void FindCalendar(int depth, Wanted wanted) {
    for (host().calendar = 1; host().calendar < 200000; ++host().calendar) {
      std::string record = Scramble(depth);
      if (wanted(record)) return;
    }
    FAIL() << "no calendar second gives the scramble wanted";
  }

  ScriptedHost& host() { return watcher; }
  void Type(const std::string& keys) { watcher.Type(keys); }
  void RunOut() { RunUntilKeysRunOut([&] { PlayPrac(settings, b, run); }); }
  std::string Hint() const { return Text(69, 8, 1); }
  std::string Count() const {
    std::string count = Text(67, 2, 2);
    while (!count.empty() && count.back() == ' ') count.pop_back();
    return count;
  }
  bool Saw(const std::string& message) const {
    return std::find(watcher.messages.begin(), watcher.messages.end(), message) != watcher.messages.end();
  }

  WatchingHost watcher;
};

TEST_F(PracticeTest, FollowingEveryHintSolvesTheLevelWithAnyNumberOfColours) {
  for (short colours : {1, 2, 3}) {
    SCOPED_TRACE(colours);
    settings.nocolours = colours;
    settings.firstlevel = 5;
    const std::string record = Scramble(5);
    const std::string keys = HintsThatSolve(5);
    ASSERT_LE(keys.size(), 5u);
    // Before each press the hint is the top of the stack and the count its depth.
    for (size_t k = 0; k < keys.size(); ++k) {
      Type(keys.substr(0, k));
      RunOut();
      EXPECT_EQ(Row(1), "Level: 5");
      EXPECT_EQ(Text(62, 8, 6), "Hint: ");
      EXPECT_EQ(Hint(), std::string(1, record[4 - k])) << "before press " << k + 1;
      EXPECT_EQ(Count(), std::to_string(5 - k)) << "before press " << k + 1;
      EXPECT_EQ(ColourAt(69, 8), 7);
      if (k > 0) {
        EXPECT_EQ(Text(77, 19, 1), std::string(1, record[5 - k]));
      }
    }
    // The press that solves it ends the level; the next one is a new scramble one press deeper.
    watcher.messages.clear();
    Type(keys);
    RunOut();
    EXPECT_TRUE(Saw(kSuccess));
    EXPECT_EQ(Row(1), "Level: 6");
    EXPECT_EQ(Count(), "6");
    EXPECT_EQ(run.levels, 6);
    EXPECT_EQ(Check(b), 0);
    // 'z' ends the game: the board screen again, GAME OVER and Enter back to the menu.
    Type(keys + "z\r");
    PlayPrac(settings, b, run);
    EXPECT_EQ(Row(22), kGameOver);
    EXPECT_EQ(ColourAt(37, 22), 7);
    EXPECT_EQ(Row(1), "Level: 6");
    EXPECT_EQ(Text(49, 25, 29), "Press ENTER to continue . . .");
    EXPECT_EQ(run.score, 0);
    EXPECT_EQ(run.lives, 0);
  }
}

TEST_F(PracticeTest, WithOneColourAPressAgainstTheHintIsHintedNextAndUndone) {
  settings.firstlevel = 3;
  const std::string record = Scramble(3);
  const char other = LetterNotIn(record);
  const std::string press(1, static_cast<char>(std::tolower(other)));
  Type(press);
  RunOut();
  EXPECT_EQ(Hint(), std::string(1, other));
  EXPECT_EQ(Count(), "4");
  EXPECT_EQ(Text(77, 19, 1), std::string(1, other));
  Type(press + press);
  RunOut();
  EXPECT_EQ(Hint(), std::string(1, record[2]));
  EXPECT_EQ(Count(), "3");
  // The board is back where the scramble left it, so the hints solve it as before.
  Type(press + press + HintsThatSolve(3));
  RunOut();
  EXPECT_EQ(run.levels, 4);
  EXPECT_EQ(Row(1), "Level: 4");
}

TEST_F(PracticeTest, WithMoreColoursAStackRunOutOnAnUnsolvedBoardHandsTheHintToTheFewestPresses) {
  for (short colours : {2, 3}) {
    SCOPED_TRACE(colours);
    settings.nocolours = colours;
    settings.firstlevel = 2;
    const std::string record = Scramble(2);
    const char other = LetterNotIn(record);
    const std::string press(1, static_cast<char>(std::tolower(other)));
    const std::string hints = {static_cast<char>(std::tolower(record[1])),
                               static_cast<char>(std::tolower(record[0]))};
    // Pushed once and popped by one press of the hinted letter...
    Type(press + press);
    RunOut();
    EXPECT_EQ(Hint(), std::string(1, record[1]));
    EXPECT_EQ(Count(), "2");
    EXPECT_EQ(Row(23), "");
    // ...but on the board that light has gone two steps, so the stack runs out with the board
    // unsolved: from there the hint is a fewest-press way's, as for a full stack.
    std::string keys = press + press + hints;
    Type(keys);
    RunOut();
    ASSERT_EQ(run.levels, 2);
    ASSERT_EQ(Check(b), 0);
    const Solution fewest = FewestPresses(LightsNow(b));
    ASSERT_GT(fewest.presses, 0);
    EXPECT_EQ(Row(23), kStackRunOut);
    EXPECT_EQ(Hint(), std::string(1, FirstPress(fewest)));
    EXPECT_EQ(Count(), std::to_string(fewest.presses));
    EXPECT_EQ(Text(61, 10, 9), "Fewest: " + std::to_string(fewest.presses));
    if (colours == 2) {
      EXPECT_TRUE(ScreenMatches("practice_stack_run_out"));
    }
    // Following those hints solves the level in exactly the fewest presses, one fewer after each.
    for (int left = fewest.presses; left > 0; --left) {
      ASSERT_EQ(Count(), std::to_string(left));
      keys += static_cast<char>(std::tolower(Hint()[0]));
      Type(keys);
      RunOut();
      if (left > 1) {
        ASSERT_EQ(Row(1), "Level: 2");
      }
    }
    EXPECT_EQ(Row(1), "Level: 3");
    EXPECT_TRUE(Saw(kSuccess));
    // The next level starts from a stack again, and the notice is gone.
    EXPECT_EQ(Row(23), "");
    EXPECT_EQ(Count(), "3");
  }
}

TEST_F(PracticeTest, StartingDepthsOutsideTheRecordAreKeptWithinIt) {
  struct Case {
    short first;
    const char* level;
    const char* count;
  };
  // Below 1 would replay a board instead of scrambling; beyond 39 the scramble stops at 39.
  const Case cases[] = {{0, "Level: 1", "1"}, {-3, "Level: 1", "1"}, {39, "Level: 39", "39"},
                        {45, "Level: 45", "39"}};
  for (const Case& c : cases) {
    settings.firstlevel = c.first;
    RunOut();
    EXPECT_EQ(Row(1), c.level) << c.first;
    EXPECT_EQ(Count(), c.count) << c.first;
    EXPECT_NE(Hint(), " ") << c.first;
  }
}

TEST_F(PracticeTest, AFullHintStackIsToldAndTheHintsThenFollowTheFewestPresses) {
  for (short colours : {1, 3}) {
    SCOPED_TRACE(colours);
    settings.nocolours = colours;
    settings.firstlevel = 45;
    const std::string record = Scramble(45);
    ASSERT_EQ(record.size(), 39u);
    const char top = record[38];
    const char other = top == 'A' ? 'B' : 'A';
    std::string keys(1, static_cast<char>(std::tolower(other)));
    Type(keys);
    RunOut();
    EXPECT_EQ(Row(23), kStackFull);
    EXPECT_EQ(Text(77, 19, 1), std::string(1, other));
    EXPECT_EQ(std::string(b.gamerecord + 1, 39), record);
    // The lights did move: the scramble's board with that cross pressed on top.
    InitBoard(b, settings.nocolours);
    GenerateGame(b, 39, settings.lightcolour);
    PressLetter(other);
    const Solution fewest = FewestPresses(LightsNow(b));
    ASSERT_TRUE(fewest.solvable);
    EXPECT_EQ(Hint(), std::string(1, FirstPress(fewest)));
    EXPECT_EQ(Count(), std::to_string(fewest.presses));
    EXPECT_EQ(Text(61, 10, 8 + std::to_string(fewest.presses).size()), "Fewest: " + std::to_string(fewest.presses));
    // Following the hints from here solves the level in exactly the fewest presses, one fewer
    // after each.
    for (int left = fewest.presses; left > 0; --left) {
      ASSERT_EQ(Count(), std::to_string(left));
      keys += static_cast<char>(std::tolower(Hint()[0]));
      Type(keys);
      RunOut();
      if (left > 1) {
        ASSERT_EQ(Row(1), "Level: 45") << "solved with " << left - 1 << " presses still said to be needed";
      }
    }
    EXPECT_EQ(Row(1), "Level: 46");
    EXPECT_TRUE(Saw(kSuccess));
    // The next level starts from a stack again, and the notice is gone.
    EXPECT_EQ(Row(23), "");
    EXPECT_EQ(Count(), "39");
  }
}

// The stack's last entry: at depth 38 a press against the hint still goes on the stack (entry 39)
// and is hinted next; only the press after it finds the stack full.
TEST_F(PracticeTest, TheLastEntryOfTheHintStackIsUsedBeforeItIsFull) {
  settings.firstlevel = 38;
  const std::string record = Scramble(38);
  ASSERT_EQ(record.size(), 38u);
  const char other = LetterNotIn(std::string(1, record[37]));
  const char third = LetterNotIn(std::string{other, record[37]});
  const char lower[] = {static_cast<char>(std::tolower(other)), static_cast<char>(std::tolower(third))};
  Type(std::string{lower[0]});
  RunOut();
  EXPECT_EQ(Row(23), "") << "the 39th entry is there to be used";
  EXPECT_EQ(Hint(), std::string(1, other));
  EXPECT_EQ(Count(), "39");
  EXPECT_EQ(b.gamerecord[39], other);
  // Following the hint pops it; a press against the hint below fills the last entry again.
  Type(std::string{lower[0], lower[0], lower[1]});
  RunOut();
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(Hint(), std::string(1, third));
  EXPECT_EQ(Count(), "39");
  // A press against the hint with every entry in use finds the stack full.
  Type(std::string{lower[0], lower[1]});
  RunOut();
  EXPECT_EQ(Row(23), "The hint stack is full: from now on the hint follows the fewest presses.");
}

TEST_F(PracticeTest, TheFewestPressesStandForTheBoardOnScreenAfterEveryPress) {
  settings.nocolours = 2;
  settings.firstlevel = 3;
  // Any presses: the number stands for the board as each leaves it.
  const std::string keys = "amyaag";
  for (size_t k = 0; k <= keys.size(); ++k) {
    Type(keys.substr(0, k));
    RunOut();
    if (Row(1) != "Level: 3") break;
    EXPECT_EQ(Text(61, 10, 8), "Fewest: ");
    std::string shown = Text(69, 10, 3);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    EXPECT_EQ(shown, std::to_string(FewestPresses(LightsNow(b)).presses)) << "after " << k << " presses";
    if (k == 0) {
      EXPECT_TRUE(ScreenMatches("practice_fewest"));
    }
  }
}

TEST_F(PracticeTest, ZOnABoardTheScrambleLeftSolvedCountsAsSuccessFirst) {
  // With two colours three presses of one light come round to off again.
  settings.nocolours = 2;
  settings.firstlevel = 3;
  FindCalendar(3, [this](const std::string&) { return Check(b) != 0; });
  Type("z\r");
  PlayPrac(settings, b, run);
  const auto success = std::find(watcher.messages.begin(), watcher.messages.end(), kSuccess);
  const auto over = std::find(watcher.messages.begin(), watcher.messages.end(), kGameOver);
  ASSERT_NE(success, watcher.messages.end());
  ASSERT_NE(over, watcher.messages.end());
  EXPECT_LT(success, over);
  EXPECT_EQ(run.levels, 4);
  EXPECT_EQ(Row(1), "Level: 4");
  // The hold after the success: 1.5 s, then the click; no cue of the normal game.
  const std::vector<ToneStep> expected = {{0, 1500}, {220, 20}, {0, 40}, {220, 24}, {400, 70}, {300, 42}};
  EXPECT_EQ(host().tones(), expected);
}

TEST_F(PracticeTest, ALevelEndsEarlyWhenTheScramblePassedThroughTheSolvedBoard) {
  settings.nocolours = 2;
  settings.firstlevel = 4;
  FindCalendar(4, [](const std::string& r) { return r[0] == r[1] && r[1] == r[2] && r[2] != r[3]; });
  const std::string record = Scramble(4);
  Type(std::string(1, static_cast<char>(std::tolower(record[3]))));
  RunOut();
  EXPECT_TRUE(Saw(kSuccess));
  EXPECT_EQ(Row(1), "Level: 5");
  EXPECT_EQ(Count(), "5");
}

// The marks under the lights, read off the screen: how many times the way presses each light
// ('A'..'Y' in board order), 0 where its cell is blank; -1 for a cell that is no mark.
std::vector<int> MarksOnScreen(int colours) {
  std::vector<int> marks;
  for (int y = 1; y <= 5; ++y) {
    for (int x = 1; x <= 5; ++x) {
      const std::uint8_t code = TheScreen().At(LightColumn(x) + 1, LightRow(y) + 1).ch;
      if (code == ' ')
        marks.push_back(0);
      else if (colours == 1 && code == 0x18)
        marks.push_back(1);
      else if (colours > 1 && code >= '1' && code <= '0' + colours)
        marks.push_back(code - '0');
      else
        marks.push_back(-1);
    }
  }
  return marks;
}

TEST_F(PracticeTest, TheWayMarkedIsAFewestPressSolutionOfTheBoardOnScreenAfterEveryPress) {
  for (short colours : {1, 2, 3}) {
    SCOPED_TRACE(colours);
    settings.nocolours = colours;
    settings.firstlevel = 6;
    const std::string record = Scramble(6);
    const char other = static_cast<char>(std::tolower(LetterNotIn(record)));
    // Marked at once, then after a press against the hint and a press of the hint.
    for (const std::string& keys : {std::string("?"), "?" + std::string(1, other),
                                    "?" + std::string(1, other) + other}) {
      SCOPED_TRACE(keys);
      Type(keys);
      RunOut();
      ASSERT_EQ(Row(1), "Level: 6");
      const std::vector<int> marks = MarksOnScreen(colours);
      const Lights before = LightsNow(b);
      const Solution fewest = FewestPresses(before);
      int presses = 0;
      for (int k = 0; k < 25; ++k) {
        ASSERT_GE(marks[k], 0) << "light " << static_cast<char>('A' + k);
        presses += marks[k];
        for (int t = 0; t < marks[k]; ++t) PressLetter(static_cast<char>('a' + k));
      }
      EXPECT_EQ(presses, fewest.presses);
      EXPECT_EQ(Check(b), 1) << "the marked presses leave the board unsolved";
      EXPECT_EQ(ColourAt(LightColumn(1) + 1, LightRow(1) + 1), kYellow);
    }
    // Struck again, the marks go.
    Type("?" + std::string(1, other) + "?");
    RunOut();
    EXPECT_EQ(MarksOnScreen(colours), std::vector<int>(25, 0));
  }
}

TEST_F(PracticeTest, TheWayStaysMarkedOnTheNextLevel) {
  settings.firstlevel = 2;
  Type("?" + HintsThatSolve(2));
  RunOut();
  ASSERT_EQ(Row(1), "Level: 3");
  const std::vector<int> marks = MarksOnScreen(1);
  int presses = 0;
  for (int mark : marks) presses += mark;
  EXPECT_EQ(presses, FewestPresses(LightsNow(b)).presses);
  EXPECT_GT(presses, 0);
}

TEST_F(PracticeTest, StartingAgainBringsBackTheScrambleItsHintsAndTheFewestPresses) {
  struct Case {
    short first;
    bool hintfirst;  // the hint followed (popping the stack) before a press against it
  };
  // A press that overwrites the scramble's entry in the stack; a press that finds the stack full,
  // whose notice then goes.
  for (const Case& c : {Case{3, true}, Case{45, false}}) {
    SCOPED_TRACE(c.first);
    settings.firstlevel = c.first;
    const std::string record = Scramble(c.first);
    const int depth = std::min<int>(c.first, kMostScramble);
    RunOut();
    const std::string start = ScreenText();
    std::string keys;
    if (c.hintfirst) keys += static_cast<char>(std::tolower(record[depth - 1]));
    keys += static_cast<char>(std::tolower(LetterNotIn(record)));
    Type(keys);
    RunOut();
    ASSERT_NE(ScreenText(), start);
    Type(keys + "!");
    RunOut();
    EXPECT_EQ(ScreenText(), start);
    EXPECT_EQ(std::string(b.gamerecord + 1, depth), record);
    // The hints solve it as they did from the start.
    Type(keys + "!" + HintsThatSolve(c.first));
    RunOut();
    EXPECT_EQ(run.levels, c.first + 1);
  }
}

// Backspace takes back the last press that stands, and the screen, the board and the hints are as
// they were before it: after a press against the hint, after the hint followed, after the press
// that finds the stack full and after the pop that runs it out on an unsolved board.
TEST_F(PracticeTest, BackspaceTakesBackThePressAndTheHintsFollow) {
  struct Case {
    const char* what;
    short colours, first;
    bool wayshown;
    // From the scramble's record: the keys before the press taken back, and that press.
    std::function<std::string(const std::string&)> before, press;
  };
  auto lower = [](char c) { return std::string(1, static_cast<char>(std::tolower(c))); };
  auto other = [&](const std::string& r) { return lower(LetterNotIn(r)); };
  auto top = [&](const std::string& r) { return lower(r.back()); };
  const std::vector<Case> cases = {
      {"against the hint", 1, 3, false, [](const std::string&) { return std::string(); }, other},
      {"the hint followed", 1, 3, false, [&](const std::string& r) { return other(r); }, other},
      {"the hint of the scramble", 3, 4, true, [](const std::string&) { return std::string(); }, top},
      {"the stack found full", 3, 45, false, [](const std::string&) { return std::string(); },
       [](const std::string& r) { return std::string(1, r.back() == 'A' ? 'b' : 'a'); }},
      {"the stack run out", 2, 2, true,
       [&](const std::string& r) { return other(r) + other(r) + lower(r[1]); },
       [&](const std::string& r) { return lower(r[0]); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.nocolours = c.colours;
    settings.firstlevel = c.first;
    const std::string record = Scramble(c.first);
    TextColour(kLightGrey);  // as the menu leaves it, for the screen the level is drawn on
    const std::string way = c.wayshown ? "?" : "";
    const std::string before = way + c.before(record);
    Type(before);
    RunOut();
    const std::string picture = ScreenPicture();
    const Board then = b;
    Type(before + c.press(record));
    RunOut();
    ASSERT_NE(ScreenPicture(), picture) << "the press changed nothing";
    ASSERT_EQ(Row(1), "Level: " + std::to_string(c.first)) << "the press solved the level";
    Type(before + c.press(record) + "\b");
    RunOut();
    EXPECT_EQ(ScreenPicture(), picture);
    EXPECT_TRUE(std::equal(&b.status[0][0], &b.status[0][0] + 49, &then.status[0][0]));
    EXPECT_EQ(std::string(b.gamerecord, kRecordSize), std::string(then.gamerecord, kRecordSize));
  }
  // Taken back to the start, the hints solve the level as they would have from the start.
  settings.nocolours = 2;
  settings.firstlevel = 3;
  const std::string record = Scramble(3);
  const std::string press = std::string(1, static_cast<char>(std::tolower(LetterNotIn(record))));
  Type(press + press + "\b\b" + HintsThatSolve(3));
  RunOut();
  EXPECT_EQ(run.levels, 4);
}

// There is nothing to take back at the start of a level, or after '!' has started it again; and
// once the presses are all taken back, the level is as its scramble left it.
TEST_F(PracticeTest, BackspaceGoesNoFurtherBackThanTheLevelsStart) {
  settings.firstlevel = 3;
  const std::string record = Scramble(3);
  const std::string press = std::string(1, static_cast<char>(std::tolower(LetterNotIn(record))));
  TextColour(kLightGrey);  // as the menu leaves it, for the screen the level is drawn on
  RunOut();
  const std::string start = ScreenPicture();
  for (const std::string& keys : {std::string("\b"), press + "mb\b\b\b", press + "mb\b\b\b\b\b",
                                  press + "!\b", press + "m!\b"}) {
    SCOPED_TRACE(keys);
    Type(keys);
    RunOut();
    EXPECT_EQ(ScreenPicture(), start);
    EXPECT_EQ(std::string(b.gamerecord + 1, 3), record);
  }
  // The practice keys and Backspace are on the free rows above the board.
  EXPECT_EQ(Row(4), "Backspace takes a press back");
  EXPECT_EQ(Row(5), "'?' marks the way, '!' starts again");
}

// Ctrl-A and Ctrl-_ are no practice keys: neither starts the level again nor marks the way, as
// no other control code does.
TEST_F(PracticeTest, ControlKeysAreNotThePracticeKeys) {
  settings.firstlevel = 3;
  const std::string record = Scramble(3);
  const std::string away(1, static_cast<char>(std::tolower(LetterNotIn(record))));
  Type(away);
  RunOut();
  const std::string pressed = ScreenText();
  for (const char* control : {"\x01", "\x1F", "\x01\x1F\x01"}) {
    SCOPED_TRACE(static_cast<int>(control[0]));
    Type(away + control);
    RunOut();
    EXPECT_EQ(ScreenText(), pressed);
  }
  // The keys themselves still do.
  Type(away + "!");
  RunOut();
  EXPECT_NE(ScreenText(), pressed);
}

TEST_F(PracticeTest, ThePracticeKeysChangeNothingInTheNormalGameOrTheBoardPlayer) {
  WriteFile("Cross.brd", "Cross\r\n11M 100\r\n\r\n");
  struct Case {
    const char* mode;
    std::function<void()> play;
    std::string keys, withpractice;
  };
  const std::vector<Case> cases = {
      // Backspace takes nothing back in the normal game: its allowance and scores stay comparable.
      {"normal game", [this] { PlayGame(settings, b, run); }, "ab", "?\ba!?\bb!\b"},
      {"board player", [this] { BoardPlay(settings, b); }, "Cross\rm", "Cross\r?m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::vector<std::string> screens;
    std::vector<std::vector<ToneStep>> tones;
    std::vector<std::string> files;
    for (const std::string& keys : {c.keys, c.withpractice}) {
      WriteFile("Cross.brd", "Cross\r\n11M 100\r\n\r\n");
      host().calendar = 7;
      InitBoard(b, 1);
      TextColour(7);
      ClearScreen();
      ScriptedHost fresh;
      SetHost(&fresh);
      fresh.calendar = 7;
      fresh.Type(keys);
      RunUntilKeysRunOut(c.play);
      screens.push_back(ScreenText());
      tones.push_back(fresh.tones());
      files.push_back(FileBytes("Cross.brd"));
      SetHost(&watcher);
    }
    EXPECT_EQ(screens[0], screens[1]);
    EXPECT_EQ(tones[0], tones[1]);
    EXPECT_EQ(files[0], files[1]);
  }
}

}  // namespace
