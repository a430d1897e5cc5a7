// The command line, the per-user game directory and its making: what each start is asked to do,
// where the files go, and the one-line refusals.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_test.h"
#include "shell/shell.h"

namespace {

TEST(CommandLineTest, ArgumentsGiveTheirRequest) {
  struct Case {
    std::vector<std::string> arguments;
    Request request;
    std::string directory, board;
    bool mute, mouse;
  };
  const Request play = Request::kPlay, help = Request::kHelp, version = Request::kVersion,
                bad = Request::kBadUsage;
  const Case cases[] = {
      {{}, play, "", "", false, true},
      {{"--mute"}, play, "", "", true, true},
      {{"--no-mouse"}, play, "", "", false, false},
      {{"--dir", "saves"}, play, "saves", "", false, true},
      {{"--dir=saves"}, play, "saves", "", false, true},
      {{"--dir", "."}, play, ".", "", false, true},
      {{"--dir", "--mute"}, play, "--mute", "", false, true},  // DIR is taken whatever it looks like
      {{"--dir", "a", "--dir", "b"}, play, "b", "", false, true},
      {{"boards/lant.brd"}, play, "", "boards/lant.brd", false, true},
      {{"--mute", "x.brd", "--no-mouse", "--dir", "d"}, play, "d", "x.brd", true, false},
      {{"-"}, play, "", "-", false, true},
      {{"--", "--mute"}, play, "", "--mute", false, true},
      {{"--help"}, help, "", "", false, true},
      {{"--version"}, version, "", "", false, true},
      {{"--mute", "--help", "--bogus"}, help, "", "", true, true},  // the first answer decides
      {{"--version", "a", "b"}, version, "", "", false, true},
      {{"--bogus", "--help"}, bad, "", "", false, true},
      {{"-h"}, bad, "", "", false, true},
      {{"--Mute"}, bad, "", "", false, true},
      {{"--mute=yes"}, bad, "", "", false, true},
      {{"--dir"}, bad, "", "", false, true},
      {{"--dir", "a", "--dir"}, bad, "", "", false, true},
      {{"--dir=a", "--dir="}, bad, "", "", false, true},
      {{"--dir="}, bad, "", "", false, true},
      {{"--dir", ""}, bad, "", "", false, true},
      {{"one.brd", "two.brd"}, bad, "", "", false, true},
      {{"--", "one.brd", "two.brd"}, bad, "", "", false, true},
      {{""}, bad, "", "", false, true},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& a : c.arguments) what += "[" + a + "]";
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.request, c.request) << what;
    if (c.request == bad) {
      EXPECT_FALSE(line.fault.empty()) << what;
      EXPECT_EQ(line.fault.find('\n'), std::string::npos) << what;
      continue;
    }
    EXPECT_EQ(line.directory, c.directory) << what;
    EXPECT_EQ(line.board, c.board) << what;
    EXPECT_EQ(line.mute, c.mute) << what;
    EXPECT_EQ(line.mouse, c.mouse) << what;
  }
}

