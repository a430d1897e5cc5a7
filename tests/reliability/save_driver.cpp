// One save of the game, made by the game's own routines through the scripted host, for the
// torn-save checks (tests/reliability_saves.sh) that kill it or fail its writes at each system
// call in turn.
//   save_driver prepare KIND   writes the old version of the file KIND saves, in this directory
//   save_driver save KIND      makes the save, then prints the message rows 22 and 23
//   save_driver save KIND other   the same save by another player, who changes something else:
//                              the extra moves a level, a top-ten entry of Other, a solve of the
//                              board in five presses by Other
//   save_driver check          checks every file of this directory as the game must leave it,
//                              prints what is wrong with each, and fails if anything is
// KIND: settings (the settings editor), highscores1..highscores3 (a game over's entry into the
// table of each difficulty),
// newboard (the designer saving over a board of the same name), record (the board player writing
// a new champion into a board), firstsettings (the first start's settings file, made where there
// is none; the other player, started at the same moment, makes it too and changes the extra
// moves in the editor), samples (the first
// start's sample boards; the other player saves a design of their own as 6goblet meanwhile).
//
// The ending signals are taken as the game takes them, so that a save they stop cleans up as in
// the game. The save itself lies between two getppid() calls, which the checks find in a trace.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "support/scripted_host.h"
#include "terminal/terminal_restore.h"
#include "records/records.h"
#include "reliability_files.h"
#include "console/console.h"
#include "shell/shell.h"

namespace {

void Mark() { ::syscall(SYS_getppid); }

void WriteFile(const char* name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

int Usage() {
  std::fprintf(stderr, "usage: save_driver prepare|save settings|highscores1|highscores2|highscores3|newboard|record [other]\n");
  return 2;
}

// The game's own files, each well-formed; nothing else but the rules.
int CheckDirectory() {
  int faults = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    std::ifstream in(name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string fault;
    if (name == "vornix.cfg")
      fault = SettingsFault(bytes);
    else if (name == "highsco1.sav" || name == "highsco2.sav" || name == "highsco3.sav")
      fault = HighScoreFault(bytes);
    else if (name.size() > 4 && name.substr(name.size() - 4) == ".brd")
      fault = BoardFileFault(bytes);
    else if (name != "rules.txt")
      fault = "not one of the game's files";
    if (!fault.empty()) {
      std::printf("%s: %s\n", name.c_str(), fault.c_str());
      ++faults;
    }
  }
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "check") return CheckDirectory();
  if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "other")) return Usage();
  const std::string step = argv[1];
  const std::string kind = argv[2];
  const bool other = argc == 4;
  InstallRestoreHandlers();
  ScriptedHost host;
  SetHost(&host);
  Settings settings;
  Board board;
  InitBoard(board, settings.nocolours);
  InitGameRecord(board);
  short colours = 1;
  if (kind.rfind("highscores", 0) == 0 && kind.size() == 11) colours = static_cast<short>(kind[10] - '0');
  if (colours < 1 || colours > 3) return Usage();

  if (step == "prepare") {
    if (kind == "settings") {
      InitSettings(settings);
    } else if (kind.rfind("highscores", 0) == 0) {
      InitHighScores(colours);
    } else if (kind == "newboard" || kind == "record") {
      WriteFile("x.brd", "Cross\r\n11AGM 100\r\n\r\n");
    } else if (kind != "firstsettings" && kind != "samples") {
      return Usage();
    }
    return 0;
  }
  if (step != "save") return Usage();

  if (kind == "settings") {
    // Two colours instead of one, then the defaults for the rest; the other player gives one
    // more extra move a level instead, and is told, at a pause, that the first one's change
    // holds as well.
    host.Type(other ? "\r\r\r \r\r\r\r" : " \r\r\r\r\r\r\r\r\r");
    GetSettings(settings);
    Mark();
    PutSettings(settings);
    Mark();
  } else if (kind.rfind("highscores", 0) == 0) {
    HighScores scores{.nocolours = colours};
    GetHighScores(scores);
    // A game over's entry: the table re-read under the lock, the entry put in one of the last
    // places (the other player's just below it: both stay).
    int place = 0;
    Mark();
    SaveNewPlace(scores, other ? TopTenPlace{"Other", 1, 7} : TopTenPlace{"Driver", 1, 8}, place);
    Mark();
  } else if (kind == "newboard") {
    // Named x over the old x.brd (y to its replacing), titled New, presses B and C; declines
    // another name if the save fails.
    host.Type("x\ry" "New\rbcz" "n\r");
    Mark();
    BoardGen(BoardVersion::kNormal, settings, board);
    Mark();
  } else if (kind == "firstsettings") {
    // A first start makes the settings file; the other player, started at the same moment, gives
    // one more extra move a level in the editor.
    if (other) host.Type("\r\r\r \r\r\r");
    Mark();
    GetSettings(settings);
    if (other) PutSettings(settings);
    Mark();
  } else if (kind == "samples") {
    // A first start puts in the sample boards; the other player saves a design of their own
    // under the last sample's name (and replaces what stands there if asked).
    if (other) host.Type("6goblet\rMine\rbcz" "y\r");
    Mark();
    if (other)
      BoardGen(BoardVersion::kNormal, settings, board);
    else
      PutSampleBoards();
    Mark();
  } else if (kind == "record") {
    // The Cross board solved in its three presses, a new champion; by the other player in five.
    host.Type(other ? "x\raaagmOther\r\r" : "x\ragmDriver\r\r");
    Mark();
    BoardPlay(settings, board);
    Mark();
  } else {
    return Usage();
  }
  const std::string rows = TheScreen().RowText(22) + "\n" + TheScreen().RowText(23) + "\n";
  std::fputs(rows.c_str(), stdout);
  return 0;
}
