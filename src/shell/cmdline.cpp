// The command line: which directory the game keeps its files in, whether it sounds, whether it
// may use the mouse, and a board to play at once; or the help and the version, which need no
// terminal.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "modes/modes.h"
#include "shell/shell.h"

#ifndef QUENDARIUM_VERSION
#error "QUENDARIUM_VERSION must hold the game's version (the CMake project's)"
#endif

namespace {

// Both bases in DefaultGameDirectory end in this folder, so XDG_DATA_HOME=/data gives
// "/data/quendarium" and a home of /home/ann gives "/home/ann/.local/share/quendarium".
constexpr const char* kGameFolder = "quendarium";

// Starts from a fresh CommandLine, so whatever the earlier arguments had set is dropped and the
// caller gets just the request and the fault text.
CommandLine Bad(std::string fault) {
  CommandLine line;
  line.request = Request::kBadUsage;
  line.fault = std::move(fault);
  return line;
}

// `name` inside the directory `base`, with one slash between them.
std::string Within(std::string base, const std::string& name) {
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // The loop above stops at one character, so the root directory keeps its slash and gets no
  // second one: "/" gives "/quendarium", and "/data//" gives "/data/quendarium". `base` must not
  // be empty, since back() needs a character; DefaultGameDirectory checks that before each call.
  if (base.back() != '/') base += '/';
  return base + name;
}

// Whether `argument` is the option `name`, alone or as "name=VALUE".
bool IsOption(const std::string& argument, const std::string& name) {
  return argument == name || argument.rfind(name + "=", 0) == 0;
}

// The value of the option `name` at `arguments[i]`: after its "=", or the next argument (which
// `i` then moves on to). False when the option ends the line without one.
bool OptionValue(const std::vector<std::string>& arguments, size_t& i, const std::string& name,
                 std::string& value) {
  if (arguments[i] != name) {
    value = arguments[i].substr(name.size() + 1);
    return true;
  }
  if (i + 1 == arguments.size()) return false;
  value = arguments[++i];
  return true;
}

// `value` without the blanks and line ends around it.
std::string Trimmed(const std::string& value) {
  const size_t first = value.find_first_not_of(" \t\r\n");
  return first == std::string::npos ? "" : value.substr(first, value.find_last_not_of(" \t\r\n") + 1 - first);
}

// Reads the option at `arguments[i]` (any but "--") into `line`. False when it decides the line
// at once: --help and --version, and a fault, for which `line` becomes the bad usage.
bool ReadOption(const std::vector<std::string>& arguments, size_t& i, CommandLine& line) {
  const std::string& argument = arguments[i];
  if (argument == "--help" || argument == "--version") {
    line.request = argument == "--help" ? Request::kHelp : Request::kVersion;
    return false;
  }
  if (argument == "--mute") {
    line.mute = true;
  } else if (argument == "--no-mouse") {
    line.mouse = false;
  } else if (argument == "--print-code") {
    line.request = Request::kPrintCode;
  } else if (argument == "--daily") {
    line.daily = true;
  } else if (IsOption(argument, "--code")) {
    // A code copied from a page or a message often comes with blanks or a line end around it.
    std::string value;
    line.code = OptionValue(arguments, i, "--code", value) ? Trimmed(value) : "";
    if (line.code.empty()) line = Bad("--code needs a board code");
  } else if (IsOption(argument, "--day")) {
    std::string value;
    if (!OptionValue(arguments, i, "--day", value))
      line = Bad("--day needs a date");
    else if (!ReadDate(value))
      line = Bad("\"" + value + "\" is not a date from 2000-01-01 to 2099-12-31 (YYYY-MM-DD)");
    else
      line.day = value;
  } else if (IsOption(argument, "--dir")) {
    // A later --dir replaces an earlier one.
    line.directory.clear();
    if (OptionValue(arguments, i, "--dir", line.directory) && !line.directory.empty()) return true;
    line = Bad("--dir needs a directory");
  } else {
    line = Bad("unknown option \"" + argument + "\"");
  }
  return line.request != Request::kBadUsage;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool operandsonly = false;  // after "--" every argument is a board file
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool option = !operandsonly && argument.size() > 1 && argument[0] == '-';
    if (!option) {
      if (!line.board.empty()) return Bad("more than one board file (\"" + argument + "\")");
      if (argument.empty()) return Bad("an empty board file name");
      line.board = argument;
    } else if (argument == "--") {
      operandsonly = true;
    } else if (!ReadOption(arguments, i, line)) {
      return line;
    }
  }
  const int boards = !line.board.empty() + !line.code.empty() + line.daily + !line.day.empty();
  if (boards > 1) return Bad("more than one board to play");
  if (line.request == Request::kPrintCode && (boards == 0 || !line.code.empty()))
    return Bad("--print-code needs a board file, --daily or --day");
  return line;
}