// The boards that travel: a code, the day's board, and the code printed instead of play.
TEST(CommandLineTest, ABoardComesAsAFileACodeOrADay) {
  struct Case {
    std::vector<std::string> arguments;
    Request request;
    std::string board, code, day;
    bool daily;
  };
  const Request play = Request::kPlay, print = Request::kPrintCode, bad = Request::kBadUsage;
  const Case cases[] = {
      {{"--code", "AgZDcm9zcwGYSdSo"}, play, "", "AgZDcm9zcwGYSdSo", "", false},
      {{"--code=AgZD"}, play, "", "AgZD", "", false},  // a damaged code is refused later, as a code
      // a code pasted with blanks or a line end around it
      {{"--code", "  AgZDcm9zcwGYSdSo \n"}, play, "", "AgZDcm9zcwGYSdSo", "", false},
      {{"--code=\tAgZD "}, play, "", "AgZD", "", false},
      {{"--code", " \r\n"}, bad, "", "", "", false},
      {{"--daily"}, play, "", "", "", true},
      {{"--day", "2026-12-22"}, play, "", "", "2026-12-22", false},
      {{"--day=2000-02-29"}, play, "", "", "2000-02-29", false},
      {{"--print-code", "x.brd"}, print, "x.brd", "", "", false},
      {{"x.brd", "--print-code"}, print, "x.brd", "", "", false},
      {{"--print-code", "--day", "2026-12-22"}, print, "", "", "2026-12-22", false},
      {{"--print-code", "--daily"}, print, "", "", "", true},
      {{"--print-code"}, bad, "", "", "", false},
      {{"--print-code", "--code", "AgZD"}, bad, "", "", "", false},
      {{"--day", "2026-02-30"}, bad, "", "", "", false},
      {{"--day", "26-12-22"}, bad, "", "", "", false},
      {{"--day", ""}, bad, "", "", "", false},
      {{"--day"}, bad, "", "", "", false},
      {{"--code"}, bad, "", "", "", false},
      {{"--code="}, bad, "", "", "", false},
      // an option's value missing at the end even after one given before
      {{"--code", "AgZD", "--code"}, bad, "", "", "", false},
      {{"--day", "2026-12-22", "--day"}, bad, "", "", "", false},
      {{"--code", "AgZD", "--code", "BhZD"}, play, "", "BhZD", "", false},  // a later one replaces it
      {{"--codex", "AgZD"}, bad, "", "", "", false},
      {{"--daily", "--day", "2026-12-22"}, bad, "", "", "", false},
      {{"x.brd", "--code", "AgZD"}, bad, "", "", "", false},
      {{"--daily", "x.brd"}, bad, "", "", "", false},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& a : c.arguments) what += "[" + a + "]";
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.request, c.request) << what;
    if (c.request == bad) {
      EXPECT_EQ(line.fault.find('\n'), std::string::npos) << what;
      continue;
    }
    EXPECT_EQ(line.board, c.board) << what;
    EXPECT_EQ(line.code, c.code) << what;
    EXPECT_EQ(line.day, c.day) << what;
    EXPECT_EQ(line.daily, c.daily) << what;
  }
}

TEST(CommandLineTest, TheFaultNamesTheArgument) {
  EXPECT_NE(ParseCommandLine({"--frobnicate"}).fault.find("--frobnicate"), std::string::npos);
  EXPECT_NE(ParseCommandLine({"a.brd", "b.brd"}).fault.find("b.brd"), std::string::npos);
}

