// The board screen of every mode, and the entry of one move.
#include <string>

#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "shell/shell.h"

int movex = 0;
int movey = 0;

namespace {
// The bottom row has room for nine life marks, at columns 62 to 78.
constexpr int kMostLifeMarks = 9;
}  // namespace

void DisplayBoard() {
  TextColour(7);
  switch (mode) {
    case 1:
    case 2:
      GotoXY(1, 1);
      CPrintf("Level: %d", levels);
      GotoXY(1, 3);
      CPrintf("----press 'z' to exit----");
      GotoXY(50, 2);
      CPrintf("Remaining Moves: ");
      break;
    case 3:
      GotoXY(1, 3);
      CPrintf("----press 'z' when done----");
      GotoXY(50, 2);
      CPrintf("          Depth: ");
      break;
    case 4:
      GotoXY(1, 3);
      CPrintf("----press 'z' when done----");
      GotoXY(50, 2);
      CPrintf("WILDCAT MODE");
      break;
    case 5:
      GotoXY(1, 3);
      CPrintf("----press 'z' to exit----");
      GotoXY(40, 3);
      CPrintf("     Moves Used: ");
      GotoXY(40, 4);
      CPrintf("     Best Score: ");
      GotoXY(40, 5);
      CPrintf("       Champion: ");
      break;
    default:
      break;
  }
  if (mode == 1) {
    GotoXY(50, 1);
    CPrintf("          Score: %d", score);
  }
  if (lives != 0) {
    GotoXY(55, 25);
    CPrintf("Lives: ");
    Printf("            \b\b\b\b\b\b\b\b\b\b\b\b");
    for (int k = 1; k <= lives && k <= kMostLifeMarks; ++k) Printf("\xEA ");
  } else {
    Printf("            ");
  }
  TextColour(4);
  const std::string line(29, '\xC4');
  GotoXY(23, 6);
  CPrintf("\xDA%s\xBF", line.c_str());
  GotoXY(23, 18);
  CPrintf("\xC0%s\xD9", line.c_str());
  for (int row = 7; row <= 17; ++row) {
    GotoXY(23, row);
    CPrintf("\xB3                             \xB3");
  }
  TextColour(8);
  for (int y = 1; y <= 5; ++y) {
    GotoXY(25, 2 * y + 6);
    char first = static_cast<char>('A' + 5 * (y - 1));
    CPrintf("\xDB%c\xDB   \xDB%c\xDB   \xDB%c\xDB   \xDB%c\xDB   \xDB%c\xDB", first, first + 1, first + 2,
            first + 3, first + 4);
  }
  TextColour(7);
  GotoXY(65, 19);
  CPrintf("LAST MOVE: ");
}

char GetMove() {
  Statement(22);
  ShowCursor();
  Printf("MOVE? ");
  char letter;
  do {
    GotoXY(7, 22);
    letter = Lcase(static_cast<char>(ReadKey()));
  } while (letter < 'a' || letter > 'z');
  if (letter != 'z') {
    int n = letter - 'a';
    movex = n % 5 + 1;
    movey = n / 5 + 1;
    // A press moves the light and, but in the wildcat designer, its four neighbours.
    Update(movey, movex);
    if (mode != 4) {
      Update(movey + 1, movex);
      Update(movey - 1, movex);
      Update(movey, movex + 1);
      Update(movey, movex - 1);
    }
    Tune(0);
  }
  HideCursor();
  return letter;
}
