// The puzzle engine: the light rule, the board screen, move entry, and the scramble and replay
// of a puzzle with its move record.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game_test.h"
#include "modes/modes.h"
#include "records/records.h"
#include "console/console.h"
#include "shell/shell.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// A row's text that starts at `column`.
std::string At(int column, const std::string& text) { return std::string(column - 1, ' ') + text; }

class EngineTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    InitBoard(b, settings.nocolours);
  }

  // The letters of the lights that are on, in board order.
  std::string LitLights() const {
    std::string lit;
    for (int y = 1; y <= 5; ++y)
      for (int x = 1; x <= 5; ++x)
        if (b.status[y][x] != -1) lit += b.board[y][x];
    return lit;
  }

  // The cells (column, row) that differ between two pictures of the screen.
  static std::set<std::pair<int, int>> ChangedCells(const Screen& before, const Screen& after) {
    std::set<std::pair<int, int>> changed;
    for (int row = 1; row <= Screen::kRows; ++row)
      for (int column = 1; column <= Screen::kColumns; ++column)
        if (!(before.At(column, row) == after.At(column, row))) changed.insert({column, row});
    return changed;
  }

  // The three cells of a light, by its letter.
  static std::set<std::pair<int, int>> LightCells(char letter) {
    int n = letter - 'A';
    int column = 6 * (n % 5 + 1) + 19;
    int row = 2 * (n / 5 + 1) + 6;
    return {{column, row}, {column + 1, row}, {column + 2, row}};
  }

  // The record entries 1 onward up to the first blank, as the letters to press.
  std::string RecordedLetters() const {
    std::string letters;
    for (int i = 1; i < kRecordSize && b.gamerecord[i] != ' '; ++i) letters += b.gamerecord[i];
    return letters;
  }

  // Presses a light with its four neighbours, as a move of the player does.
  void PressLetter(char letter) {
    int n = letter - 'A';
    int y = n / 5 + 1;
    int x = n % 5 + 1;
    Update(b, y, x, settings.lightcolour);
    Update(b, y + 1, x, settings.lightcolour);
    Update(b, y - 1, x, settings.lightcolour);
    Update(b, y, x + 1, settings.lightcolour);
    Update(b, y, x - 1, settings.lightcolour);
  }
};

TEST_F(EngineTest, AFreshBoardHasEveryLightOffAndABlankRing) {
  for (int i = 0; i <= 6; ++i) {
    for (auto [y, x] : Cells{{0, i}, {6, i}, {i, 0}, {i, 6}}) {
      EXPECT_EQ(b.board[y][x], ' ') << y << "," << x;
      EXPECT_EQ(b.status[y][x], 0) << y << "," << x;
    }
  }
  EXPECT_EQ(b.board[1][1], 'A');
  EXPECT_EQ(b.board[1][5], 'E');
  EXPECT_EQ(b.board[3][3], 'M');
  EXPECT_EQ(b.board[5][5], 'Y');
  EXPECT_EQ(LitLights(), "");
  EXPECT_EQ(Check(b), 1);
  EXPECT_EQ(ScreenText(), std::string(25, '\n')) << "InitBoard draws nothing";
}

TEST_F(EngineTest, EachPressMovesALightOneStepAlongItsCycleAndRedrawsIt) {
  struct Case {
    int colours;
    int y, x;
    std::vector<int> states;  // after each update
  };
  const Case cases[] = {
      {1, 2, 2, {1, -1, 1}},
      {2, 1, 1, {1, 2, -1, 1}},
      {3, 5, 5, {1, 2, 3, -1, 1}},
  };
  for (const Case& c : cases) {
    settings.nocolours = static_cast<short>(c.colours);
    InitBoard(b, settings.nocolours);
    ClearScreen();
    const int column = 6 * c.x + 19;
    const int row = 2 * c.y + 6;
    for (size_t i = 0; i < c.states.size(); ++i) {
      Update(b, c.y, c.x, settings.lightcolour);
      const int state = c.states[i];
      EXPECT_EQ(b.status[c.y][c.x], state) << c.colours << " colours, update " << i + 1;
      EXPECT_EQ(Check(b), state == -1 ? 1 : 0);
      const int colour = state > 0 ? settings.lightcolour[state] : 8;
      EXPECT_EQ(Text(column, row, 3), std::string("▌") + b.board[c.y][c.x] + "▐");
      for (int k = 0; k < 3; ++k) EXPECT_EQ(ColourAt(column + k, row), colour) << c.colours << " colours";
      EXPECT_EQ(TheScreen().column(), column + 3);
    }
    EXPECT_EQ(LitLights(), std::string(1, b.board[c.y][c.x]));
  }
}

