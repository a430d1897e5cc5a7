// The board listing and the matching of typed names to the files of the current directory.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A regular file itself: a folder, a link, a pipe or a device of a board's name is no board the
// player can play.
bool IsRegularFile(const std::string& name) {
  struct stat st;
  return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> DirectoryNames() {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(".")) {
    while (dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool IsTypableBoardName(const std::string& name) {
  if (name.size() < 5 || name.size() > 12) return false;
  if (!SameIgnoringCase(name.substr(name.size() - 4), ".brd")) return false;
  for (size_t i = 0; i + 4 < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c) && c != '!') return false;
  }
  return true;
}

void ListBoards() {
  constexpr int kPerRow = 5;
  constexpr int kNameRows = 17;  // rows 3 to 19, leaving room for the prompt on row 22
  std::vector<std::string> boards;
  for (const std::string& name : DirectoryNames())
    if (IsTypableBoardName(name) && IsRegularFile(name)) boards.push_back(name);
  Printf(" Board files in this directory\n\n");
  int shown = 0;
  for (const std::string& name : boards) {
    if (shown == kPerRow * kNameRows) break;
    Printf("%-15s", name.c_str());
    if (++shown % kPerRow == 0) Printf("\n");
  }
  if (shown % kPerRow != 0) Printf("\n");
  if (boards.size() > static_cast<size_t>(shown))
    Printf("   ... and %d more\n", static_cast<int>(boards.size()) - shown);
  Printf("%10d board file%s\n", static_cast<int>(boards.size()), boards.size() == 1 ? "" : "s");
}

std::string MatchNameIgnoringCase(const std::string& name) {
  for (const std::string& existing : DirectoryNames())
    if (existing == name) return name;
  for (const std::string& existing : DirectoryNames())
    if (SameIgnoringCase(existing, name)) return existing;
  return name;
}
