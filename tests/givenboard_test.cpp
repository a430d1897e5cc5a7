// A board named on the command line: from where the game was started, and, for a board's name
// alone that names nothing there, from the game directory as the listing shows it.
#include <filesystem>
#include <string>

#include "game_test.h"
#include "shell/shell.h"

namespace {

class GivenBoardTest : public GameTest {};

TEST_F(GivenBoardTest, ABoardsNameNotFoundWhereTheGameStartedIsLookedForInTheGameDirectory) {
  namespace fs = std::filesystem;
  fs::create_directories(directory / "start" / "sub");
  fs::create_directory(directory / "game");
  WriteFile("start/Cross.brd", "Cross\r\n11AGM 100\r\n\r\n");
  WriteFile("game/Cross.brd", "Cross\r\n11AGM 100\r\n\r\n");
  WriteFile("game/2five.brd", "Five\r\n11M 100\r\n\r\n");
  WriteFile("game/notes.txt", "x");
  const fs::path start = directory / "start", game = directory / "game";
  struct Case {
    std::string given;
    fs::path found;
  };
  const Case cases[] = {
      {"Cross.brd", start / "Cross.brd"},  // where the game started comes first
      {"2five.brd", game / "2five.brd"},
      {"2FIVE", game / "2five.brd"},       // as a name is typed at the prompt
      {"2Five.BRD", game / "2five.brd"},
      {"sub/2five.brd", start / "sub/2five.brd"},  // a folder named is that folder
      {"./2five.brd", start / "./2five.brd"},
      {"nosuch.brd", start / "nosuch.brd"},
      {"notes.txt", start / "notes.txt"},  // no board's name
      {"toolongname.brd", start / "toolongname.brd"},
  };
  fs::current_path(game);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(FindGivenBoard((start / c.given).string(), c.given), c.found.string());
  }
}

}  // namespace
