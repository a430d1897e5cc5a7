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
// The farewell: waits for Enter, gives the normal cursor back and ends the game with status 0.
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
// Where the rules are looked for when the game directory (the current directory) has no copy of
// its own, in order: the data directory the game was installed to, then beside the program (the
// build tree, where the build puts a copy). No other place is tried.
std::vector<std::string> InstalledRulesFiles();

// ---- cmdline.cpp: the command line ----
// What a start of the game is asked to do.
enum class Request { kPlay, kHelp, kVersion, kBadUsage };
struct CommandLine {
  Request request = Request::kPlay;
  std::string directory;  // --dir: where the game keeps its files ("": the per-user default)
  bool mute = false;      // --mute: no tones, the same timing
  bool mouse = true;      // false after --no-mouse
  std::string board;      // a board file to play at once, as given ("": none)
  std::string fault;      // for kBadUsage: what is wrong, in a few words
};
// Reads the arguments that follow the program's name: --dir DIR (or --dir=DIR), --mute,
// --no-mouse, --help, --version, "--" (the end of the options) and at most one board file. The
// first --help or --version decides, whatever follows it; a later --dir replaces an earlier one.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
// The synopsis, without "Usage: " and without a line end.
std::string UsageLine();
// The answer to --help, and to --version ("quendarium X.Y.Z"), each ending with a line end.
std::string HelpText();
std::string VersionText();
// The per-user game directory: $XDG_DATA_HOME/quendarium, or ~/.local/share/quendarium (from
// `home`) when XDG_DATA_HOME is unset, empty or not absolute. "" when neither names a place.
std::string DefaultGameDirectory(const char* xdgdatahome, const char* home);
