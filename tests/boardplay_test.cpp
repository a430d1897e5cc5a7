// The board player: a board rebuilt by replay and played, records kept in the file in place, the
// settings given back at the end, and board files from others checked before they are played.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "board_fixtures.h"
#include "engine/engine.h"
#include "game_test.h"
#include "golden_screen.h"
#include "modes/modes.h"
#include "records/records.h"
#include "console/console.h"
#include "shell/shell.h"

namespace {

const std::string kCross = "Cross\r\n11AGM 100\r\n\r\n";
const std::string kCrossAnn = "Cross\r\n11AGM 3    Ann" + std::string(17, ' ');
const std::string kRetry = "That is not a valid filename.  Try Again? (y/n)";
// The question after a board that is there but cannot be played.
const std::string kAnotherBoard = "Try another board? (y/n)";

std::string Fixture(const std::string& name) { return BoardFixture(name); }

class BoardPlayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
  }

  // Runs the board player to its end with these keys, the closing Enter included; `given` is a
  // board named on the command line.
  void Play(const std::string& keys, const std::string& given = "") {
    host.Type(keys);
    const int open = OpenDescriptors();
    BoardPlay(settings, b, given);
    EXPECT_EQ(host.keysleft(), 0u);
    EXPECT_EQ(OpenDescriptors(), open) << "the board file was left open";
  }

  // The letters of the lights that are on, row by row.
  std::string LightsOn() const {
    std::string on;
    for (int y = 1; y <= 5; ++y)
      for (int x = 1; x <= 5; ++x)
        if (b.status[y][x] != -1) on += b.board[y][x];
    return on;
  }
};