TEST_F(EngineTest, UpdateOutsideTheGridChangesAndDrawsNothing) {
  Update(b, 2, 2, settings.lightcolour);
  GotoXY(5, 5);
  const Screen before = TheScreen();
  signed char states[7][7];
  std::memcpy(states, b.status, sizeof states);
  for (auto [y, x] : Cells{{0, 3}, {6, 3}, {3, 0}, {3, 6}, {0, 0}, {6, 6}, {-1, 2}, {7, 2}}) Update(b, y, x, settings.lightcolour);
  EXPECT_EQ(std::memcmp(states, b.status, sizeof states), 0);
  EXPECT_TRUE(ChangedCells(before, TheScreen()).empty());
  EXPECT_EQ(TheScreen().column(), 5);
  EXPECT_EQ(TheScreen().row(), 5);
}

TEST_F(EngineTest, APressRedrawsOnlyTheLightsItReaches) {
  struct Case {
    Reach reach;
    int colours;
    char key;
    char result;
    std::string lit;
  };
  const Case cases[] = {
      {Reach::kCross, 1, 'Q', 'q', "LPQRV"},  // either case: the light and its four neighbours
      {Reach::kCross, 1, 'a', 'a', "ABF"},    // a corner reaches three lights
      {Reach::kCross, 2, 'g', 'g', "BFGHL"},
      {Reach::kSingleLight, 1, 'm', 'm', "M"},  // the wildcat designer's press: one light alone
      {Reach::kCross, 3, 'y', 'y', "TXY"},
  };
  for (const Case& c : cases) {
    settings.nocolours = static_cast<short>(c.colours);
    ClearScreen();
    InitBoard(b, settings.nocolours);
    DisplayBoard(BoardLayout::kBoardPlayer);
    const Screen before = TheScreen();
    host.ClearTones();
    host.Type("1 \r\x1B.");
    host.Type(std::string(1, c.key));
    EXPECT_EQ(GetMove(b, c.reach, settings.lightcolour), c.result);
    EXPECT_EQ(LitLights(), c.lit) << c.key;
    EXPECT_EQ(b.board[b.movey][b.movex], UpperCaseLetter(c.result));
    std::set<std::pair<int, int>> expected;
    for (char letter : c.lit) expected.merge(LightCells(letter));
    std::set<std::pair<int, int>> changed;
    for (auto cell : ChangedCells(before, TheScreen()))
      if (cell.second != 22) changed.insert(cell);
    EXPECT_EQ(changed, expected) << c.key;
    for (char letter : c.lit)
      for (auto [column, row] : LightCells(letter)) EXPECT_EQ(ColourAt(column, row), settings.lightcolour[1]);
    EXPECT_EQ(Row(22), "MOVE?");
    EXPECT_FALSE(TheScreen().cursorvisible());
    EXPECT_EQ(host.tones(), (std::vector<ToneStep>{{220, 20}})) << "one click, and none for refused keys";
  }
}

