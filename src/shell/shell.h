// The program shell: start-up and the main loop, the title, menu and exit screens, and the
// instructions viewer.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "modes/modes.h"
#include "records/records.h"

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
// A board to play right after the title screen, before the first menu: a board file named on the
// command line, a board that came as a code, or the board of the day.
struct FirstBoard {
  std::string path;  // the board file, by its path ("": none)
  std::string day;   // the board of the day: its date YYYY-MM-DD ("": another board)
  int fewest = 0;    // the board of the day: the fewest presses that solve it
};
// What the game holds while it runs: the settings in force, the board on screen and the run of
// the game being played. Whoever runs the game keeps it, and may look at it between keys.
struct Game {
  Settings settings;
  Board board;
  GameRun run;
};
// Runs the whole game in `game` from the settings load to the exit screen; never returns. When
// the board of the day is won, the shell is told the date, the presses used and the fewest
// possible.
[[noreturn]] void GameMain(Game& game, const FirstBoard& first = {});
// The line the shell is told when the board of the day of `date` is won in `presses`.
std::string DayResultLine(const std::string& date, int presses, int fewest);
void DisplayIntro();
// Draws the main menu and waits for one of its digits, or a click on a choice's text.
MenuChoice Menu();
// The farewell: waits for Enter, gives the normal cursor back and ends the game with status 0.
[[noreturn]] void EndProgram();

// ---- instructions.cpp: the instructions viewer ----
// Pages through rules.txt, 20 pieces on the first page and 18 on each later one; Enter turns a
// page, Escape or q at any page's prompt leaves for the menu.
void Instructions();
// Where the rules are looked for when the game directory (the current directory) has no copy of
// its own, in order: the data directory the game was installed to, then beside the program (the
// build tree, where the build puts a copy). No other place is tried.
std::vector<std::string> InstalledRulesFiles();

// ---- cmdline.cpp: the command line ----
// What a start of the game is asked to do.
enum class Request { kPlay, kHelp, kVersion, kPrintCode, kBadUsage };
struct CommandLine {
  Request request = Request::kPlay;
  std::string directory;  // --dir: where the game keeps its files ("": the per-user default)
  bool mute = false;      // --mute: no tones, the same timing
  bool mouse = true;      // false after --no-mouse
  std::string board;      // a board file to play at once, as given ("": none)
  std::string code;       // --code: a board to play at once, as its code ("": none)
  bool daily = false;     // --daily: the board of today
  std::string day;        // --day: the board of that date, YYYY-MM-DD ("": none)
  std::string fault;      // for kBadUsage: what is wrong, in a few words
};
// Reads the arguments that follow the program's name: --dir DIR (or --dir=DIR), --mute,
// --no-mouse, --help, --version, "--" (the end of the options) and at most one board to play: a
// board file, --code CODE, --daily or --day YYYY-MM-DD (a real date, 2000-01-01 to 2099-12-31);
// --print-code asks for the code of that board (a file, --daily or --day) instead of play. The
// first --help or --version decides, whatever follows it; a later --dir replaces an earlier one.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
// The synopsis, without "Usage: " and without a line end.
std::string UsageLine();
// The answer to --help, and to --version ("quendarium X.Y.Z"), each ending with a line end.
std::string HelpText();
std::string VersionText();
// The refusal of a board code that fails its check, as every host tells it.
extern const char kDamagedCode[];
// The board that a code or a day of the command line asks to be played first (the board of the
// day of `today` for --daily), kept in the game directory, the current directory: `first` then
// names its file by its absolute path, and for a day also the date and the fewest presses.
// Leaves `first` as it was when the line asks for neither. False, with the reason in `why`, when
// the code is damaged or the board cannot be kept.
bool KeepAskedBoard(const CommandLine& line, const Date& today, FirstBoard& first, std::string& why);
// The per-user game directory: $XDG_DATA_HOME/quendarium, or ~/.local/share/quendarium (from
// `home`) when XDG_DATA_HOME is unset, empty or not absolute. "" when neither names a place.
std::string DefaultGameDirectory(const char* xdgdatahome, const char* home);

// ---- givenboard.cpp: a board named on the command line ----
// The board file to play, or to print the code of, for a board named on the command line as
// `given`: `path` (`given` made absolute from where the game was started) while something stands
// there; otherwise, when `given` is a board's name alone (no folder; ".brd" typed or not, its
// letters in any case), the board of that name in the current directory, the game directory,
// by its absolute path, when there is one; otherwise `path` still.
std::string FindGivenBoard(const std::string& path, const std::string& given);

// ---- startup.cpp: the start of the game, the same for every host ----
// What the start asks of the host that a program entry starts the game on.
class HostStart {
 public:
  virtual ~HostStart() = default;
  // Tells the player why the game does not start.
  virtual void Refuse(const std::string& why) = 0;
  // Whether the host can show the game at all; when not, it has told the player why. Asked
  // before anything is made on disk.
  virtual bool Usable() = 0;
  // Whether this is the first start in the game directory, which holds none of the game's files
  // yet, as the host knows it; `made` tells whether the start has just made the directory (a
  // terminal's first start). Asked once the directory is entered.
  virtual bool FirstStart(bool made) = 0;
  // Starts the host and installs it (SetHost), once nothing can refuse the start; false when it
  // cannot be started (it has told the player why).
  virtual bool Start() = 0;
};
// Starts the game that `line` asks to be played (Request::kPlay), in the game directory
// `directory`, on `today`: a damaged board code is refused first, then a host that cannot show
// the game; the directory is made and entered; a first start (HostStart::FirstStart) puts the
// sample boards and the settings file in, kept as one batch of saves; the board that a code or a
// day asks for is kept there; then the host starts and the game runs (GameMain).
// Returns 2 when the start is refused, and never returns otherwise.
int StartGame(const CommandLine& line, const std::string& directory, const Date& today, HostStart& host);
// The files of a first start in the game directory: the sample boards and the settings file
// (`settings` as it then holds), saved together in one SaveBatch.
void PutFirstStartFiles(Settings& settings);