TEST_F(BoardPlayTest, RecordInFewerMovesWritesTheExampleBytes) {
  EXPECT_EQ(Fixture("cross.brd"), kCross);
  WriteFile("Cross.brd", Fixture("cross.brd"));
  host.Type("Cross\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  // The replay has pressed the crosses of A, G and M; the head shows the board's own values.
  EXPECT_EQ(LightsOn(), "AGMNR");
  EXPECT_EQ(Text(20, 1, 5), "Cross");
  EXPECT_EQ(ColourAt(20, 1), 3);
  EXPECT_EQ(Text(50, 1, 18), "ACTIVE COLOURS: \xE2\x96\x88 ");
  EXPECT_EQ(ColourAt(66, 1), settings.lightcolour[1]);
  EXPECT_EQ(Text(67, 1, 4), "    ");
  EXPECT_EQ(Text(40, 3, 18), "     Moves Used: 0");
  EXPECT_EQ(Text(40, 4, 20), "     Best Score: 100");
  EXPECT_EQ(Text(40, 5, 20), "       Champion:    ");
  EXPECT_EQ(Row(22), "MOVE?");

  Play("Cross\ragm" "Ann\r" "\r");
  EXPECT_EQ(FileBytes("Cross.brd"), kCrossAnn);
  EXPECT_EQ(kCrossAnn.size(), 38u);
  EXPECT_EQ(Text(57, 3, 2), "3 ");
  EXPECT_EQ(Text(76, 19, 2), " M");
  EXPECT_EQ(Row(22), "What is more, you are now the greatest of all time!!!!");
  EXPECT_EQ(Row(23), "Please Enter your name, oh brave one: Ann");
  EXPECT_EQ(settings.nocolours, 1);
}

TEST_F(BoardPlayTest, TieIsNotARecord) {
  WriteFile("Cross.brd", Fixture("cross_ann.brd"));
  host.Type("Cross\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(Text(57, 4, 6), "3     ");
  EXPECT_EQ(Text(57, 5, 21), "Ann" + std::string(18, ' '));
  Play("Cross\ragm\r");
  EXPECT_EQ(Row(22), "Unfortunately, there is one even greater than yourself.");
  EXPECT_EQ(Row(23), "And that one is Ann!    ALL HAIL Ann!!!");
  EXPECT_EQ(FileBytes("Cross.brd"), kCrossAnn);
}

TEST_F(BoardPlayTest, BetterRecordReplacesTheChampionWithoutGrowingTheFile) {
  // One: a record of the single press A, already won in 3 moves by a 20-character name.
  WriteFile("One.brd", "One\r\n11A 100\r\n\r\n");
  Play("One\rbba" "ABCDEFGHIJKLMNOPQRST" "\r\r");
  const std::string full = "One\r\n11A 3    ABCDEFGHIJKLMNOPQRST";
  EXPECT_EQ(FileBytes("One.brd"), full);
  EXPECT_EQ(full.size(), 16u + 18u);
  Play("One\raAl\r\r");
  EXPECT_EQ(FileBytes("One.brd"), "One\r\n11A 1    Al" + std::string(18, ' '));
}

TEST_F(BoardPlayTest, HundredMovesOrMoreAgainstNoChampionSplitsTheClosingLine) {
  WriteFile("Cross.brd", kCross);
  Play("Cross\r" + std::string(98, 'y') + "agm\r");
  EXPECT_EQ(Text(57, 3, 4), "101 ");
  EXPECT_EQ(Row(22), "Unfortunately, there is one even greater than yourself.");
  EXPECT_EQ(Row(23), "And that one is");
  EXPECT_EQ(Row(24), "!    ALL HAIL");
  EXPECT_EQ(Text(1, 25, 4), "!!! ");
  EXPECT_EQ(Text(49, 25, 29), "Press ENTER to continue . . .");
  EXPECT_EQ(FileBytes("Cross.brd"), kCross);
}

// A board with every light off is said to be solved already, not to need 0 presses. Giving up is
// never a win, even on such a board, and a press taken back does not make one; pressing back to
// it is.
TEST_F(BoardPlayTest, ABoardAlreadySolvedIsSaidSoAndZOnItWinsNothing) {
  const std::string empty = "Empty\r\n11 100\r\n\r\n";
  WriteFile("Empty.brd", empty);
  host.Type("Empty\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(Text(40, 2, 32), " Fewest Presses: already solved ");
  EXPECT_EQ(Row(23), "This board is already solved: all its lights are off.");
  EXPECT_EQ(Row(22), "MOVE?");
  for (const std::string keys : {"Empty\rz\r", "Empty\ra\bz\r", "Empty\rab!z\r"}) {
    Play(keys);
    EXPECT_EQ(Row(22), "This task was obviously beyond your abilities, train hard and . . .");
    EXPECT_EQ(Row(20), "");
    EXPECT_EQ(FileBytes("Empty.brd"), empty);
  }
  Play("Empty\raaZed\r\r");
  EXPECT_EQ(Row(20), "You used 2 presses on a board that was solved already.");
  EXPECT_EQ(FileBytes("Empty.brd"), "Empty\r\n11 2    Zed" + std::string(17, ' '));
}

// Backspace takes back the last press and its move, '!' every press: the moves used are the
// presses that stand, and a record is the length of the way that solved the board.
TEST_F(BoardPlayTest, BackspaceAndStartingAgainTakePressesAndTheirMovesBack) {
  struct Case {
    std::string presses;  // on Cross, whose three presses are A, G and M
    int moves;            // the moves used when it is solved
  };
  const Case cases[] = {
      {"ab\bgm", 3},
      {"\b\bagyx\b\bm", 3},  // nothing to take back at the start
      {"amy!agm", 3},
      {"ay!\b\bagm", 3},       // nothing left to take back after '!'
      {"ag\bgbbm", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses);
    WriteFile("Cross.brd", kCross);
    Play("Cross\r" + c.presses + "Ann\r\r");
    EXPECT_EQ(Text(57, 3, 2), std::to_string(c.moves) + " ");
    EXPECT_EQ(FileBytes("Cross.brd"), "Cross\r\n11AGM " + std::to_string(c.moves) + "    Ann" + std::string(17, ' '));
  }
  // Taken back, the screen is as it stood before the press: lights, moves used and last move.
  WriteFile("Cross.brd", kCross);
  struct Back {
    std::string before, after;
  };
  for (const Back& back : {Back{"", "y\b"}, Back{"a", "y\b"}, Back{"ab", "c\b"}, Back{"", "ab!"},
                           Back{"", "abc\b\b!"}, Back{"x", "x\b\bx"}}) {
    SCOPED_TRACE(back.before + "+" + back.after);
    host.Type("Cross\r" + back.before);
    RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
    const std::string picture = ScreenPicture();
    host.Type("Cross\r" + back.before + back.after);
    RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
    EXPECT_EQ(ScreenPicture(), picture);
  }
  EXPECT_EQ(Row(4), "Backspace takes a press back                Best Score: 100");
  EXPECT_EQ(Row(5), "'!' starts the board again                    Champion:");
}

TEST_F(BoardPlayTest, GivingUpLeavesTheBoardAsItWas) {
  WriteFile("Cross.brd", kCross);
  Play("Cross\raz\r");
  EXPECT_EQ(Row(22), "This task was obviously beyond your abilities, train hard and . . .");
  EXPECT_EQ(Text(57, 3, 2), "1 ");
  EXPECT_EQ(FileBytes("Cross.brd"), kCross);
}

TEST_F(BoardPlayTest, WildcatBoardIsRebuiltLightByLightAndPlayedWithCrosses) {
  WriteFile("Pair.brd", Fixture("wild_ab.brd"));
  host.Type("Pair\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(LightsOn(), "AB");
  // No presses switch A and B off together: the player is told before play and may go on.
  EXPECT_EQ(Row(23), kUnwinnableBoard);
  EXPECT_EQ(Row(22), "Play it anyway? (y/n)");
  // A cross on A puts A and B out and F on; the board is not solved.
  host.Type("Pair\rya");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(LightsOn(), "F");
  EXPECT_EQ(Row(23), kUnwinnableBoard);
  Play("Pair\ryaz\r");
}

TEST_F(BoardPlayTest, ThreeColourBoardIsPlayedWithThreeColoursAndTheSettingStaysAsItWas) {
  settings.nocolours = 1;
  WriteFile("Tri.brd", Fixture("three.brd"));
  host.Type("Tri\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(b.boardcolours, 3);
  EXPECT_EQ(settings.nocolours, 1) << "the board's count is the board's, not the setting's";
  EXPECT_EQ(Text(50, 1, 22), "ACTIVE COLOURS: \xE2\x96\x88 \xE2\x96\x88 \xE2\x96\x88 ");
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(ColourAt(64 + 2 * i, 1), settings.lightcolour[i]);
  EXPECT_EQ(LightsOn(), "ABF");
  EXPECT_EQ(ColourAt(25, 8), settings.lightcolour[1]);
  // Three more presses of A move A, B and F through colours 2 and 3 to off.
  Play("Tri\raaaTrio\r\r");
  EXPECT_EQ(FileBytes("Tri.brd"), "Tri\r\n13A 3    Trio" + std::string(16, ' '));
  EXPECT_EQ(settings.nocolours, 1);
}

TEST_F(BoardPlayTest, NamesAreMatchedWithoutRegardToCase) {
  WriteFile("Cross.brd", kCross);
  Play("cROSS\ragmAnn\r\r");
  EXPECT_EQ(FileBytes("Cross.brd"), kCrossAnn);
}

TEST_F(BoardPlayTest, RetryQuestionTakesOnlyYOrN) {
  WriteFile("Cross.brd", kCross);
  host.Type("Nosuch\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(Row(22), kRetry);
  EXPECT_EQ(TheScreen().column(), 49);
  Play("Nosuch\rxq\x1BYCross\rz\r");
  EXPECT_EQ(Row(22), "This task was obviously beyond your abilities, train hard and . . .");
  settings.nocolours = 2;
  Play("Nosuch\rn\r");
  EXPECT_EQ(Row(22), kRetry);
  EXPECT_EQ(Text(49, 25, 29), "Press ENTER to continue . . .");
  EXPECT_EQ(settings.nocolours, 2);
  EXPECT_EQ(FileBytes("Cross.brd"), kCross);
}

TEST_F(BoardPlayTest, LongTitleIsReadWholeAndTheLegendCoversItsEnd) {
  WriteFile("Long.brd", Fixture("long_title.brd"));
  host.Type("Long\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(Text(20, 1, 30), std::string(30, 'T'));
  EXPECT_EQ(Text(50, 1, 16), "ACTIVE COLOURS: ");
  EXPECT_EQ(Text(66, 1, 5), "\xE2\x96\x88 \xE2\x96\x88  ");  // two colours: the digit after the title
  EXPECT_EQ(LightsOn(), "ABFNRSTX");  // the crosses of A and S
  EXPECT_EQ(Text(57, 4, 3), "100");
}

TEST_F(BoardPlayTest, TitleAndChampionBytesAreDrawnAsTheirGlyphs) {
  WriteFile("Glyph.brd", Fixture("glyph_title.brd"));
  host.Type("Glyph\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(Text(20, 1, 11), "╔═ Café «¢»");
  EXPECT_EQ(Text(57, 5, 4), "Ääns");
  EXPECT_EQ(Text(57, 4, 1), "7");
}

// Files other systems save with bare line feeds are played; a record writes the usual tail.
TEST_F(BoardPlayTest, LineFeedOnlyBoardIsPlayedAndGetsTheUsualTail) {
  WriteFile("Cross.brd", Fixture("lf_only.brd"));
  Play("Cross\ragmAnn\r\r");
  EXPECT_EQ(FileBytes("Cross.brd"), "Cross\n11AGM 3    Ann" + std::string(17, ' '));
}

TEST_F(BoardPlayTest, TailOfAnotherFormIsCutAfterTheTwoFields) {
  WriteFile("One.brd", "One\r\n11A 5    Bob" + std::string(17, ' ') + "\r\n\r\n");
  Play("One\raAl\r\r");
  EXPECT_EQ(FileBytes("One.brd"), "One\r\n11A 1    Al" + std::string(18, ' '));
  // A best score with its line end, beside a champion: the same 25 bytes result.
  WriteFile("One.brd", "One\r\n11A 5\nBob" + std::string(17, ' '));
  Play("One\raAl\r\r");
  EXPECT_EQ(FileBytes("One.brd"), "One\r\n11A 1    Al" + std::string(18, ' '));
}

// Every damaged or hostile file is refused with what is wrong with it, left as it was, and the
// player is asked to try again.
TEST_F(BoardPlayTest, DamagedAndHostileBoardsAreRefusedUntouched) {
  settings.nocolours = 2;
  for (const DamagedBoard& c : kDamagedBoards) {
    SCOPED_TRACE(c.file);
    const std::string bytes = Fixture(std::string("damaged/") + c.file);
    EXPECT_TRUE(bytes.size() > 0 || std::string(c.file) == "empty.brd");
    WriteFile("Bad.brd", bytes);
    ClearScreen();
    Play("Bad\rn\r");
    EXPECT_EQ(Row(23), std::string("Bad.brd cannot be played: ") + c.fault + ".");
    EXPECT_EQ(Row(22), kAnotherBoard);
    EXPECT_EQ(FileBytes("Bad.brd"), bytes);
    EXPECT_EQ(settings.nocolours, 2);
    EXPECT_EQ(Row(8), "");  // the board screen never came up
  }
}

TEST_F(BoardPlayTest, EveryCutOfAGoodBoardIsRefused) {
  for (const std::string& whole : {kCross, kCrossAnn}) {
    for (size_t length = 0; length < whole.size(); ++length) {
      SCOPED_TRACE(length);
      const std::string bytes = whole.substr(0, length);
      WriteFile("Cut.brd", bytes);
      Play("Cut\rn\r");
      EXPECT_EQ(Row(23).rfind("Cut.brd cannot be played: ", 0), 0u) << Row(23);
      EXPECT_EQ(Row(22), kAnotherBoard);
      EXPECT_EQ(FileBytes("Cut.brd"), bytes);
    }
  }
}

TEST_F(BoardPlayTest, LinksAndOtherKindsOfFileAreRefused) {
  WriteFile("Real.brd", kCross);
  ASSERT_EQ(::symlink("Real.brd", "Link.brd"), 0);
  std::filesystem::create_directory("Dir.brd");
  ASSERT_EQ(::mkfifo("Pipe.brd", 0600), 0);
  for (const char* name : {"Link", "Dir", "Pipe"}) {
    SCOPED_TRACE(name);
    Play(std::string(name) + "\rn\r");
    EXPECT_EQ(Row(23), std::string(name) + ".brd cannot be played: it is not a plain file.");
    EXPECT_EQ(Row(22), kAnotherBoard);
  }
  EXPECT_EQ(FileBytes("Real.brd"), kCross);
  EXPECT_TRUE(std::filesystem::is_symlink("Link.brd"));
}

TEST_F(BoardPlayTest, TheFewestPressesStandBesideTheOtherLabels) {
  WriteFile("Cross.brd", kCross);
  host.Type("Cross\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(Text(40, 2, 19), " Fewest Presses: 3 ");
  EXPECT_TRUE(ScreenMatches("boardplay_fewest"));
  // Three colours: the one press of A takes three more of A.
  WriteFile("Tri.brd", Fixture("three.brd"));
  host.Type("Tri\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(Text(40, 2, 19), " Fewest Presses: 3 ");
}

TEST_F(BoardPlayTest, AWinSaysWhetherItMatchedTheFewestPresses) {
  struct Case {
    std::string board;
    std::string keys;
    std::string said;  // row 20 after the win
  };
  const Case cases[] = {
      {kCross, "Cross\ragmAnn\r\r", "You matched the fewest presses (3)."},
      {kCrossAnn, "Cross\rbbagm\r", "You used 5 presses; the fewest are 3."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteFile("Cross.brd", c.board);
    ClearScreen();
    Play(c.keys);
    EXPECT_EQ(Row(20), c.said);
  }
  // Giving up says nothing of it.
  WriteFile("Cross.brd", kCross);
  ClearScreen();
  Play("Cross\raz\r");
  EXPECT_EQ(Row(20), "");
}

// A code too long for row 21 alone takes row 20 as well: how the win stands to the fewest
// presses is then said on row 24, and the code and the sentence both stay whole.
TEST_F(BoardPlayTest, AWinBesideALongCodeLeavesTheCodeWhole) {
  const BoardHead head{std::string(40, 'T'), '1', '1', "ABCDEFGHIJKLMNOPQ"};
  const std::string code = BoardCode(head);
  ASSERT_GT(code.size(), 74u);
  WriteFile("Long.brd", BoardFileBytes(head));
  // The same seventeen presses switch the board off again.
  Play("Long\rabcdefghijklmnopqAnn\r\r");
  EXPECT_EQ(Text(1, 20, 80) + Row(21), "Code: " + code);
  const Solution fewest = FewestPresses(LightsAfter(head.moves, 1));
  EXPECT_EQ(Row(24), fewest.presses == 17 ? "You matched the fewest presses (17)."
                                          : "You used 17 presses; the fewest are " +
                                                std::to_string(fewest.presses) + ".");
}

// With the light numbers asked for, every lit light of a three-colour board shows its colour's
// number on either side of its letter, in its colour; the off lights keep their bars.
TEST_F(BoardPlayTest, NumberedLightsShowTheirColoursNumber) {
  WriteFile("Three.brd", BoardFileBytes({"Three", '1', '3', "AGMG"}));
  settings.numberedlights = true;
  host.Type("Three\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(Text(25, 8, 27), "1A1   3B3   \u258cC\u2590   \u258cD\u2590   \u258cE\u2590");
  EXPECT_EQ(Text(25, 10, 27), "3F3   2G2   3H3   \u258cI\u2590   \u258cJ\u2590");
  EXPECT_EQ(Text(25, 12, 27), "\u258cK\u2590   3L3   1M1   1N1   \u258cO\u2590");
  EXPECT_EQ(Text(25, 14, 27), "\u258cP\u2590   \u258cQ\u2590   1R1   \u258cS\u2590   \u258cT\u2590");
  EXPECT_TRUE(ScreenMatches("boardplay_numbered"));
}

TEST_F(BoardPlayTest, TheNewRecordShowsOnceItIsWritten) {
  WriteFile("Cross.brd", kCross);
  Play("Cross\ragmAnn\r\r");
  EXPECT_EQ(Text(57, 4, 5), "3    ");
  EXPECT_EQ(Text(57, 5, 20), "Ann" + std::string(17, ' '));
  EXPECT_TRUE(ScreenMatches("boardplay_record"));
  // A better record over a longer name leaves no trace of the old one on screen either.
  WriteFile("Cross.brd", "Cross\r\n11AGM 9    ABCDEFGHIJKLMNOPQRST");
  Play("Cross\ragmBo\r\r");
  EXPECT_EQ(Text(57, 4, 5), "3    ");
  EXPECT_EQ(Text(57, 5, 21), "Bo" + std::string(19, ' '));
}

TEST_F(BoardPlayTest, ABoardNobodyCanWinIsAnnouncedAndMayBeLeftBeforePlay) {
  const std::string pair = Fixture("wild_ab.brd");
  WriteFile("Pair.brd", pair);
  host.Type("Pair\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(Text(40, 2, 21), " Fewest Presses: none");
  EXPECT_TRUE(ScreenMatches("boardplay_unwinnable"));
  Play("Pair\rxn\r");
  EXPECT_EQ(Row(22), "");
  EXPECT_EQ(Row(23), kUnwinnableBoard);
  EXPECT_EQ(Text(57, 3, 2), "0 ");
  EXPECT_EQ(Text(49, 25, 29), "Press ENTER to continue . . .");
  EXPECT_EQ(FileBytes("Pair.brd"), pair);
}

// A board its owner made read-only is not offered, whoever plays, root included: no record can be
// written into it.
TEST_F(BoardPlayTest, ABoardWithoutItsOwnersWriteBitIsNotOfferedToAnyone) {
  WriteFile("Cross.brd", kCross);
  ASSERT_EQ(::chmod("Cross.brd", 0444), 0);
  Play("Cross\rn\r");
  EXPECT_EQ(Row(23), "Cross.brd cannot be played: it cannot be written.");
  EXPECT_EQ(Row(22), kAnotherBoard);
  EXPECT_EQ(Row(8), "");
  EXPECT_EQ(FileBytes("Cross.brd"), kCross);
}

TEST_F(BoardPlayTest, AHugeBoardIsRefusedAtOnceWithoutBeingRead) {
  WriteFile("Huge.brd", kCross);
  std::filesystem::resize_file("Huge.brd", 1ull << 30);
  WriteFile("Over.brd", kCross + std::string(128 - kCross.size() + 1, '\n'));
  const auto start = std::chrono::steady_clock::now();
  Play("Huge\ry" "Over\rn\r");
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(ms, 100.0);
  EXPECT_EQ(Row(23), "Over.brd cannot be played: it is longer than any board.");
  EXPECT_EQ(std::filesystem::file_size("Huge.brd"), 1ull << 30);
}

// The board file is changed under the player between the choice and the record: the record lands
// where the bytes that were checked and played say, in that board, or nowhere.
TEST_F(BoardPlayTest, ARecordIsWrittenOnlyIntoTheBoardThatWasPlayed) {
  struct Case {
    const char* name;
    std::string meanwhile;  // what the file holds by the time the board is solved
    std::string after;      // and after the record
    std::string row22;
  };
  const std::string other = "Another cross\r\n11AGM 100\r\n\r\n";
  const Case cases[] = {
      {"another board under the name", other, other,
       "Cross.brd no longer holds the board you played: no record can be kept."},
      // Boards that differ from the one played only late in the head, each the same length.
      {"the same title, its title's last letter changed", "Crosz\r\n11AGM 100\r\n\r\n",
       "Crosz\r\n11AGM 100\r\n\r\n", "Cross.brd no longer holds the board you played: no record can be kept."},
      {"the same title, two colours", "Cross\r\n12AGM 100\r\n\r\n", "Cross\r\n12AGM 100\r\n\r\n",
       "Cross.brd no longer holds the board you played: no record can be kept."},
      {"the same title, its last move another light", "Cross\r\n11AGN 100\r\n\r\n",
       "Cross\r\n11AGN 100\r\n\r\n", "Cross.brd no longer holds the board you played: no record can be kept."},
      {"the same board, another record in its tail", kCrossAnn, kCrossAnn,
       "Unfortunately, there is one even greater than yourself."},
      {"the same board, unchanged", kCross, "Cross\r\n11AGM 3    Bea" + std::string(17, ' '),
       "What is more, you are now the greatest of all time!!!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("Cross.brd", kCross);
    bool changed = false;
    // Once the board is up and waits for the first move, the file is changed in place.
    host.onkeysrunout = [&] {
      if (changed) return;
      changed = true;
      WriteFile("Cross.brd", c.meanwhile);
      host.Type("agmBea\r\r");
    };
    host.Type("Cross\r");
    BoardPlay(settings, b);
    host.onkeysrunout = nullptr;
    EXPECT_EQ(FileBytes("Cross.brd"), c.after);
    EXPECT_EQ(Row(22), c.row22);
  }
}

// A board named by a long path that another board replaces while it is played: the message
// names the file cut to fit its row, and the screen keeps its place.
TEST_F(BoardPlayTest, ALongPathInAMessageIsCutToItsRow) {
  const std::string folder = "a-folder-whose-name-takes-the-path-past-the-end-of-a-row";
  std::filesystem::create_directory(folder);
  const std::string name = "a-board-with-a-name-that-goes-on-and-on-and-on.brd";
  const std::string path = (directory / folder / name).string();
  ASSERT_GE(path.size(), 100u);
  struct Case {
    const char* when;
    std::string keys;   // typed before the file changes, and after it
    std::string after;
    std::string row22;
  };
  const Case cases[] = {
      {"while the board is played", "", "agm\r",
       "a-board-with-a-... no longer holds the board you played: no record can be kept."},
      {"while the name is typed", "agmBe", "a\r\r",
       "a-board-wi... no longer holds the board you played: your record is not written."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    WriteFile(folder + "/" + name, kCross);
    bool changed = false;
    host.onkeysrunout = [&] {
      if (changed) return;
      changed = true;
      WriteFile(folder + "/" + name, "Another cross\r\n11AGM 100\r\n\r\n");
      host.Type(c.after);
    };
    host.Type(c.keys);
    BoardPlay(settings, b, path);
    host.onkeysrunout = nullptr;
    EXPECT_EQ(Row(22), c.row22);
    EXPECT_LE(Row(22).size(), 79u);
    EXPECT_EQ(Text(20, 1, 5), "Cross");  // the board screen has not scrolled
  }
}

// Escape at the name prompt leaves for the menu at once: no pause, nothing changed.
TEST_F(BoardPlayTest, EscapeAtTheNamePromptGoesStraightBackToTheMenu) {
  WriteFile("Cross.brd", kCross);
  settings.nocolours = 2;
  for (const std::string keys : {"\x1B", "Cro\x1B", "Nosuch\ry\x1B"}) {
    SCOPED_TRACE(keys);
    Play(keys);  // ends with the last key: no Enter is asked for
    EXPECT_NE(Text(49, 25, 5), "Press");
    EXPECT_EQ(settings.nocolours, 2);
  }
  EXPECT_EQ(FileBytes("Cross.brd"), kCross);
}

// A board named on the command line, by a path outside the game directory, under any name.
TEST_F(BoardPlayTest, ABoardGivenByItsPathIsPlayedAtOnceAndKeepsItsRecordInItsOwnFile) {
  std::filesystem::create_directory("elsewhere");
  WriteFile("elsewhere/my cross.BRD", kCross);
  WriteFile("Cross.brd", kCross);
  const std::string path = (directory / "elsewhere" / "my cross.BRD").string();
  host.Type("");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b, path); });
  EXPECT_EQ(Row(22), "MOVE?");
  EXPECT_EQ(Text(20, 1, 5), "Cross");
  EXPECT_EQ(LightsOn(), "AGMNR");
  Play("agmAnn\r\r", path);
  EXPECT_EQ(FileBytes("elsewhere/my cross.BRD"), kCrossAnn);
  EXPECT_EQ(FileBytes("Cross.brd"), kCross);
}

// The same checks and refusals as for a typed name; after the retry question the prompt asks
// for a board of the game directory.
TEST_F(BoardPlayTest, ABoardGivenByItsPathIsRefusedAsATypedOneWouldBe) {
  WriteFile("Cross.brd", kCross);
  std::filesystem::create_directory("from");
  const std::string bad = Fixture("damaged/version_3.brd");
  WriteFile("from/bad.brd", bad);
  ASSERT_EQ(::symlink("../Cross.brd", "from/link.brd"), 0);
  const std::string longname = std::string(60, 'L') + ".brd";
  WriteFile("from/" + longname, bad);
  const auto from = [&](const std::string& name) { return (directory / "from" / name).string(); };

  Play("n\r", from("bad.brd"));
  EXPECT_EQ(Row(23), "bad.brd cannot be played: the version digit is not 1 or 2.");
  EXPECT_EQ(Row(22), kAnotherBoard);
  EXPECT_EQ(FileBytes("from/bad.brd"), bad);

  // The name is shown without its folders, cut short: the message keeps to rows 23 and 24.
  Play("n\r", from(longname));
  EXPECT_EQ(Text(1, 23, 80) + Row(24), std::string(37, 'L') + "... cannot be played: the version digit is not 1 or 2.");
  EXPECT_EQ(Row(25), std::string(48, ' ') + "Press ENTER to continue . . .");

  // A board it may read but not write, behind a link or read-only, is played without a record.
  WriteFile("from/readonly.brd", kCross);
  std::filesystem::permissions(directory / "from/readonly.brd", std::filesystem::perms::owner_read);
  for (const std::string name : {"link.brd", "readonly.brd"}) {
    SCOPED_TRACE(name);
    Play("agm\r", from(name));
    EXPECT_EQ(Row(22), name + " cannot be written: your record is not kept.");
  }
  EXPECT_EQ(FileBytes("Cross.brd"), kCross);
  EXPECT_EQ(FileBytes("from/readonly.brd"), kCross);

  host.Type("x");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b, from("missing.brd")); });
  EXPECT_EQ(Row(22), kRetry);
  Play("yCross\rz\r", from("missing.brd"));
  EXPECT_EQ(Row(22), "This task was obviously beyond your abilities, train hard and . . .");
}

}  // namespace