TEST_F(EngineTest, ZLeavesTheBoardAndTheLastMoveAsTheyAreWithoutAClick) {
  host.Type("g");
  GetMove(b, Reach::kCross, settings.lightcolour);
  const std::string lit = LitLights();
  for (const char* key : {"z", "Z"}) {
    host.ClearTones();
    host.Type(key);
    EXPECT_EQ(GetMove(b, Reach::kCross, settings.lightcolour), 'z');
    EXPECT_EQ(LitLights(), lit);
    EXPECT_EQ(b.movex, 2);
    EXPECT_EQ(b.movey, 2);
    EXPECT_TRUE(host.tones().empty());
    EXPECT_FALSE(TheScreen().cursorvisible());
  }
}

TEST_F(EngineTest, TheMovePromptWaitsThroughEveryOtherKey) {
  host.Type("0 \r\x1B.,[`{\x7F\xE1");
  RunUntilKeysRunOut([&] { GetMove(b, Reach::kCross, settings.lightcolour); });
  EXPECT_EQ(Row(22), "MOVE?");
  EXPECT_EQ(TheScreen().column(), 7);
  EXPECT_EQ(TheScreen().row(), 22);
  EXPECT_TRUE(TheScreen().cursorvisible());
  EXPECT_EQ(LitLights(), "");
  EXPECT_TRUE(host.tones().empty());
}

TEST_F(EngineTest, TheBoardScreenOfEachMode) {
  struct Case {
    BoardLayout layout;
    std::vector<std::pair<int, std::string>> rows;  // (row, whole text)
  };
  const Case cases[] = {
      {BoardLayout::kNormalGame, {{1, "Level: 4" + At(60 - 8, "Score: 17")},
           {2, At(50, "Remaining Moves:")},
           {3, "----press 'z' to exit----"}}},
      {BoardLayout::kPractice, {{1, "Level: 4"}, {2, At(50, "Remaining Moves:")}, {3, "----press 'z' to exit----"}}},
      {BoardLayout::kDesigner, {{1, ""}, {2, At(60, "Depth:")}, {3, "----press 'z' when done----"}}},
      {BoardLayout::kWildcatDesigner, {{1, ""}, {2, At(50, "WILDCAT MODE")}, {3, "----press 'z' when done----"}}},
      {BoardLayout::kBoardPlayer, {{1, ""}, {2, ""}, {3, "----press 'z' to exit----" + At(45 - 25, "Moves Used:")},
           {4, At(45, "Best Score:")}, {5, At(47, "Champion:")}}},
  };
  for (const Case& c : cases) {
    ClearScreen();
    if (c.layout == BoardLayout::kNormalGame || c.layout == BoardLayout::kPractice)
      DisplayGameBoard(c.layout, 4, 17, 0);
    else
      DisplayBoard(c.layout);
    for (const auto& [row, text] : c.rows)
      EXPECT_EQ(Row(row), text) << "layout " << static_cast<int>(c.layout) << " row " << row;
    EXPECT_EQ(Row(6), "                      ┌─────────────────────────────┐");
    EXPECT_EQ(Row(7), "                      │                             │");
    EXPECT_EQ(Row(8), "                      │ ▌A▐   ▌B▐   ▌C▐   ▌D▐   ▌E▐ │");
    EXPECT_EQ(Row(16), "                      │ ▌U▐   ▌V▐   ▌W▐   ▌X▐   ▌Y▐ │");
    EXPECT_EQ(Row(18), "                      └─────────────────────────────┘");
    EXPECT_EQ(Row(19), At(65, "LAST MOVE:"));
    EXPECT_EQ(Row(25), "") << "no lives row while lives is 0";
    EXPECT_EQ(ColourAt(23, 6), 4);
    EXPECT_EQ(ColourAt(53, 17), 4);
    EXPECT_EQ(ColourAt(25, 8), 8);
    EXPECT_EQ(ColourAt(65, 19), 7);
    EXPECT_EQ(TheScreen().colour(), 7);
    EXPECT_EQ(TheScreen().column(), 76);
    EXPECT_EQ(TheScreen().row(), 19);
  }
}

