// The game directory: made when it is missing, then entered, so that every file of the game
// keeps the plain name it has always had (settings, top tens, boards, a player's own rules).
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

bool Fail(const char* what, const std::string& path, int error, std::string& why) {
  why = std::string("cannot ") + what + " the game directory \"" + path + "\": " + std::strerror(error);
  return false;
}

}  // namespace

bool EnterDirectory(const std::string& path, std::string& why, bool* made) {
  if (made != nullptr) *made = false;
  if (path.empty()) return Fail("enter", path, ENOENT, why);
  // Whether the last directory on the way was missing ("a/b/" and "a//b" name b as "a/b" does).
  bool lastmade = false;
  // Each directory on the way, from the top down; only the missing ones are made.
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    bool madehere = false;
    struct stat info {};
    if (stat(part.c_str(), &info) != 0) {
      // Only a missing directory is made; one that is there but out of reach cannot be entered.
      if (errno != ENOENT) return Fail("enter", path, errno, why);
      if (mkdir(part.c_str(), 0700) == 0)
        madehere = true;
      else if (errno != EEXIST)
        return Fail("create", path, errno, why);
    }
    if (part.back() != '/') lastmade = madehere;
    if (end == std::string::npos) break;
  }
  if (chdir(path.c_str()) != 0) return Fail("enter", path, errno, why);
  if (made != nullptr) *made = lastmade;
  return true;
}

bool DirectoryEmpty() {
  DIR* folder = opendir(".");
  if (folder == nullptr) return false;
  bool empty = true;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  closedir(folder);
  return empty;
}

const char* HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr ? entry->pw_dir : nullptr;
}
