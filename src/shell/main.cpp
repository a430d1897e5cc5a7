// The program entry: the command line, the game directory, then the game in the player's
// terminal. Whatever can refuse a start does so here, with one line on stderr and status 2,
// before a byte goes to the terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "terminal/terminal.h"
#include "shell/shell.h"

namespace {

// Today by the local clock.
Date Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// One line on stderr, status 2. What the line repeats of the arguments or the environment is
// shown escaped, so that no byte of it acts on the terminal.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "quendarium: %s\n", Escaped(why).c_str());
  return 2;
}

// The code of the board that --print-code names, on standard output.
int PrintCode(const CommandLine& line) {
  if (!line.board.empty()) {
    BoardHead head;
    if (const char* fault = BoardFileHead(line.board, head))
      return Refuse(line.board + " cannot be played: " + fault);
    std::printf("%s\n", BoardCode(head).c_str());
    return 0;
  }
  const Date day = line.daily ? Today() : *ReadDate(line.day);
  std::printf("%s\n", BoardCode(DailyBoard(day)).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.request) {
    case Request::kHelp: std::fputs(HelpText().c_str(), stdout); return 0;
    case Request::kVersion: std::fputs(VersionText().c_str(), stdout); return 0;
    case Request::kBadUsage: return Refuse(line.fault + "; usage: " + UsageLine());
    case Request::kPrintCode: return PrintCode(line);
    case Request::kPlay: break;
  }
  // A board that came as a code is checked before anything else is done.
  if (!line.code.empty() && !ReadPlayableBoardCode(line.code)) return Refuse(kDamagedCode);
  // The terminal is looked at first, so that a start without one leaves no directory behind.
  if (!TerminalUsable()) return 2;
  // A board named on the command line is found from where the game was started.
  FirstBoard first;
  std::string& boardfile = first.path;
  if (!line.board.empty()) {
    std::error_code error;
    boardfile = std::filesystem::absolute(line.board, error).string();
    if (error) return Refuse("cannot find the board file \"" + line.board + "\": " + error.message());
  }
  // The game works inside its directory: every file keeps its plain name there.
  const std::string directory =
      !line.directory.empty() ? line.directory : DefaultGameDirectory(std::getenv("XDG_DATA_HOME"), HomeDirectory());
  if (directory.empty()) return Refuse("no home directory to keep the game's files in; use --dir DIR");
  std::string why;
  bool made = false;
  if (!EnterDirectory(directory, why, &made)) return Refuse(why);
  // The first start in a directory the game has just made: the sample boards go in.
  if (made) PutSampleBoards();
  // A board that came as a code, or the day's, is kept in the game directory as a board file.
  if (!KeepAskedBoard(line, Today(), first, why)) return Refuse(why);
  const std::unique_ptr<Host> terminal = StartTerminal(TerminalOptions{.mute = line.mute, .mouse = line.mouse});
  if (terminal == nullptr) return 2;
  Game game;
  GameMain(game, first);
}
