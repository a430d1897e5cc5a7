// The program entry: the command line and the game directory, then the start of the game
// (StartGame) in the player's terminal. Whatever can refuse a start does so with one line on
// stderr and status 2, before a byte goes to the terminal.
#include <cstdio>
#include <cstdlib>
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

// One line on stderr, status 2. What the line repeats of the arguments or the environment is
// shown escaped, so that no byte of it acts on the terminal.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "quendarium: %s\n", Escaped(why).c_str());
  return 2;
}

// The code of the board that --print-code names, on standard output. A board's name that names
// nothing here is looked for in the game directory `directory`, which is looked into, never made.
int PrintCode(const CommandLine& line, const std::string& directory) {
  if (!line.board.empty()) {
    std::error_code error;
    std::string path = std::filesystem::absolute(line.board, error).string();
    if (!error && !directory.empty()) {
      std::filesystem::current_path(directory, error);
      if (!error) path = FindGivenBoard(path, line.board);
    }
    BoardHead head;
    if (const char* fault = BoardFileHead(path.empty() ? line.board : path, head))
      return Refuse(line.board + " cannot be played: " + fault);
    std::printf("%s\n", BoardCode(head).c_str());
    return 0;
  }
  const Date day = line.daily ? Today() : *ReadDate(line.day);
  std::printf("%s\n", BoardCode(DailyBoard(day)).c_str());
  return 0;
}

// The start of the game in the player's terminal: every refusal is one line on stderr before a
// byte goes to the terminal, which is taken over last.
class TerminalStart : public HostStart {
 public:
  explicit TerminalStart(const CommandLine& line) : options_{.mute = line.mute, .mouse = line.mouse} {}
  void Refuse(const std::string& why) override { ::Refuse(why); }
  bool Usable() override { return TerminalUsable(); }
  // The first start in a directory is the one that made it: a player's own folder given to --dir
  // keeps what it holds.
  bool FirstStart(bool made) override { return made; }
  bool Start() override {
    terminal_ = StartTerminal(options_);
    return terminal_ != nullptr;
  }

 private:
  TerminalOptions options_;
  std::unique_ptr<Host> terminal_;
};

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  const std::string directory =
      !line.directory.empty() ? line.directory : DefaultGameDirectory(std::getenv("XDG_DATA_HOME"), HomeDirectory());
  switch (line.request) {
    case Request::kHelp: std::fputs(HelpText().c_str(), stdout); return 0;
    case Request::kVersion: std::fputs(VersionText().c_str(), stdout); return 0;
    case Request::kBadUsage: return Refuse(line.fault + "; usage: " + UsageLine());
    case Request::kPrintCode: return PrintCode(line, directory);
    case Request::kPlay: break;
  }
  TerminalStart start(line);
  return StartGame(line, directory, Today(), start);
}
