// Start-up, the main loop and the screens around it: the title, the main menu and the farewell.
#include "console/console.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "records/records.h"
#include "shell/shell.h"

MenuChoice mode = MenuChoice::kQuit;

void GameMain(const std::string& boardfile) {
  // Saves an earlier run was stopped in the middle of leave their temporary files behind.
  RemoveStaleTempFiles();
  GetSettings();
  DisplayIntro();
  Pause();
  ClearScreen();
  if (!boardfile.empty()) {
    mode = MenuChoice::kBoardPlayer;
    BoardPlay(boardfile);
  }
  do {
    score = 0;
    levels = 0;
    lives = 0;
    mode = Menu();
    Tune(mode != MenuChoice::kQuit ? Cue::kThreeNote : Cue::kTwoNote);
    switch (mode) {
      case MenuChoice::kQuit: break;
      case MenuChoice::kNormalGame: PlayGame(); break;
      case MenuChoice::kPractice: PlayPrac(); break;
      case MenuChoice::kDesigner: BoardGen(BoardVersion::kNormal); break;
      case MenuChoice::kWildcatDesigner: BoardGen(BoardVersion::kWildcat); break;
      case MenuChoice::kBoardPlayer: BoardPlay(); break;
      case MenuChoice::kInstructions: Instructions(); break;
      case MenuChoice::kTopTen: TopTen(); break;
      case MenuChoice::kSettings: PutSettings(); break;
    }
  } while (mode != MenuChoice::kQuit);
  EndProgram();
}

void DisplayIntro() {
  ClearScreen();
  GotoXY(1, 9);
  TextColour(kLightGreen);
  CPrintf("                               QUENDARIUM\n\n\n");
  Printf("\n");
  CPrintf("                 v3.0  by the Lamplighters of Quendar Vale  \n\n\n\n\n\n");
  Printf("\n");
  TextColour(kLightGrey);
  CPrintf("                 from an old parlour game of lanterns and mirrors\n");
}

MenuChoice Menu() {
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
  TextColour(kLightBlue);
  CPrintf("MAIN MENU");
  TextColour(kCyan);
  for (int i = 0; i < 9; ++i) {
    GotoXY(1, 4 + 2 * i);
    CPrintf("%s", kChoices[i]);
  }
  TextColour(kLightGrey);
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
  return static_cast<MenuChoice>(choice);
}

void EndProgram() {
  ClearScreen();
  GotoXY(10, 12);
  TextColour(kLightGrey);
  CPrintf("Thank you for playing.  Have a pleasant existence.");
  Pause();
  ShowCursor();
  ClearScreen();
  EndProcess(0);
}
