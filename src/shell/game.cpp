// Start-up, the main loop and the screens around it: the title, the main menu and the farewell.
#include <cstring>
#include <iterator>
#include <string>

#include "console/console.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "records/records.h"
#include "shell/shell.h"

std::string DayResultLine(const std::string& date, int presses, int fewest) {
  return "QUENDARIUM " + date + ": " + std::to_string(presses) + (presses == 1 ? " press" : " presses") +
         " (fewest " + std::to_string(fewest) + ")";
}

void GameMain(Game& game, const FirstBoard& first) {
  Settings& settings = game.settings;
  // Saves an earlier run was stopped in the middle of leave their temporary files behind.
  RemoveStaleTempFiles();
  GetSettings(settings);
  GetOptions(settings);
  DisplayIntro();
  Pause();
  ClearScreen();
  if (!first.path.empty()) {
    const int presses = BoardPlay(settings, game.board, first.path);
    if (presses >= 0 && !first.day.empty()) SayAfterExit(DayResultLine(first.day, presses, first.fewest));
  }
  MenuChoice mode;
  do {
    mode = Menu();
    Tune(mode != MenuChoice::kQuit ? Cue::kThreeNote : Cue::kTwoNote);
    switch (mode) {
      case MenuChoice::kQuit: break;
      case MenuChoice::kNormalGame: PlayGame(settings, game.board, game.run); break;
      case MenuChoice::kPractice: PlayPrac(settings, game.board, game.run); break;
      case MenuChoice::kDesigner: BoardGen(BoardVersion::kNormal, settings, game.board); break;
      case MenuChoice::kWildcatDesigner: BoardGen(BoardVersion::kWildcat, settings, game.board); break;
      case MenuChoice::kBoardPlayer: BoardPlay(settings, game.board); break;
      case MenuChoice::kInstructions: Instructions(); break;
      case MenuChoice::kTopTen: TopTen(settings); break;
      case MenuChoice::kSettings: PutSettings(settings); break;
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

namespace {

// The choices of the main menu, each on its line from column 1, its digit first.
constexpr const char* kChoices[] = {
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
constexpr int kChoiceCount = static_cast<int>(std::size(kChoices));

int ChoiceRow(int index) { return 4 + 2 * index; }

// The digit a key or a click stands for at the menu, as GetNum gives it (its code minus '0'):
// a click on a choice's line, within its text, is that choice's digit; on any other cell -1.
int MenuDigit(const Input& input) {
  if (input.action == Action::kKey) return input.key - '0';
  for (int i = 0; i < kChoiceCount; ++i) {
    if (input.row == ChoiceRow(i) && input.column >= 1 &&
        input.column <= static_cast<int>(std::strlen(kChoices[i])))
      return kChoices[i][0] - '0';
  }
  return -1;
}

}  // namespace

MenuChoice Menu() {
  ClearScreen();
  GotoXY(35, 1);
  TextColour(kLightBlue);
  CPrintf("MAIN MENU");
  TextColour(kCyan);
  for (int i = 0; i < kChoiceCount; ++i) {
    GotoXY(1, ChoiceRow(i));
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
    choice = MenuDigit(ReadInput());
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
