// The program shell: start-up and the main loop, the title, menu and exit screens, the console
// helpers that every screen uses, and the instructions viewer.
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

// ---- helpers.cpp: the console helpers ----
// Shows "Press ENTER to continue . . ." on row 25 and waits for Enter; then the three-note cue.
void Pause();
// The cues: 0 the click, 1 the three-note cue, 2 the two-note cue; any other value is silent.
void Tune(int whichone);
// Leaves a message up for 1.5 s, then clicks.
void Hold();
void HideCursor();
void ShowCursor();
char Lcase(char lookletter);
char Ucase(char lookletter);
// Blanks row `statementrow` (keeping its colours) and leaves the cursor at its column 1.
void Statement(int statementrow);
// Reads and echoes a line of 1 to slength - 1 characters into name. File-name mode takes only
// letters, digits and '!'; free-text mode takes every printable code.
void GetString(int slength, int filename, char* name);
// Reads one key without echo and returns its code minus '0'.
int GetNum();

// ---- instructions.cpp: the instructions viewer ----
// Pages through rules.txt, 20 pieces on the first page and 18 on each later one.
void Instructions();
// Where the rules are looked for when the current directory has none, in order: beside the
// program, in its ../share/quendarium, and in the directory the game was installed to.
std::vector<std::string> InstalledRulesFiles();
