// Start-up, the main loop and the screens around it: the title, the main menu and the farewell.
#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "records/records.h"
#include "shell/shell.h"

int mode = 0;

void GameMain() {
  GetSettings();
  DisplayIntro();
  Pause();
  ClearScreen();
  do {
    score = 0;
    wildcat = 0;
    levels = 0;
    lives = 0;
    mode = Menu();
    Tune(mode != 0 ? 1 : 2);
    switch (mode) {
      case 1: PlayGame(); break;
      case 2: PlayPrac(); break;
      case 3: BoardGen(1); break;
      case 4: BoardGen(2); break;
      case 5: BoardPlay(); break;
      case 6: Instructions(); break;
      case 7: TopTen(); break;
      case 8: PutSettings(); break;
      default: break;
    }
  } while (mode != 0);
  EndProgram();
}

void DisplayIntro() {
  ClearScreen();
  GotoXY(1, 9);
  TextColour(10);
  CPrintf("                               QUENDARIUM\n\n\n");
  Printf("\n");
  CPrintf("                 v3.0  by the Lamplighters of Quendar Vale  \n\n\n\n\n\n");
  Printf("\n");
  TextColour(7);
  CPrintf("                 from an old parlour game of lanterns and mirrors\n");
}

int Menu() {
  static const char* const kChoices[] = {
      "1 - Play a normal game of QUENDARIUM!",
      "2 - Play a practice game of QUENDARIUM! -- answers at right",
      "3 - Board Generator - normal version",
      "4 - Board Generator - wildcat version",
      "5 - Play a previously generated board",
      "6 - View Instructions",
      "7 - View Top 10 Scores",
      "8 - Change game settings",
      "0 - Quit to DOS",
  };
  ClearScreen();
  GotoXY(35, 1);
  TextColour(9);
  CPrintf("MAIN MENU");
  TextColour(3);
  for (int i = 0; i < 9; ++i) {
    GotoXY(1, 4 + 2 * i);
    CPrintf("%s", kChoices[i]);
  }
  TextColour(7);
  ShowCursor();
  Statement(24);
  CPrintf("Please enter a choice: ");
  int choice;
  do {
    GotoXY(24, 24);
    Printf(" \b");
    choice = GetNum();
  } while (choice < 0 || choice > 8);
  HideCursor();
  return choice;
}

void EndProgram() {
  ClearScreen();
  GotoXY(10, 12);
  TextColour(7);
  CPrintf("Thank you for playing.  Have a pleasant existence.");
  Pause();
  ShowCursor();
  ClearScreen();
  EndProcess(0);
}
