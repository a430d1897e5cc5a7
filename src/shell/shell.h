// The program shell: start-up and the main loop, the title, menu and exit screens, and the
// instructions viewer.
#pragma once

#include <string>
#include <vector>

// ---- game.cpp: start-up, main menu, title and exit screens ----
// The main-menu choice being carried out: 0 quit, 1 normal game, 2 practice, 3 board designer,
// 4 wildcat designer, 5 board player, 6 instructions, 7 top ten, 8 settings.
extern int mode;
// Runs the whole game from the settings load to the exit screen; never returns.
[[noreturn]] void GameMain();
void DisplayIntro();
int Menu();
[[noreturn]] void EndProgram();

// ---- instructions.cpp: the instructions viewer ----
// Pages through rules.txt, 20 pieces on the first page and 18 on each later one.
void Instructions();
// Where the rules are looked for when the current directory has none, in order: beside the
// program, in its ../share/quendarium, and in the directory the game was installed to.
std::vector<std::string> InstalledRulesFiles();
