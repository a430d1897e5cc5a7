// The start of the game that every host's program entry goes through: its refusals, the game
// directory, a first start's files saved as one, the board a code or a day asks for.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game_test.h"
#include "modes/modes.h"
#include "records/records.h"
#include "shell/shell.h"

namespace {

// A host's side of the start, as a test sees it: the refusals told, whether the host was asked
// to start, and what it answers.
class RecordingStart : public HostStart {
 public:
  explicit RecordingStart(ScriptedHost& host) : host_(host) {}
  void Refuse(const std::string& why) override { refusals.push_back(why); }
  bool Usable() override {
    ++looks;
    return usable;
  }
  // A first start as the terminal tells it (the start made the directory), or as the page does
  // (a directory that holds nothing).
  bool FirstStart(bool made) override { return byfolder ? DirectoryEmpty() : made; }
  bool Start() override {
    ++starts;
    SetHost(&host_);
    return startable;
  }

  std::vector<std::string> refusals;
  bool usable = true;
  bool startable = true;
  bool byfolder = false;
  int looks = 0;
  int starts = 0;

 private:
  ScriptedHost& host_;
};

std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

std::set<std::string> FirstStartFiles() {
  std::set<std::string> names{"vornix.cfg"};
  for (const SampleBoard& sample : SampleBoards()) names.insert(sample.name);
  return names;
}

class StartupTest : public GameTest {
 protected:
  // Starts the game in `folder` (under the test directory) up to the title's pause.
  void StartToTitle(const std::string& folder, const CommandLine& line = {}) {
    RunUntilKeysRunOut([&] { StartGame(line, (directory / folder).string(), kDay, start); });
  }

  static constexpr Date kDay{2026, 12, 22};
  RecordingStart start{host};
};

TEST_F(StartupTest, AFirstStartWritesTheSamplesAndTheSettingsAndTellsTheHostOnce) {
  struct Case {
    const char* name;
    std::string folder;
    bool exists;    // the folder is there, empty, before the start
    bool byfolder;  // the host tells a first start by a folder that holds nothing
  };
  const Case cases[] = {
      {"a folder the start makes", "new/game", false, false},
      {"an empty folder, to a host that looks at what it holds", "empty", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::current_path(directory);
    if (c.exists) std::filesystem::create_directory(directory / c.folder);
    start.byfolder = c.byfolder;
    host.saves = 0;
    StartToTitle(c.folder);
    EXPECT_EQ(FilesIn(directory / c.folder), FirstStartFiles());
    EXPECT_EQ(host.saves, 1) << "the host is told once of the seven files";
    EXPECT_EQ(FileBytes("vornix.cfg"), "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n");
    EXPECT_EQ(Row(9), "                               QUENDARIUM");
    EXPECT_EQ(start.starts, 1);
    start.starts = 0;
  }
}

TEST_F(StartupTest, ALaterStartGetsNoSamples) {
  for (const bool byfolder : {false, true}) {
    SCOPED_TRACE(byfolder ? "a folder with a file in it" : "a folder the start did not make");
    std::filesystem::current_path(directory);
    std::filesystem::remove_all(directory / "game");
    std::filesystem::create_directory(directory / "game");
    if (byfolder) WriteFile("game/notes.txt", "mine");
    start.byfolder = byfolder;
    host.saves = 0;
    StartToTitle("game");
    // Only the settings file the game makes when there is none.
    std::set<std::string> expected{"vornix.cfg"};
    if (byfolder) expected.insert("notes.txt");
    EXPECT_EQ(FilesIn(directory / "game"), expected);
    EXPECT_EQ(host.saves, 1);
  }
}

TEST_F(StartupTest, WhatCanRefuseAStartDoesSoBeforeAnythingIsMade) {
  CommandLine damaged;
  damaged.code = "AAAAAAAAAAAAA";
  EXPECT_EQ(StartGame(damaged, (directory / "game").string(), kDay, start), 2);
  EXPECT_EQ(start.refusals, std::vector<std::string>{kDamagedCode});
  EXPECT_EQ(start.looks, 0) << "the code is refused before the host is looked at";

  start.refusals.clear();
  start.usable = false;
  EXPECT_EQ(StartGame(CommandLine{}, (directory / "game").string(), kDay, start), 2);
  EXPECT_TRUE(start.refusals.empty()) << "the host has told why itself";

  start.usable = true;
  EXPECT_EQ(StartGame(CommandLine{}, "", kDay, start), 2);
  EXPECT_EQ(start.refusals, std::vector<std::string>{"no home directory to keep the game's files in; use --dir DIR"});
  EXPECT_FALSE(std::filesystem::exists(directory / "game"));
  EXPECT_EQ(start.starts, 0);

  // A host that cannot start leaves the directory and its first files, and no game.
  start.startable = false;
  EXPECT_EQ(StartGame(CommandLine{}, (directory / "game").string(), kDay, start), 2);
  EXPECT_EQ(start.starts, 1);
  EXPECT_EQ(FilesIn(directory / "game"), FirstStartFiles());
  EXPECT_EQ(Row(9), "") << "no title was drawn";
}

TEST_F(StartupTest, TheBoardOfTheDayIsKeptAndPlayedFirst) {
  CommandLine daily;
  daily.daily = true;
  StartToTitle("game", daily);
  const std::string kept = DailyFileName(kDay) + ".brd";
  EXPECT_TRUE(FilesIn(directory / "game").count(kept)) << "the day's board is kept beside the samples";
  BoardHead head;
  ASSERT_EQ(BoardFileHead(kept, head), nullptr);
  EXPECT_EQ(head, DailyBoard(kDay));
  host.Type("\r");  // the title's pause: the day's board comes next
  RunUntilKeysRunOut([&] { StartGame(daily, (directory / "game").string(), kDay, start); });
  EXPECT_EQ(Row(1).substr(19, head.title.size()), head.title);
}

}  // namespace
