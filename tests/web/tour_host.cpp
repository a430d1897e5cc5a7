// The scripted host's side of the tour that the browser tests also drive through the page: the
// whole game from the title, in a directory of its own that starts with the sample boards, with
// the keys of each step typed when the game waits for one and the one before has been read. At
// every such wait, and at the end, the 80x25 cells are written out, so that the page's cells at
// the same step can be set against them.
//
//   quendarium_tour DIRECTORY RULES [--day YYYY-MM-DD | --code CODE] < STEPS
//
// STEPS has a line per step: the key codes of the step in decimal, separated by blanks. The
// output has a block per wait: 25 lines of row text (UTF-8), a line of the 2000 colours in hex,
// two digits a cell (128 added for blinking), and a line "--". The game's files go to DIRECTORY;
// RULES is the rules text the instructions read. A board asked for after them is played first, as
// the command line (or the page's link) asks for it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "modes/modes.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/scripted_host.h"

namespace {

void Snapshot() {
  const Screen& screen = TheScreen();
  for (int row = 1; row <= Screen::kRows; ++row) std::cout << screen.RowText(row) << '\n';
  for (int row = 1; row <= Screen::kRows; ++row)
    for (int column = 1; column <= Screen::kColumns; ++column) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", screen.At(column, row).colour);
      std::cout << hex;
    }
  std::cout << "\n--\n";
}

// The tour's start, through the start-up of every host: its refusals on stderr, and the first
// start that the page's first start in a browser is, with the sample boards put in beside the
// rules before the board of its link.
class TourStart : public HostStart {
 public:
  explicit TourStart(ScriptedHost& host) : host_(host) {}
  void Refuse(const std::string& why) override { std::cerr << why << '\n'; }
  bool Usable() override { return true; }
  bool FirstStart(bool) override { return true; }
  bool Start() override {
    SetHost(&host_);
    return true;
  }

 private:
  ScriptedHost& host_;
};

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + std::min(argc, 3), argv + argc));
  if (argc < 3 || line.request != Request::kPlay || line.daily) {
    std::cerr << "usage: quendarium_tour DIRECTORY RULES [--day YYYY-MM-DD | --code CODE] < STEPS\n";
    return 2;
  }
  std::vector<std::vector<int>> steps;
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream codes(line);
    steps.emplace_back();
    for (int code; codes >> code;) steps.back().push_back(code);
  }
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  std::filesystem::copy_file(argv[2], std::filesystem::path(argv[1]) / "rules.txt", error);
  ScriptedHost host;
  size_t next = 0;
  host.onkeysrunout = [&] {
    Snapshot();
    if (next < steps.size())
      for (int code : steps[next++]) host.TypeKey(code);
  };
  TourStart start(host);
  try {
    return StartGame(line, argv[1], Date{2000, 1, 1}, start);
  } catch (const ProcessEnded&) {
    Snapshot();
  } catch (const ScriptExhausted&) {
  }
  return 0;
}
