// The start of the game, the same for every host: what can refuse a start is checked before
// anything is made, then the game directory, a first start's files and the board asked for, and
// only then the host and the game.
#include <filesystem>
#include <string>
#include <system_error>

#include "modes/modes.h"
#include "platform/platform.h"
#include "records/records.h"
#include "shell/shell.h"

void PutFirstStartFiles(Settings& settings) {
  // One sync of the folder and one word to the host for all of them.
  SaveBatch batch;
  PutSampleBoards();
  // There is no settings file yet: the defaults are written.
  GetSettings(settings);
}

int StartGame(const CommandLine& line, const std::string& directory, const Date& today, HostStart& host) {
  const auto refuse = [&host](const std::string& why) {
    host.Refuse(why);
    return 2;
  };
  // A board that came as a code is checked before anything else is done.
  if (!line.code.empty() && !ReadPlayableBoardCode(line.code)) return refuse(kDamagedCode);
  // The host is looked at first, so that a start it cannot show leaves no directory behind.
  if (!host.Usable()) return 2;
  // A board named on the command line is found from where the game was started.
  FirstBoard first;
  if (!line.board.empty()) {
    std::error_code error;
    first.path = std::filesystem::absolute(line.board, error).string();
    if (error) return refuse("cannot find the board file \"" + line.board + "\": " + error.message());
  }
  // The game works inside its directory: every file keeps its plain name there.
  if (directory.empty()) return refuse("no home directory to keep the game's files in; use --dir DIR");
  std::string why;
  bool made = false;
  if (!EnterDirectory(directory, why, &made)) return refuse(why);
  // A board's name that names nothing where the game was started may be one of the listing's.
  if (!line.board.empty()) first.path = FindGivenBoard(first.path, line.board);
  Game game;
  if (host.FirstStart(made)) PutFirstStartFiles(game.settings);
  // A board that came as a code, or the day's, is kept in the game directory as a board file.
  if (!KeepAskedBoard(line, today, first, why)) return refuse(why);
  if (!host.Start()) return 2;
  GameMain(game, first);
}