TEST(CommandLineTest, TheDefaultDirectoryFollowsTheXdgRules) {
  struct Case {
    const char* xdgdatahome;
    const char* home;
    std::string want;
  };
  const Case cases[] = {
      {"/data", "/home/ann", "/data/quendarium"},
      {"/data/", "/home/ann", "/data/quendarium"},
      {nullptr, "/home/ann", "/home/ann/.local/share/quendarium"},
      {"", "/home/ann", "/home/ann/.local/share/quendarium"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/quendarium"},
      {"~/data", "/home/ann/", "/home/ann/.local/share/quendarium"},
      {"/", "/home/ann", "/quendarium"},
      {nullptr, "/", "/.local/share/quendarium"},
      {"/data", nullptr, "/data/quendarium"},
      {nullptr, "relative/home", ""},
      {"relative/data", "home", ""},
      {"/data", "relative/home", "/data/quendarium"},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultGameDirectory(c.xdgdatahome, c.home), c.want)
        << (c.xdgdatahome ? c.xdgdatahome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

class GameDirectoryTest : public GameTest {};

int ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// A directory that is there but out of the player's reach is not one that cannot be made.
TEST_F(GameDirectoryTest, ADirectoryOutOfReachCannotBeEnteredAndIsNotMade) {
  const std::filesystem::path locked = directory / "locked";
  std::filesystem::create_directories(locked / "game");
  std::filesystem::permissions(directory, std::filesystem::perms::all);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  for (const std::string& game : {(locked / "game").string(), (locked / "game/deeper").string()}) {
    const int status = RunAsOrdinaryUser([&] {
      std::string why;
      if (EnterDirectory(game, why)) return 1;
      return why == "cannot enter the game directory \"" + game + "\": Permission denied" ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << game;
  }
}

TEST_F(GameDirectoryTest, AMissingDirectoryIsMadePrivateWithItsParentsAndEntered) {
  const std::filesystem::path top = directory / "home";
  const std::filesystem::path game = top / ".local/share/quendarium";
  std::string why;
  ASSERT_TRUE(EnterDirectory(game.string(), why)) << why;
  EXPECT_EQ(std::filesystem::current_path(), game);
  for (const auto& made : {top, top / ".local", top / ".local/share", game})
    EXPECT_EQ(ModeOf(made), 0700) << made;
}

TEST_F(GameDirectoryTest, AnExistingDirectoryIsEnteredAsItIs) {
  std::filesystem::create_directory("shared");
  chmod("shared", 0755);
  WriteFile("shared/vornix.cfg", "kept");
  std::string why;
  ASSERT_TRUE(EnterDirectory("shared", why)) << why;
  EXPECT_EQ(ModeOf("."), 0755);
  EXPECT_EQ(FileBytes("vornix.cfg"), "kept");
  ASSERT_TRUE(EnterDirectory(".", why)) << why;
  EXPECT_EQ(std::filesystem::current_path(), directory / "shared");
  ASSERT_TRUE(EnterDirectory("../shared//", why)) << why;
  EXPECT_EQ(std::filesystem::current_path(), directory / "shared");
}

// The first start in a directory is told from a later one by whether the directory was just made.
TEST_F(GameDirectoryTest, ItTellsWhetherTheDirectoryItselfWasJustMade) {
  std::filesystem::create_directories("old/inside");
  struct Case {
    const char* path;
    bool made;
  };
  const Case cases[] = {
      {"new/deeper/game", true}, {"old/game", true}, {"old/other/", true}, {"old//again", true},
      {"old/inside", false},     {"old/inside/", false}, {"old", false}, {".", false},
  };
  for (const Case& c : cases) {
    std::filesystem::current_path(directory);
    std::string why;
    bool made = !c.made;
    ASSERT_TRUE(EnterDirectory(c.path, why, &made)) << c.path << ": " << why;
    EXPECT_EQ(made, c.made) << c.path;
  }
  // A second start in the same place finds it made already.
  std::filesystem::current_path(directory);
  std::string why;
  bool made = true;
  ASSERT_TRUE(EnterDirectory((directory / "new/deeper/game").string(), why, &made));
  EXPECT_FALSE(made);
}

// The page's first start is told by a game folder that holds nothing once the browser's storage
// is loaded into it: anything in it, of any kind, makes a later start.
TEST_F(GameDirectoryTest, ItTellsWhetherTheDirectoryHoldsNothing) {
  std::filesystem::create_directories("old/empty");
  struct Case {
    const char* path;
    std::function<void()> put;  // what is put in it before it is looked at
    bool empty;
  };
  const Case cases[] = {
      {"new/deeper/game", [] {}, true},
      {"old/empty", [] {}, true},
      {"old/file", [] { std::ofstream("notes"); }, false},
      {"old/hidden", [] { std::ofstream(".hidden"); }, false},
      {"old/link", [] { ASSERT_EQ(::symlink("nowhere", "dangling"), 0); }, false},
      {"old/folder", [] { std::filesystem::create_directory("inner"); }, false},
  };
  for (const Case& c : cases) {
    std::filesystem::current_path(directory);
    std::string why;
    ASSERT_TRUE(EnterDirectory(c.path, why)) << c.path << ": " << why;
    c.put();
    EXPECT_EQ(DirectoryEmpty(), c.empty) << c.path;
  }
}

TEST_F(GameDirectoryTest, ADirectoryThatCannotBeMadeOrEnteredIsNamedWithTheReason) {
  WriteFile("file", "not a directory");
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {"file", "Not a directory"},
      {"file/quendarium", "Not a directory"},
      {"/proc/no-such-place/quendarium", "No such file or directory"},
      {"", "No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(EnterDirectory(c.path, why)) << c.path;
    EXPECT_NE(why.find("\"" + c.path + "\""), std::string::npos) << why;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    EXPECT_EQ(std::filesystem::current_path(), directory) << c.path;
  }
}

}  // namespace
