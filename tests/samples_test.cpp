// The sample boards of a new game directory: the files the first start puts in, each a board the
// board player plays and keeps a record in, each solved in the fewest presses the README's table
// of the samples claims, and nothing written over what a player has under a sample's name.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game_test.h"
#include "readme_table.h"
#include "modes/modes.h"

namespace {

std::set<std::string> FilesHere() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename().string());
  return names;
}

// The presses of a way of solving, as the letters a player types: each light as many times as
// the way presses it.
std::string Presses(const Solution& way) {
  std::string keys;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) keys += std::string(way.times[y][x], static_cast<char>('a' + 5 * y + x));
  return keys;
}

class SamplesTest : public GameTest {};

TEST_F(SamplesTest, EachSampleIsPutInAndPlaysBackSolvedInTheFewestPressesTheReadmeClaims) {
  const std::vector<Claimed> table = ReadmeTable("| Board | Title | Colours | Kind | Fewest presses |");
  ASSERT_EQ(table.size(), SampleBoards().size()) << "the README's table of the samples";
  PutSampleBoards();
  std::set<std::string> written;
  for (const SampleBoard& sample : SampleBoards()) written.insert(sample.name);
  EXPECT_EQ(FilesHere(), written);

  std::set<std::string> colours, kinds;
  int previous = 0;
  for (const Claimed& claim : table) {
    SCOPED_TRACE(claim.name);
    // An ordinary board file with no record yet, as the README describes it.
    BoardFile file;
    ASSERT_EQ(ReadBoardBytes(FileBytes(claim.name), file), nullptr);
    EXPECT_EQ(file.head.title, claim.title);
    EXPECT_EQ(std::string(1, file.head.colours), claim.colours);
    EXPECT_EQ(file.head.version, claim.kind == "wildcat" ? '2' : '1') << claim.kind;
    EXPECT_EQ(file.Best(), kNoRecord);
    colours.insert(claim.colours);
    kinds.insert(claim.kind);
    // Easiest first.
    EXPECT_GE(claim.fewest, previous);
    previous = claim.fewest;

    // Played back by the board player, the board on screen is solved in the claimed presses at
    // the fewest, and the board player says so.
    const std::string typed = claim.name.substr(0, claim.name.size() - 4);
    host.Type(typed + "\r");
    RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
    const Solution way = FewestPresses(LightsNow(b));
    ASSERT_TRUE(way.solvable);
    EXPECT_GT(way.presses, 0) << "already solved";
    EXPECT_EQ(way.presses, claim.fewest);
    EXPECT_EQ(Text(40, 2, 20), " Fewest Presses: " + std::to_string(claim.fewest) + (claim.fewest < 10 ? "  " : " "));

    // Won in those presses, the board keeps its record.
    host.Type(typed + "\r" + Presses(way) + "Ann\r\r");
    BoardPlay(settings, b);
    EXPECT_EQ(host.keysleft(), 0u);
    ASSERT_EQ(ReadBoardBytes(FileBytes(claim.name), file), nullptr);
    EXPECT_EQ(file.Best(), claim.fewest);
    EXPECT_EQ(file.champion, "Ann" + std::string(17, ' '));
  }
  EXPECT_EQ(colours, (std::set<std::string>{"1", "2", "3"}));
  EXPECT_EQ(kinds, (std::set<std::string>{"normal", "wildcat"}));
}

// Each sample board as it is shipped, byte for byte (tests/fixtures/samples/): a sample changed in
// its moves, its title or its digits shows here even where its fewest presses stay the same.
TEST_F(SamplesTest, EachSampleHoldsTheBytesItIsShippedWith) {
  PutSampleBoards();
  const std::filesystem::path shipped = std::filesystem::path(FIXTURES_DIR) / "samples";
  std::set<std::string> fixtures;
  for (const auto& entry : std::filesystem::directory_iterator(shipped)) fixtures.insert(entry.path().filename().string());
  EXPECT_EQ(FilesHere(), fixtures);
  for (const std::string& name : fixtures) {
    std::ifstream in(shipped / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(FileBytes(name), bytes) << name;
  }
}

TEST_F(SamplesTest, WhatStandsUnderASampleNameStays) {
  const std::string mine = "Mine\r\n11A 100\r\n\r\n";
  WriteFile("1TWINS.BRD", mine);
  WriteFile("3ring.brd", "not a board");
  ASSERT_EQ(::symlink("nowhere", "5diamond.brd"), 0);
  PutSampleBoards();
  EXPECT_EQ(FileBytes("1TWINS.BRD"), mine);
  EXPECT_FALSE(FileExists("1twins.brd"));
  EXPECT_EQ(FileBytes("3ring.brd"), "not a board");
  struct stat link {};
  ASSERT_EQ(::lstat("5diamond.brd", &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  for (const char* name : {"2five.brd", "4frame.brd", "6goblet.brd"})
    EXPECT_EQ(BoardBytesFault(FileBytes(name)), nullptr) << name;
}

}  // namespace
