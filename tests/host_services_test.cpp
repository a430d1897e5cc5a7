// What the game tells its host beside the screen: each save that put new bytes in place (a host
// whose files live elsewhere writes them through then), the line for the player's shell at once,
// and the code of the board under the board screen.
#include "game_test.h"

#include "modes/modes.h"

class HostServicesTest : public GameTest {};

TEST_F(HostServicesTest, EverySaveThatPutsBytesInPlaceIsToldOnceAndNothingElseIs) {
  struct Case {
    const char* what;
    const char* mode;
    bool write;
    long saves;
  };
  const Case cases[] = {
      {"a new version closed", "w", true, 1},
      {"a file updated in place and closed", "r+", true, 1},
      {"a file read and closed", "r", false, 0},
  };
  WriteFile("board.brd", "Cross\r\n11AGM 100\r\n\r\n");
  for (const Case& c : cases) {
    host.saves = 0;
    TextStream file;
    ASSERT_TRUE(file.Open("board.brd", c.mode)) << c.what;
    if (c.write) file.Put("X");
    EXPECT_EQ(host.saves, 0) << c.what << ": not before the close";
    EXPECT_TRUE(file.Close()) << c.what;
    EXPECT_EQ(host.saves, c.saves) << c.what;
  }
  // A new version thrown away (never closed) is no save.
  host.saves = 0;
  {
    TextStream lost;
    ASSERT_TRUE(lost.Open("other.brd", "w"));
    lost.Put("gone");
  }
  EXPECT_EQ(host.saves, 0);
  EXPECT_FALSE(FileExists("other.brd"));
}

// Saves kept together (a first start's) are told once, when the last batch ends, and only when
// something was saved; each file is in its place from its own close on.
TEST_F(HostServicesTest, SavesInABatchAreToldOnceAtItsEnd) {
  const auto save = [](const char* name, bool keep) {
    TextStream file;
    if (!file.Open(name, "w")) return false;
    file.Put("bytes");
    if (!keep) return false;  // thrown away: never closed
    return file.Close();
  };
  host.saves = 0;
  {
    SaveBatch batch;
    ASSERT_TRUE(save("one.txt", true));
    {
      SaveBatch inner;
      ASSERT_TRUE(save("two.txt", true));
    }
    EXPECT_EQ(host.saves, 0) << "not before the last batch ends";
    EXPECT_EQ(FileBytes("one.txt"), "bytes");
    EXPECT_EQ(FileBytes("two.txt"), "bytes");
  }
  EXPECT_EQ(host.saves, 1);
  {
    SaveBatch nothing;
    save("lost.txt", false);
  }
  EXPECT_EQ(host.saves, 1) << "a batch that saved nothing tells nothing";
  EXPECT_FALSE(FileExists("lost.txt"));
  ASSERT_TRUE(save("three.txt", true));
  EXPECT_EQ(host.saves, 2) << "a save after the batch is told at once again";
}

// The code offered with the board player's board goes when the board player ends.
TEST_F(HostServicesTest, TheBoardsCodeIsWithdrawnWhenItsScreenIsLeft) {
  WriteFile("Cross.brd", "Cross\r\n11AGM 100\r\n\r\n");
  host.Type("Cross\rz");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_TRUE(host.codeshown) << "at the closing pause the code still shows";
  EXPECT_EQ(Row(21), "Code: " + host.offeredcode);
  host.Type("Cross\rz\r");
  BoardPlay(settings, b);
  EXPECT_FALSE(host.codeshown);
}

TEST_F(HostServicesTest, TheLineForTheShellAndTheBoardsCodeReachTheHostAtOnce) {
  SayAfterExit("QUENDARIUM 2026-12-22: 5 presses (fewest 5)");
  EXPECT_EQ(host.resultline, "QUENDARIUM 2026-12-22: 5 presses (fewest 5)");
  EXPECT_EQ(LineAfterExit(), host.resultline);
  const BoardHead head{.title = "Cross", .version = '1', .colours = '1', .moves = "AGM"};
  ShowBoardCode(head);
  EXPECT_EQ(host.offeredcode, BoardCode(head));
  EXPECT_TRUE(host.codeshown);
  EXPECT_EQ(Row(21), "Code: " + BoardCode(head));
}