TEST_F(EngineTest, AnEmptyLivesRowBlanksTheTwelveCellsAfterTheLastLabel) {
  GotoXY(60, 2);
  Printf("%s", std::string(20, 'x').c_str());
  DisplayGameBoard(BoardLayout::kPractice, 0, 0, 0);
  EXPECT_EQ(Text(67, 2, 13), std::string(12, ' ') + "x");
}

TEST_F(EngineTest, TheLivesRowShowsAMarkPerLifeUpToNineAndTheCountBeyond) {
  struct Case {
    int lives;
    std::string row;
  };
  const Case cases[] = {
      {3, At(55, "Lives: Ω Ω Ω")},
      {1, At(55, "Lives: Ω")},
      {9, At(55, "Lives: Ω Ω Ω Ω Ω Ω Ω Ω Ω")},
      {10, At(55, "Lives: Ω x 10")},
      {12, At(55, "Lives: Ω x 12")},
      {30000, At(55, "Lives: Ω x 30000")},
  };
  for (const Case& c : cases) {
    ClearScreen();
    // Old marks in the cells that the row blanks before it draws.
    GotoXY(62, 25);
    Printf("yyyyyyyyyyyy");
    DisplayGameBoard(BoardLayout::kNormalGame, 0, 0, c.lives);
    EXPECT_EQ(Row(25), c.row) << c.lives;
    EXPECT_EQ(Text(80, 25, 1), " ") << "nothing reaches the last column";
    EXPECT_EQ(Row(1).substr(0, 8), "Level: 0") << "the screen has not scrolled";
  }
}

TEST_F(EngineTest, TheBoardScreenDrawsEveryLightOffWhateverItsState) {
  settings.nocolours = 3;
  PressLetter('M');
  Update(b, 1, 1, settings.lightcolour);
  DisplayGameBoard(BoardLayout::kNormalGame, 0, 0, 0);
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(ColourAt(6 * x + 19, 2 * y + 6), 8);
  EXPECT_EQ(LitLights(), "AHLMNR");
}

TEST_F(EngineTest, ADepthOneScrambleRecordsItsOneLight) {
  GenerateGame(b, 1, settings.lightcolour);
  const std::string letters = RecordedLetters();
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(std::string(b.gamerecord, kRecordSize), " " + letters + std::string(38, ' '));
  EXPECT_EQ(Check(b), 0);
  host.Type(std::string(1, LowerCaseLetter(letters[0])));
  GetMove(b, Reach::kCross, settings.lightcolour);
  EXPECT_EQ(Check(b), 1);
}

TEST_F(EngineTest, PressingTheRecordedLettersOnceEachSolvesTheScramble) {
  struct Case {
    int colours;
    int depth;
    long calendar;
  };
  const Case cases[] = {
      {1, 1, 1000000}, {1, 12, 1000001}, {1, 39, 1000002}, {2, 5, 1000003},
      {2, 20, 1000004}, {3, 3, 1000005}, {3, 17, 1000006},
  };
  for (const Case& c : cases) {
    settings.nocolours = static_cast<short>(c.colours);
    host.calendar = c.calendar;
    InitBoard(b, settings.nocolours);
    DisplayGameBoard(BoardLayout::kNormalGame, 0, 0, 0);
    GenerateGame(b, c.depth, settings.lightcolour);
    const std::string letters = RecordedLetters();
    EXPECT_EQ(letters.size(), static_cast<size_t>(c.depth));
    EXPECT_EQ(b.gamerecord[0], ' ');
    for (int i = c.depth + 1; i < kRecordSize; ++i) EXPECT_EQ(b.gamerecord[i], ' ');
    // The screen shows the scrambled board.
    for (int y = 1; y <= 5; ++y)
      for (int x = 1; x <= 5; ++x) {
        int s = b.status[y][x];
        EXPECT_EQ(ColourAt(6 * x + 19, 2 * y + 6), s > 0 ? settings.lightcolour[s] : 8);
      }
    // In the reverse order, through move entry.
    std::string keys;
    for (auto it = letters.rbegin(); it != letters.rend(); ++it) keys += LowerCaseLetter(*it);
    host.Type(keys);
    for (size_t i = 0; i < keys.size(); ++i) GetMove(b, Reach::kCross, settings.lightcolour);
    EXPECT_EQ(Check(b), 1) << c.colours << " colours, depth " << c.depth;
  }
}