// Shared by the help and by main's bad usage message, which puts it in the middle of a line; hence
// no line end here.
std::string UsageLine() {
  return "quendarium [--dir DIR] [--mute] [--no-mouse] [--print-code] "
         "[BOARD.brd | --code CODE | --daily | --day YYYY-MM-DD]";
}

std::string HelpText() {
  return "Usage: " + UsageLine() + "\n" +
         "A colour puzzle game for the text terminal: press the lights of a five by five board,\n"
         "each press moving a light and its four neighbours one colour on, until all are off.\n"
         "\n"
         "  --dir DIR    keep the settings, top tens and boards in DIR (made if missing)\n"
         "               instead of $XDG_DATA_HOME/quendarium (~/.local/share/quendarium)\n"
         "  --mute       play no tones (the game keeps its timing)\n"
         "  --no-mouse   never ask the terminal for mouse reports\n"
         "  --help       show this help and exit\n"
         "  --version    show the version and exit\n"
         "  BOARD.brd    play this board file at once, after the title screen\n"
         "  --code CODE  play the board of this code (kept in the game directory)\n"
         "  --daily      play the board of the day (today's local date)\n"
         "  --day DATE   play the board of the day of DATE, YYYY-MM-DD\n"
         "  --print-code print the code of the board file, or of the day's board, and exit\n"
         "               (no terminal needed)\n";
}

std::string VersionText() { return std::string("quendarium ") + QUENDARIUM_VERSION + "\n"; }

std::string DefaultGameDirectory(const char* xdgdatahome, const char* home) {
  // Only an absolute XDG_DATA_HOME or HOME counts; a relative one is ignored, as if unset: the
  // game's files would otherwise land wherever the game was started.
  if (xdgdatahome != nullptr && xdgdatahome[0] == '/') return Within(xdgdatahome, kGameFolder);
  if (home == nullptr || home[0] != '/') return {};
  return Within(home, std::string(".local/share/") + kGameFolder);
}

const char kDamagedCode[] = "the board code is damaged (a character changed, lost or swapped): check it and try again";

bool KeepAskedBoard(const CommandLine& line, const Date& today, FirstBoard& first, std::string& why) {
  if (line.code.empty() && !line.daily && line.day.empty()) return true;
  BoardHead head;
  std::string name;
  if (!line.code.empty()) {
    const std::optional<BoardHead> coded = ReadPlayableBoardCode(line.code);
    if (!coded) {
      why = kDamagedCode;
      return false;
    }
    head = *coded;
    name = BoardCodeFileName(line.code);
  } else {
    const Date day = line.daily ? today : *ReadDate(line.day);
    head = DailyBoard(day);
    name = DailyFileName(day);
    first.day = DateText(day);
    first.fewest = FewestPresses(LightsAfter(head.moves, head.colours - '0')).presses;
  }
  const std::string kept = KeepBoard(head, name, why);
  if (kept.empty()) return false;
  std::error_code error;
  first.path = std::filesystem::absolute(kept, error).string();
  if (error) {
    why = "cannot find the board file \"" + kept + "\": " + error.message();
    return false;
  }
  return true;
}
