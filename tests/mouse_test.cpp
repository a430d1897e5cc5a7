// Clicks through the scripted host: a click on a light is its letter at the move prompt, a click
// on a menu choice chooses it, a click anywhere goes on from the Enter prompt, and the places
// that wait for keys alone pass clicks over.
#include <string>
#include <vector>

#include "console/console.h"
#include "engine/engine.h"
#include "game_test.h"
#include "records/records.h"
#include "shell/shell.h"

namespace {

class MouseTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NewBoard();
  }

  void NewBoard() {
    ClearScreen();
    InitBoard(b, settings.nocolours);
    DisplayBoard(BoardLayout::kBoardPlayer);
  }

  // The cells (column, row) where the board screen shows light `letter` ('A'..'Y'): the
  // letter and the bar on each side of it, found on the screen itself.
  std::vector<std::pair<int, int>> CellsOf(char letter) const {
    for (int row = 1; row <= Screen::kRows; ++row)
      for (int column = 2; column < Screen::kColumns; ++column)
        if (TheScreen().At(column, row).ch == letter && TheScreen().At(column - 1, row).ch == 0xDD &&
            TheScreen().At(column + 1, row).ch == 0xDE)
          return {{column - 1, row}, {column, row}, {column + 1, row}};
    ADD_FAILURE() << "no light " << letter << " on the screen";
    return {};
  }

  // What the screen, the board and the speaker show after one move.
  struct After {
    char move;
    std::string screen;
    std::vector<ToneStep> tones;
    bool operator==(const After&) const = default;
  };
  After Move() {
    host.ClearTones();
    const char move = GetMove(b, Reach::kCross, settings.lightcolour);
    return {move, ScreenText(), host.tones()};
  }
};

TEST_F(MouseTest, AClickOnAnyCellOfALightPressesItAsItsLetterDoes) {
  for (settings.nocolours = 1; settings.nocolours <= 3; ++settings.nocolours) {
    for (char letter = 'A'; letter <= 'Y'; ++letter) {
      NewBoard();
      host.Type(std::string(1, letter));
      const After typed = Move();
      for (auto [column, row] : CellsOf(letter)) {
        NewBoard();
        host.Click(column, row);
        EXPECT_EQ(Move(), typed) << letter << " clicked at " << column << ", " << row;
        EXPECT_EQ(LightAt(column, row), LowerCaseLetter(letter));
      }
    }
  }
}

TEST_F(MouseTest, AClickBesideTheLightsPressesNothing) {
  const std::vector<std::pair<int, int>> beside = {
      {24, 8}, {28, 8}, {29, 8}, {30, 8},  // before the first light, between A and B
      {52, 16}, {53, 16},                   // after the last one, the frame
      {26, 7}, {26, 9}, {50, 17},           // the rows between the lights
      {23, 6}, {1, 1}, {7, 22}, {80, 25},   // the frame's corner, the head, the prompt
      {0, 0},                               // beside the screen of a large terminal
  };
  for (auto [column, row] : beside) {
    EXPECT_EQ(LightAt(column, row), 0) << column << ", " << row;
    host.Click(column, row);
  }
  host.Type("b");
  host.Type("G");
  NewBoard();
  host.Click(28, 8);
  host.Click(26, 9);
  host.Type("z");
  EXPECT_EQ(Move().move, 'b') << "every click passed over, the key decides";
  EXPECT_EQ(Move().move, 'g');
  EXPECT_EQ(Move().move, 'z');
  EXPECT_EQ(host.keysleft(), 0u);
}

TEST_F(MouseTest, AClickOnAMenuChoiceChoosesIt) {
  struct Case {
    int column, row;
    MenuChoice choice;
  };
  const Case cases[] = {
      {1, 4, MenuChoice::kNormalGame},
      {37, 4, MenuChoice::kNormalGame},        // the last character of its text
      {59, 6, MenuChoice::kPractice},
      {10, 8, MenuChoice::kDesigner},
      {10, 10, MenuChoice::kWildcatDesigner},
      {10, 12, MenuChoice::kBoardPlayer},
      {21, 14, MenuChoice::kInstructions},
      {10, 16, MenuChoice::kTopTen},
      {10, 18, MenuChoice::kSettings},
      {15, 20, MenuChoice::kQuit},
  };
  for (const Case& c : cases) {
    host.Click(c.column, c.row);
    EXPECT_EQ(Menu(), c.choice) << c.column << ", " << c.row;
    EXPECT_EQ(host.keysleft(), 0u);
  }
  // Beside the text, between the lines, the title, the prompt: nothing; the key then chooses.
  for (auto [column, row] : std::vector<std::pair<int, int>>{
           {38, 4}, {16, 20}, {1, 5}, {1, 3}, {1, 21}, {36, 1}, {1, 24}, {0, 0}})
    host.Click(column, row);
  host.Type("7");
  EXPECT_EQ(Menu(), MenuChoice::kTopTen);
  EXPECT_TRUE(host.tones().empty());
  EXPECT_EQ(Row(24), "Please enter a choice:");
}

TEST_F(MouseTest, AClickAnywhereGoesOnFromTheEnterPromptAsEnterDoes) {
  ClearScreen();
  host.ClearTones();
  host.Type("\r");
  Pause();
  const std::string byenter = ScreenText();
  const std::vector<ToneStep> cue = host.tones();
  for (auto [column, row] : std::vector<std::pair<int, int>>{{49, 25}, {1, 1}, {80, 25}, {0, 0}}) {
    ClearScreen();
    host.ClearTones();
    host.Type("x");  // a key that does not go on, echoed and blanked again
    host.Click(column, row);
    Pause();
    EXPECT_EQ(ScreenText(), byenter) << column << ", " << row;
    EXPECT_EQ(host.tones(), cue);
    EXPECT_EQ(TheScreen().column(), 78);
    EXPECT_EQ(host.keysleft(), 0u);
  }
}

TEST_F(MouseTest, WhereOnlyKeysCountAClickIsPassedOver) {
  host.Click(10, 22);
  host.Type("Ab");
  host.Click(1, 1);
  host.Type("\r");
  char name[9];
  GetString(9, InputKind::kFileName, name);
  EXPECT_STREQ(name, "Ab");
  host.Click(5, 5);
  host.Type("4");
  EXPECT_EQ(GetNum(), 4);
}

}  // namespace