TEST_F(EngineTest, TheSameSecondDrawsTheSameScramble) {
  GenerateGame(b, 10, settings.lightcolour);
  const std::string first = RecordedLetters();
  InitBoard(b, settings.nocolours);
  GenerateGame(b, 10, settings.lightcolour);
  EXPECT_EQ(RecordedLetters(), first);
  host.calendar += 1;
  InitBoard(b, settings.nocolours);
  GenerateGame(b, 10, settings.lightcolour);
  EXPECT_NE(RecordedLetters(), first);
}

TEST_F(EngineTest, OneColourScramblesNeverPressTheSameLightTwiceInARow) {
  for (long second = 0; second < 40; ++second) {
    host.calendar = 2000000 + second * 7919;
    InitBoard(b, settings.nocolours);
    GenerateGame(b, 39, settings.lightcolour);
    const std::string letters = RecordedLetters();
    ASSERT_EQ(letters.size(), 39u);
    for (size_t i = 1; i < letters.size(); ++i)
      ASSERT_NE(letters[i], letters[i - 1]) << "second " << host.calendar << " entry " << i + 1;
  }
}

TEST_F(EngineTest, AScrambleDeeperThanTheRecordPressesThirtyNineLights) {
  for (int colours : {1, 3}) {
    settings.nocolours = static_cast<short>(colours);
    InitBoard(b, settings.nocolours);
    GenerateGame(b, 45, settings.lightcolour);
    const std::string letters = RecordedLetters();
    ASSERT_EQ(letters.size(), 39u);
    for (char letter : letters) EXPECT_TRUE(letter >= 'A' && letter <= 'Y');
    // Exactly the recorded presses were applied: pressing them once more solves the board.
    for (char letter : letters) PressLetter(letter);
    EXPECT_EQ(Check(b), 1) << colours << " colours";
  }
}

TEST_F(EngineTest, KeysStruckDuringAScrambleAreThrownAway) {
  host.TypeAhead("abc");
  GenerateGame(b, 3, settings.lightcolour);
  EXPECT_EQ(host.keysleft(), 0u);
  host.TypeAhead("d");
  InitBoard(b, settings.nocolours);
  ReplayMoves(b, "B", Reach::kCross, settings.lightcolour);
  EXPECT_EQ(host.keysleft(), 0u) << "a replay throws them away too";
  host.Type("m");
  EXPECT_EQ(GetMove(b, Reach::kCross, settings.lightcolour), 'm');
}

TEST_F(EngineTest, AReplayPressesTheRecordedLetters) {
  struct Case {
    const char* name;
    int colours;
    Reach reach;
    std::string moves;
    std::string lit;
  };
  const Case cases[] = {
      {"A B one light at a time", 1, Reach::kSingleLight, "AB", "AB"},
      {"A B in crosses", 1, Reach::kCross, "AB", "CFG"},
      {"A A B: the second A is passed over", 1, Reach::kCross, "AAB", "CFG"},
      {"A A with two colours presses A twice", 2, Reach::kSingleLight, "AA", "A"},
      {"lower case and stray characters", 1, Reach::kSingleLight, "a1Z?\r\n\x01\xFF" "b", "AB"},
      {"an empty record", 1, Reach::kCross, "", ""},
  };
  for (const Case& c : cases) {
    InitBoard(b, c.colours);
    ReplayMoves(b, c.moves, c.reach, settings.lightcolour);
    EXPECT_EQ(LitLights(), c.lit) << c.name;
    EXPECT_EQ(std::string(b.gamerecord, kRecordSize), std::string(kRecordSize, ' ')) << c.name;
    if (c.colours == 2) {
      EXPECT_EQ(b.status[1][1], 2) << c.name;
    }
  }
}

}  // namespace
