// The instructions viewer: "rules.txt" a page at a time, in pieces of at most 80 characters, with
// the Enter prompt between pages and after the last one.
//
// The file's bytes reach the screen only through standard output into the cells, where every
// code is a glyph: nothing in the file can speak to the terminal.
#include <filesystem>
#include <system_error>

#include "console/console.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace {

constexpr const char* kRulesFile = "rules.txt";
// The first page shows 20 pieces; a later page restarts its count at 2 and so shows 18.
constexpr int kPageEnd = 20;
constexpr int kLaterPageStart = 2;

bool OpenRules(TextStream& rules) {
  if (rules.Open(kRulesFile, "r")) return true;
  for (const std::string& place : InstalledRulesFiles())
    if (rules.Open(place.c_str(), "r")) return true;
  return false;
}

}  // namespace

std::vector<std::string> InstalledRulesFiles() {
  std::vector<std::string> places;
#ifdef QUENDARIUM_DATADIR
  places.push_back((std::filesystem::path(QUENDARIUM_DATADIR) / kRulesFile).string());
#endif
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && program.has_parent_path()) places.push_back((program.parent_path() / kRulesFile).string());
  return places;
}

void Instructions() {
  int linenum = 0;
  ClearScreen();
  TextStream rules;
  if (!OpenRules(rules)) {
    Statement(22);
    Printf("The instructions file cannot be found.  Check installation.");
  } else {
    char lines[81];
    bool more;
    do {
      ++linenum;
      // A read that finds the end shows nothing, so a last line without its line end is not shown.
      const int count = rules.GetLine(lines, sizeof lines);
      more = count > 0 && !rules.AtEnd();
      if (more) {
        // A zero byte in the text is drawn as its glyph, a blank, and the piece goes on after it.
        for (int i = 0; i < count; ++i)
          if (lines[i] == '\0') lines[i] = ' ';
        Printf("%s", lines);
      }
      if (linenum == kPageEnd) {
        linenum = kLaterPageStart;
        // Escape or q at a page's prompt leaves the rules for the menu.
        if (!PauseOrLeave()) {
          rules.Close();
          return;
        }
        ClearScreen();
        Printf("\n\n");
      }
    } while (more);
    rules.Close();
  }
  PauseOrLeave();
}
