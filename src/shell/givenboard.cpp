// A board named on the command line: found from where the game was started, or, for a board's
// name alone that names nothing there, in the game directory, where the listing shows it.
#include <filesystem>
#include <string>
#include <system_error>

#include "modes/modes.h"
#include "platform/platform.h"
#include "shell/shell.h"

std::string FindGivenBoard(const std::string& path, const std::string& given) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) return path;
  // A path with a folder in it means that folder; so does a name no board can have.
  const std::string name = given.find('/') == std::string::npos ? TypedBoardName(given) : "";
  if (name.empty() || !NameTaken(name)) return path;
  const std::filesystem::path kept = std::filesystem::absolute(MatchNameIgnoringCase(name), error);
  return error ? path : kept.string();
}
