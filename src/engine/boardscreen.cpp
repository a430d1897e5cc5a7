// The board screen of every mode, and the entry of one move.
#include <string>

#include "console/console.h"
#include "engine/engine.h"
#include "platform/platform.h"

namespace {

constexpr int kLightWidth = 3;    // a bar, the letter, a bar
constexpr int kLightSpacing = 6;  // from one light's first column to the next one's
// The lives row: from this column of the bottom row, a mark and a blank for each life.
constexpr int kLivesColumn = 62;
constexpr const char* kLifeMark = "\xEA ";

// The letter a key or a click stands for at the move prompt (in lower case), or 0.
char MoveLetter(const Input& input) {
  if (input.action == Action::kClick) return LightAt(input.column, input.row);
  return LowerCaseLetter(static_cast<char>(input.key));
}

// The board screen of `layout`: the level in the two games, the score in the normal game, and a
// lives row while `lives` is not 0.
void DrawBoardScreen(BoardLayout layout, int level, int score, int lives);

}  // namespace

int LightColumn(int x) { return 25 + kLightSpacing * (x - 1); }
int LightRow(int y) { return 2 * y + 6; }

char LightAt(int column, int row) {
  for (int y = 1; y <= 5; ++y) {
    for (int x = 1; x <= 5; ++x) {
      if (row == LightRow(y) && column >= LightColumn(x) && column < LightColumn(x) + kLightWidth)
        return static_cast<char>('a' + 5 * (y - 1) + (x - 1));
    }
  }
  return 0;
}

void DisplayBoard(BoardLayout layout) { DrawBoardScreen(layout, 0, 0, 0); }

void DisplayGameBoard(BoardLayout layout, int level, int score, int lives) {
  DrawBoardScreen(layout, level, score, lives);
}

namespace {

void DrawBoardScreen(BoardLayout layout, int level, int score, int lives) {
  TextColour(kLightGrey);
  switch (layout) {
    case BoardLayout::kNormalGame:
    case BoardLayout::kPractice:
      GotoXY(1, 1);
      CPrintf("Level: %d", level);
      GotoXY(1, 3);
      CPrintf("----press 'z' to exit----");
      GotoXY(50, 2);
      CPrintf("Remaining Moves: ");
      break;
    case BoardLayout::kDesigner:
      GotoXY(1, 3);
      CPrintf("----press 'z' when done----");
      GotoXY(50, 2);
      CPrintf("          Depth: ");
      break;
    case BoardLayout::kWildcatDesigner:
      GotoXY(1, 3);
      CPrintf("----press 'z' when done----");
      GotoXY(50, 2);
      CPrintf("WILDCAT MODE");
      break;
    case BoardLayout::kBoardPlayer:
      GotoXY(1, 3);
      CPrintf("----press 'z' to exit----");
      GotoXY(40, 3);
      CPrintf("     Moves Used: ");
      GotoXY(40, 4);
      CPrintf("     Best Score: ");
      GotoXY(40, 5);
      CPrintf("       Champion: ");
      break;
  }
  if (layout == BoardLayout::kNormalGame) {
    GotoXY(50, 1);
    CPrintf("          Score: %d", score);
  }
  if (lives != 0) {
    GotoXY(55, 25);
    CPrintf("Lives: ");
    Printf("            \b\b\b\b\b\b\b\b\b\b\b\b");
    // Marks keep the colour their cells had; a count is drawn in light grey.
    if (lives > kMostLifeMarks)
      ShowLives(lives, kLightGrey);
    else
      Printf("%s", LivesText(lives).c_str());
  } else {
    Printf("            ");
  }
  TextColour(kRed);
  const std::string line(29, '\xC4');
  GotoXY(23, 6);
  CPrintf("\xDA%s\xBF", line.c_str());
  GotoXY(23, 18);
  CPrintf("\xC0%s\xD9", line.c_str());
  for (int row = 7; row <= 17; ++row) {
    GotoXY(23, row);
    CPrintf("\xB3                             \xB3");
  }
  TextColour(kDarkGrey);
  for (int y = 1; y <= 5; ++y) {
    // The five lights of the row, kLightSpacing columns apart.
    GotoXY(LightColumn(1), LightRow(y));
    for (int x = 1; x <= 5; ++x) {
      const char letter = static_cast<char>('A' + 5 * (y - 1) + (x - 1));
      CPrintf(x < 5 ? "%c%c%c   " : "%c%c%c", kLeftBar, letter, kRightBar);
    }
  }
  TextColour(kLightGrey);
  GotoXY(65, 19);
  CPrintf("LAST MOVE: ");
}

}  // namespace

char GetMove(Board& b, Reach reach, LightColours lightcolour, std::string_view others) {
  Statement(22);
  ShowCursor();
  Printf("MOVE? ");
  char letter;
  for (;;) {
    GotoXY(7, 22);
    const Input input = ReadInput();
    // The mode's own keys, looked up on the key itself.
    if (input.action == Action::kKey && input.key > 0 && input.key < 128 &&
        others.find(static_cast<char>(input.key)) != others.npos) {
      letter = static_cast<char>(input.key);
      break;
    }
    letter = MoveLetter(input);
    if (letter >= 'a' && letter <= 'z') break;
  }
  if (letter >= 'a' && letter < 'z') {
    int n = letter - 'a';
    b.movex = n % 5 + 1;
    b.movey = n / 5 + 1;
    Press(b, b.movey, b.movex, reach, lightcolour);
    Tune(Cue::kClick);
  }
  HideCursor();
  return letter;
}

std::string LivesText(int lives) {
  if (lives > kMostLifeMarks) return kLifeMark + ("x " + std::to_string(lives));
  std::string row;
  for (int k = 1; k <= lives; ++k) row += kLifeMark;
  return row;
}

void ShowLives(int lives, int colour) {
  std::string row = LivesText(lives);
  row.resize(2 * kMostLifeMarks, ' ');
  GotoXY(kLivesColumn, 25);
  TextColour(colour);
  CPrintf("%s", row.c_str());
}

void ShowLifeMark(int k, int colour, bool shown) {
  if (k < 1) return;
  if (k > kMostLifeMarks) k = kMostLifeMarks;
  GotoXY(kLivesColumn + 2 * (k - 1), 25);
  TextColour(colour);
  CPrintf("%s", shown ? kLifeMark : "  ");
}

void ShowLastMove(char letter) {
  GotoXY(77, 19);
  TextColour(kLightGrey);
  CPrintf(" \b%c", letter);
}
