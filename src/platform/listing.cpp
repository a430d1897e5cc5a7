// The board files of the current directory and of the course, the directory as the player would
// type it, and the matching of typed names to the files there.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/platform.h"

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
  // behaviour is undefined.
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

// Every entry counts, "." and ".." included, so callers filter. A folder that cannot be opened
// gives an empty list.
std::vector<std::string> DirectoryNames(const std::string& folder = ".") {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  // readdir promises no order; the listings and the choice in MatchNameIgnoringCase rely on this
  // one, by byte, digits before capitals before small letters.
  std::sort(names.begin(), names.end());
  return names;
}

// Unlike IsRegularFile this follows links, so a link to a folder will do for the course.
bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The course's folder once it has been looked for, or set.
std::optional<std::string> course_;

std::string FindCourseFolder() {
  std::vector<std::string> places;
#ifdef QUENDARIUM_DATADIR
  places.push_back(QUENDARIUM_DATADIR "/course");
#endif
  std::error_code error;
  // With the error code a failed read does not throw; the place beside the program is then just
  // left out.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && program.has_parent_path()) places.push_back((program.parent_path() / "course").string());
  for (const std::string& place : places)
    if (IsFolder(place)) return place;
  return "";
}

}  // namespace

// One to eight letters, digits or '!' before ".brd" in any case: "1twins.brd" has ten characters,
// six of them before the ending. The length test comes first because the substr below needs at
// least four characters.
bool IsTypableBoardName(const std::string& name) {
  if (name.size() < 5 || name.size() > 12) return false;
  if (!SameIgnoringCase(name.substr(name.size() - 4), ".brd")) return false;
  for (size_t i = 0; i + 4 < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c) && c != '!') return false;
  }
  return true;
}

std::vector<std::string> BoardNames() {
  std::vector<std::string> boards;
  for (const std::string& name : DirectoryNames())
    if (IsTypableBoardName(name) && IsRegularFile(name)) boards.push_back(name);
  return boards;
}

const std::string& CourseFolder() {
  // An empty result is kept too, so the search runs once at most, and a folder set beforehand,
  // even "", prevents it.
  if (!course_) course_ = FindCourseFolder();
  return *course_;
}

void SetCourseFolder(const std::string& folder) { course_ = folder; }

std::vector<std::string> CourseBoardNames() {
  std::vector<std::string> boards;
  const std::string& folder = CourseFolder();
  if (folder.empty()) return boards;
  for (const std::string& name : DirectoryNames(folder)) {
    // The names are relative to the course's folder, so the file test needs the joined path; the
    // list returned holds the bare names.
    std::string path = folder;
    path.append("/").append(name);
    if (IsTypableBoardName(name) && IsRegularFile(path)) boards.push_back(name);
  }
  return boards;
}

std::string FolderAsTyped() {
  std::string folder;
  // Given no buffer, getcwd allocates one, which has to be freed here.
  if (char* here = ::getcwd(nullptr, 0)) {
    folder = here;
    std::free(here);
  }
  const char* home = HomeDirectory();
  if (home == nullptr || home[0] != '/') return folder;
  std::string prefix = home;
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  if (folder == prefix) return "~";
  // The slash test keeps a mere common beginning from matching: with home "/home/p",
  // "/home/p/games" becomes "~/games" but "/home/pat" stays whole.
  if (prefix == "/" || folder.size() <= prefix.size() || folder.compare(0, prefix.size(), prefix) != 0 ||
      folder[prefix.size()] != '/')
    return folder;
  std::string shown(1, '~');
  shown.append(folder, prefix.size());
  return shown;
}

bool NameTaken(const std::string& name) {
  const std::vector<std::string> names = DirectoryNames();
  return std::any_of(names.begin(), names.end(),
                     [&name](const std::string& there) { return SameIgnoringCase(there, name); });
}

// An exact match wins; otherwise the first in sorted order, so "a.BRD" finds "A.brd" before
// "a.brd". An unmatched name comes back as typed.
std::string MatchNameIgnoringCase(const std::string& name) {
  for (const std::string& existing : DirectoryNames())
    if (existing == name) return name;
  for (const std::string& existing : DirectoryNames())
    if (SameIgnoringCase(existing, name)) return existing;
  return name;
}
