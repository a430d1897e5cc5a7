// The program shell: start-up and the main loop, the title, menu and exit screens, and the
// instructions viewer.
#pragma once

#include <string>
#include <vector>

// ---- game.cpp: start-up, main menu, title and exit screens ----
// The main-menu choices, by the digit that picks each.
enum class MenuChoice {
  kQuit = 0,
  kNormalGame = 1,
  kPractice = 2,
  kDesigner = 3,
  kWildcatDesigner = 4,
  kBoardPlayer = 5,
  kInstructions = 6,
  kTopTen = 7,
  kSettings = 8,
};
// The main-menu choice being carried out.
extern MenuChoice mode;
// Runs the whole game from the settings load to the exit screen; never returns.
[[noreturn]] void GameMain();
void DisplayIntro();
// Draws the main menu and waits for one of its digits, or a click on a choice's text.
MenuChoice Menu();
[[noreturn]] void EndProgram();

// ---- instructions.cpp: the instructions viewer ----
// Pages through rules.txt, 20 pieces on the first page and 18 on each later one.
void Instructions();
// Where the rules are looked for when the current directory has none, in order: beside the
// program, in its ../share/quendarium, and in the directory the game was installed to.
std::vector<std::string> InstalledRulesFiles();
