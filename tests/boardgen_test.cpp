// The board designer: what the record keeps of the presses, the bytes of the board file, the
// screen while designing, and a save that fails without losing the design.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game_test.h"
#include "golden_screen.h"
#include "modes/modes.h"
#include "records/records.h"
#include "console/console.h"
#include "shell/shell.h"

namespace {

class BoardGenTest : public GameTest {
 protected:
  // Designs a board in `version` with the file name and title "Cross", the given presses, and
  // Enter for the closing pause; a board kept under the name is replaced.
  void Design(int version, const std::string& presses, const std::string& name = "Cross") {
    host.Type(name + "\r" + (NameTaken(name + ".brd") ? "y" : "") + "Cross\r" + presses + "\r");
    BoardGen(static_cast<BoardVersion>(version), settings, b);
    EXPECT_EQ(host.keysleft(), 0u);
  }

  // The letters between the colours digit and the space of a board titled "Cross".
  std::string RecordOf(const std::string& bytes) const {
    const size_t start = std::string("Cross\r\n11").size();
    return bytes.substr(start, bytes.find(' ', start) - start);
  }

  // The names in the test's directory, sorted.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(BoardGenTest, RecordKeepsWhatThePressesLeaveOnTheBoard) {
  struct Case {
    short colours;
    std::string presses;
    std::string record;
  };
  const Case cases[] = {
      {1, "abbbz", "AB"},  // B B cancel each other; the third B stays
      {1, "aazy", ""},     // A A leave every light off (and saved all the same)
      {1, "aaaz", "A"},
      {1, "abaz", "ABA"},  // only a press of the very last letter cancels
      {1, "abbazy", ""},   // after B B the last letter is A again
      {2, "aaz", "AA"},    // with two colours a second press moves A on again
      {3, "aaaz", "AAA"},
      {1, "AgMz", "AGM"},  // stored in upper case whichever case was typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses + " with " + std::to_string(c.colours) + " colours");
    settings.nocolours = c.colours;
    Design(1, c.presses);
    std::string bytes = FileBytes("Cross.brd");
    EXPECT_EQ(RecordOf(bytes), c.record);
    EXPECT_EQ(bytes.size(), 17u + c.record.size());
    // The designed board is the record pressed once letter by letter on an empty board.
    signed char designed[7][7];
    std::copy(&b.status[0][0], &b.status[0][0] + 49, &designed[0][0]);
    InitBoard(b, settings.nocolours);
    for (char letter : c.record) {
      int y = (letter - 'A') / 5 + 1, x = (letter - 'A') % 5 + 1;
      Update(b, y, x, settings.lightcolour);
      Update(b, y + 1, x, settings.lightcolour);
      Update(b, y - 1, x, settings.lightcolour);
      Update(b, y, x + 1, settings.lightcolour);
      Update(b, y, x - 1, settings.lightcolour);
    }
    EXPECT_TRUE(std::equal(&b.status[0][0], &b.status[0][0] + 49, &designed[0][0]));
  }
}

TEST_F(BoardGenTest, TheThirtyNinthPressEndsTheDesignWithoutZ) {
  settings.nocolours = 1;
  std::string presses, record;
  for (int i = 0; i < 39; ++i) {
    presses += "ab"[i % 2];
    record += "AB"[i % 2];
  }
  Design(1, presses);  // had the design gone on, it would have taken the pause's Enter
  EXPECT_EQ(RecordOf(FileBytes("Cross.brd")), record);
  EXPECT_EQ(Text(67, 2, 2), "39");
  EXPECT_EQ(Text(49, 25, 29), "Press ENTER to continue . . .");
}

TEST_F(BoardGenTest, FileBytesOfNormalAndWildcatBoardsWithEachColourCount) {
  struct Case {
    int version;
    short colours;
    std::string presses;
    std::string bytes;
  };
  const std::string tail = " 100\r\n\r\n";
  const Case cases[] = {
      {1, 1, "agmz", "Cross\r\n11AGM" + tail},
      // Lights set one by one that no presses switch off: saved when the designer says so.
      {2, 1, "agmzy", "Cross\r\n21AGM" + tail},
      {1, 2, "agmz", "Cross\r\n12AGM" + tail},
      {2, 3, "aazy", "Cross\r\n23AA" + tail},
      // An empty record leaves every light off: saved when the designer says so.
      {1, 3, "zy", "Cross\r\n13" + tail},
      {2, 1, "zy", "Cross\r\n21" + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.colours) + " " + c.presses);
    settings.nocolours = c.colours;
    Design(c.version, c.presses);
    EXPECT_EQ(FileBytes("Cross.brd"), c.bytes);
  }
  // The example of the board format, byte for byte: 20 bytes.
  EXPECT_EQ(std::string("Cross\r\n11AGM" + tail).size(), 20u);
}

TEST_F(BoardGenTest, NormalVersionShowsDepthAndLastMoveAndEchoesTheLetters) {
  settings.nocolours = 1;
  host.Type("Cross\rCross\rab");
  RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kNormal, settings, b); });
  EXPECT_EQ(Row(22), "MOVE?");
  EXPECT_EQ(Text(50, 2, 19), "          Depth: 2 ");
  EXPECT_EQ(Text(76, 19, 2), " B");
  // Cancelling B brings the depth down and A back as the last move.
  host.Type("Cross\rCross\rabb");
  RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kNormal, settings, b); });
  EXPECT_EQ(Text(67, 2, 2), "1 ");
  EXPECT_EQ(Text(76, 19, 2), " A");
  host.Type("Cross\rCross\rabbcz\r");
  BoardGen(BoardVersion::kNormal, settings, b);
  EXPECT_EQ(Row(22), "Writing to file . . . A C");
  EXPECT_EQ(Text(49, 25, 29), "Press ENTER to continue . . .");
  EXPECT_EQ(host.tones().back(), (ToneStep{300, 42}));
}

TEST_F(BoardGenTest, EmptyDesignShowsDepthZeroAndABlankLastMove) {
  settings.nocolours = 1;
  Design(1, "zy");
  EXPECT_EQ(Text(67, 2, 2), "0 ");
  EXPECT_EQ(Text(76, 19, 2), "  ");
  EXPECT_EQ(FileBytes("Cross.brd"), "Cross\r\n11 100\r\n\r\n");  // t + 12 bytes
}

TEST_F(BoardGenTest, WildcatVersionPressesOneLightAndShowsNoCounters) {
  settings.nocolours = 1;
  host.Type("Cross\rCross\rm");
  RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kWildcat, settings, b); });
  EXPECT_EQ(b.status[3][3], 1);
  EXPECT_EQ(b.status[2][3], -1);
  EXPECT_EQ(b.status[4][3], -1);
  EXPECT_EQ(b.status[3][2], -1);
  EXPECT_EQ(b.status[3][4], -1);
  EXPECT_EQ(Text(50, 2, 12), "WILDCAT MODE");
  EXPECT_EQ(Text(62, 2, 19), std::string(19, ' '));
  EXPECT_EQ(Text(76, 19, 5), std::string(5, ' '));
  EXPECT_EQ(Text(1, 3, 27), "----press 'z' when done----");
}

TEST_F(BoardGenTest, PromptsStandWhereTypingBegins) {
  settings.nocolours = 1;
  host.Type("Cro");
  RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kNormal, settings, b); });
  EXPECT_EQ(Row(22), "Please Enter the filename of your board: Cro");
  EXPECT_EQ(TheScreen().column(), 45);
  host.Type("Cross\rTi");
  RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kNormal, settings, b); });
  EXPECT_EQ(Row(22), "Please Enter the title of your board: Ti");
  EXPECT_EQ(TheScreen().column(), 41);
}

TEST_F(BoardGenTest, ReplacesABoardWhoseNameDiffersOnlyInCaseAndSavesNewOnesAsTyped) {
  settings.nocolours = 1;
  WriteFile("CROSS.brd", "Old\r\n11A 100\r\n\r\n");
  Design(1, "agmz", "cross");
  EXPECT_EQ(FileBytes("CROSS.brd"), "Cross\r\n11AGM 100\r\n\r\n");
  EXPECT_EQ(FileNames(), std::vector<std::string>{"CROSS.brd"});
  Design(1, "zy", "MyBoard");
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"CROSS.brd", "MyBoard.brd"}));
}

// A name under which something is kept already, in any case of its letters, is asked about: what
// it holds is said, n goes back to the name with the file untouched, y replaces it.
TEST_F(BoardGenTest, ATakenNameSaysWhatItHoldsAndIsReplacedOnlyOnY) {
  settings.nocolours = 1;
  struct Case {
    std::string file, bytes;  // what is kept, by its name on disk
    std::string typed;
    std::string row22, row23, row24;
  };
  const std::string ann = "Twins\r\n11AG 5    Ann" + std::string(17, ' ');
  const Case cases[] = {
      {"1TWINS.brd", ann, "1twins", "1TWINS.brd is taken.  Replace it? (y/n)", "It holds \"Twins\".",
       "Its record: 5 presses, by Ann."},
      {"Cross.brd", "Cross\r\n11AGM 100\r\n\r\n", "Cross.BRD", "Cross.brd is taken.  Replace it? (y/n)",
       "It holds \"Cross\".", "Nobody has solved it yet."},
      {"junk.brd", "Junk\r\n", "JUNK", "junk.brd is taken.  Replace it? (y/n)",
       "It is no board to play: it ends before the version digit.", ""},
      // A record with no name beside it: the champion field is an empty line.
      {"Blank.brd", "Blank\r\n11A 1\r\n\r\n", "blank", "Blank.brd is taken.  Replace it? (y/n)",
       "It holds \"Blank\".", "Its record: 1 press, by someone."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WriteFile(c.file, c.bytes);
    host.Type(c.typed + "\r");
    RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kNormal, settings, b); });
    EXPECT_EQ(Row(22), c.row22);
    EXPECT_EQ(Row(23), c.row23);
    EXPECT_EQ(Row(24), c.row24);
    if (c.file == "1TWINS.brd") {
      Statement(1);  // the listing's head names the test's own folder, another each run
      EXPECT_TRUE(ScreenMatches("designer_name_taken"));
    }
    // Other keys are passed over; n goes back to the name, and another name is free.
    host.Type(c.typed + "\rxn");
    RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kNormal, settings, b); });
    EXPECT_EQ(Row(22), "Please Enter the filename of your board:");
    EXPECT_EQ(Row(23), "");
    EXPECT_EQ(Row(24), "");
    host.Type(c.typed + "\rnFree\rCross\ragmz\r");
    BoardGen(BoardVersion::kNormal, settings, b);
    EXPECT_EQ(host.keysleft(), 0u);
    EXPECT_EQ(FileBytes(c.file), c.bytes);
    EXPECT_EQ(FileBytes("Free.brd"), "Cross\r\n11AGM 100\r\n\r\n");
    std::filesystem::remove("Free.brd");
    // y replaces it, under its own name.
    host.Type(c.typed + "\ryCross\ragmz\r");
    BoardGen(BoardVersion::kNormal, settings, b);
    EXPECT_EQ(host.keysleft(), 0u);
    EXPECT_EQ(FileBytes(c.file), "Cross\r\n11AGM 100\r\n\r\n");
    EXPECT_EQ(FileNames(), std::vector<std::string>{c.file});
    std::filesystem::remove(c.file);
  }
  // A folder of a board's name is no board either; replacing it fails as any failed save does.
  std::filesystem::create_directory("Dir.brd");
  host.Type("Dir\r");
  RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kNormal, settings, b); });
  EXPECT_EQ(Row(23), "It is no board to play: it is not a plain file.");
  host.Type("Dir\ryCross\ragmz");
  RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kNormal, settings, b); });
  EXPECT_EQ(Row(22), "Dir.brd could not be written.  Try another name? (y/n)");
}

// What stands under the name is looked at again when the design is saved: a board another copy
// of the game saved there meanwhile, or a change to the one the designer agreed to replace, is
// asked about again; a board deleted meanwhile leaves the name free.
TEST_F(BoardGenTest, WhatIsSavedUnderTheNameMeanwhileIsAskedAboutAgain) {
  settings.nocolours = 1;
  const std::string theirs = "Theirs\r\n11B 100\r\n\r\n";
  const std::string record = "Theirs\r\n11B 1    Ann" + std::string(17, ' ');
  const std::string mine = "Mine\r\n11AGM 100\r\n\r\n";
  struct Case {
    const char* what;
    std::string before;    // Cross.brd when the name is typed ("" for none)
    std::string start;     // the keys up to the design's last press
    std::string meanwhile; // Cross.brd as another copy leaves it ("" deleted)
    std::string rest;      // the keys from 'z' on
    std::string row22, row24;  // the question asked again ("" for none)
    std::string cross, other;  // Cross.brd and Other.brd at the end
  };
  const Case cases[] = {
      {"taken meanwhile, kept on n", "", "Cross\rMine\ragm", theirs, "znOther\r\r",
       "Cross.brd has been taken meanwhile.  Replace it? (y/n)", "Nobody has solved it yet.", theirs, mine},
      {"a record set meanwhile, replaced on y", theirs, "Cross\ryMine\ragm", record, "zy\r",
       "Cross.brd has changed meanwhile.  Replace it? (y/n)", "Its record: 1 press, by Ann.", mine, ""},
      {"deleted meanwhile", theirs, "Cross\ryMine\ragm", "", "z\r", "", "", mine, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("Cross.brd");
    std::filesystem::remove("Other.brd");
    if (!c.before.empty()) WriteFile("Cross.brd", c.before);
    std::vector<std::string> asked;
    bool saved = false;
    host.Type(c.start);
    host.onkeysrunout = [&] {
      if (!saved) {
        saved = true;
        if (c.meanwhile.empty())
          std::filesystem::remove("Cross.brd");
        else
          WriteFile("Cross.brd", c.meanwhile);
        host.Type(c.rest.substr(0, 1));
      } else if (asked.empty() && c.rest.size() > 1) {
        asked = {Row(22), Row(23), Row(24)};
        host.Type(c.rest.substr(1));
      }
    };
    BoardGen(BoardVersion::kNormal, settings, b);
    host.onkeysrunout = nullptr;
    EXPECT_EQ(host.keysleft(), 0u);
    if (!c.row22.empty()) {
      ASSERT_EQ(asked.size(), 3u);
      EXPECT_EQ(asked[0], c.row22);
      EXPECT_EQ(asked[1], "It holds \"Theirs\".");
      EXPECT_EQ(asked[2], c.row24);
    }
    EXPECT_EQ(FileBytes("Cross.brd"), c.cross);
    EXPECT_EQ(FileBytes("Other.brd"), c.other);
  }
}

// Backspace takes back the design's last press, lights and record, as often as there are presses
// to take back, across a round of designing that a question sent back to.
TEST_F(BoardGenTest, BackspaceTakesTheLastPressOffTheDesignsRecord) {
  struct Case {
    int version;
    short colours;
    std::string presses, record;
  };
  const Case cases[] = {
      {1, 1, "agm\bz", "AG"},
      {1, 1, "ab\b\b\bcz", "C"},     // nothing left to take back: the third Backspace does nothing
      {1, 1, "abb\bz", "AB"},        // B B cancelled each other; taken back, the first B stands
      {1, 2, "aa\bmz", "AM"},
      {2, 1, "abf\b\bbfz", "ABF"},   // wildcat: one light a press
      {2, 1, "bzn\babfz", "ABF"},    // after "Save it anyway? n" the press of B is taken back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses);
    settings.nocolours = c.colours;
    Design(c.version, c.presses);
    EXPECT_EQ(RecordOf(FileBytes("Cross.brd")), c.record) << "as written";
    // The lights as the record alone leaves them.
    const Board designed = b;
    InitBoard(b, c.colours);
    ReplayMoves(b, c.record, ReplayReach(static_cast<BoardVersion>(c.version)), settings.lightcolour);
    EXPECT_TRUE(std::equal(&b.status[0][0], &b.status[0][0] + 49, &designed.status[0][0]));
  }
  // The depth and the last move are those of the press before.
  settings.nocolours = 1;
  host.Type("Cross\ryCross\rabc\b");
  RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kNormal, settings, b); });
  EXPECT_EQ(Text(67, 2, 2), "2 ");
  EXPECT_EQ(Text(76, 19, 2), " B");
  EXPECT_EQ(Row(4), "Backspace takes a press back");
  host.Type("Cross\ryCross\rab\b\b");
  RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kNormal, settings, b); });
  EXPECT_EQ(Text(67, 2, 2), "0 ");
  EXPECT_EQ(Text(76, 19, 2), "  ");
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(ColourAt(LightColumn(x), LightRow(y)), kDarkGrey);
}

TEST_F(BoardGenTest, ReadOnlyBoardIsKeptAndTheDesignGoesUnderAnotherName) {
  settings.nocolours = 1;
  const std::string old = "Old\r\n11A 100\r\n\r\n";
  WriteFile("Cross.brd", old);
  ::chmod("Cross.brd", 0444);
  host.Type("Cross\ryCross\ragmz");
  host.Type("q");  // refused at the question
  host.Type("yOther\r\r");
  BoardGen(BoardVersion::kNormal, settings, b);
  EXPECT_EQ(host.keysleft(), 0u);
  EXPECT_EQ(FileBytes("Cross.brd"), old);
  EXPECT_EQ(FileBytes("Other.brd"), "Cross\r\n11AGM 100\r\n\r\n");
  EXPECT_EQ(Row(22), "Writing to file . . . A G M");
}

TEST_F(BoardGenTest, DesignerMayLeaveUnsavedAfterAFailedSave) {
  settings.nocolours = 1;
  WriteFile("Cross.brd", "Old\r\n11A 100\r\n\r\n");
  ::chmod("Cross.brd", 0444);
  host.Type("Cross\ryCross\ragmz");
  RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kNormal, settings, b); });
  EXPECT_EQ(Row(22), "Cross.brd could not be written.  Try another name? (y/n)");
  EXPECT_EQ(Row(23), "");
  host.Type("Cross\ryCross\ragmzn\r");
  BoardGen(BoardVersion::kNormal, settings, b);
  EXPECT_EQ(Row(22), "Your board was not saved.");
  EXPECT_EQ(Text(49, 25, 29), "Press ENTER to continue . . .");
  EXPECT_EQ(FileBytes("Cross.brd"), "Old\r\n11A 100\r\n\r\n");
  EXPECT_EQ(FileNames(), std::vector<std::string>{"Cross.brd"});  // no temporary file left
}

TEST_F(BoardGenTest, TheFewestPressesOfTheDesignAreSaidBeforeItIsSaved) {
  struct Case {
    int version;
    short colours;
    std::string presses;
    std::string said;  // row 20 as the pause leaves it
  };
  // A C E F H J P R T U W Y pressed together change nothing with one colour.
  const std::string still = "acefhjprtuwy";
  const Case cases[] = {
      {1, 1, "agmz", "This board can be solved in 3 presses, as many as your depth."},
      {1, 1, still + "mz", "This board can be solved in 1 press, 12 below your depth of 13."},
      // With two colours the design's own presses take two more each to undo.
      {1, 2, "az", "This board can be solved in 2 presses, 1 above your depth of 1."},
      // Lights set one by one into the cross of A.
      {2, 1, "abfz", "This board can be solved in 1 press."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses + " with " + std::to_string(c.colours) + " colours");
    settings.nocolours = c.colours;
    Design(c.version, c.presses);
    EXPECT_EQ(Row(20), c.said);
    EXPECT_TRUE(FileExists("Cross.brd"));
  }
}

TEST_F(BoardGenTest, ADesignNobodyCanWinIsSavedOnlyWhenTheDesignerSaysSo) {
  settings.nocolours = 1;
  // Light A alone: asked, y saves it as it is.
  host.Type("Cross\rCross\raz");
  RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kWildcat, settings, b); });
  EXPECT_EQ(Row(20), kUnwinnableBoard);
  EXPECT_EQ(Row(22), "Save it anyway? (y/n)");
  EXPECT_TRUE(ScreenMatches("designer_unwinnable"));
  EXPECT_FALSE(FileExists("Cross.brd"));
  Design(2, "azxy");  // keys other than y and n are passed over
  EXPECT_EQ(FileBytes("Cross.brd"), "Cross\r\n21A 100\r\n\r\n");

  // n goes back to designing: B and F make the cross of A, which can be won.
  std::filesystem::remove("Cross.brd");
  Design(2, "aznbfz");
  EXPECT_EQ(Row(20), "This board can be solved in 1 press.");
  EXPECT_EQ(FileBytes("Cross.brd"), "Cross\r\n21ABF 100\r\n\r\n");
}

// A design that leaves every light off gives players nothing to do: it is asked about as one they
// cannot win is, and n goes back to designing.
TEST_F(BoardGenTest, ADesignAlreadySolvedIsSavedOnlyWhenTheDesignerSaysSo) {
  const std::string kSolved = "This board is already solved: all its lights are off.";
  struct Case {
    int version;
    short colours;
    std::string presses, record;
  };
  const Case cases[] = {
      {1, 1, "z", ""},
      {1, 1, "acefhjprtuwyz", "ACEFHJPRTUWY"},  // twelve presses that change nothing
      {1, 2, "aaaz", "AAA"},                     // A's cross round its whole cycle
      {2, 1, "z", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses + " with " + std::to_string(c.colours) + " colours");
    settings.nocolours = c.colours;
    std::filesystem::remove("Cross.brd");
    host.Type("Cross\rCross\r" + c.presses);
    RunUntilKeysRunOut([&] { BoardGen(static_cast<BoardVersion>(c.version), settings, b); });
    EXPECT_EQ(Row(20), kSolved);
    EXPECT_EQ(Row(22), "Save it anyway? (y/n)");
    EXPECT_FALSE(FileExists("Cross.brd"));
    Design(c.version, c.presses + "y");
    EXPECT_EQ(FileBytes("Cross.brd"),
              "Cross\r\n" + std::to_string(c.version) + std::to_string(c.colours) + c.record +
                  " 100\r\n\r\n");
  }
  // n goes back to designing, and the design made winnable is saved without a question.
  settings.nocolours = 1;
  std::filesystem::remove("Cross.brd");
  Design(1, "znaz");
  EXPECT_EQ(Row(20), "This board can be solved in 1 press, as many as your depth.");
  EXPECT_EQ(FileBytes("Cross.brd"), "Cross\r\n11A 100\r\n\r\n");
}

// Keys struck while the design ends, before the question shows, do not answer it: 39 presses of
// a design nobody can win are not lost to an n typed on the heels of the last press.
TEST_F(BoardGenTest, KeysTypedAheadDoNotAnswerTheSaveQuestion) {
  settings.nocolours = 2;
  const std::string presses = std::string(38, 'a') + "b";
  host.Type("Cross\rCross\r" + presses);
  host.TypeAhead("n");
  host.Type("y\r");
  BoardGen(BoardVersion::kWildcat, settings, b);
  EXPECT_EQ(host.keysleft(), 0u);
  EXPECT_EQ(FileBytes("Cross.brd"), "Cross\r\n22" + std::string(38, 'A') + "B 100\r\n\r\n");
}

TEST_F(BoardGenTest, AFullRecordNobodyCanWinIsDroppedOnN) {
  settings.nocolours = 2;
  // Thirty-eight presses of A leave it on colour 2, and one of B puts B on: no presses solve it.
  const std::string presses = std::string(38, 'a') + "b";
  Design(2, presses + "n");
  EXPECT_EQ(Row(22), "Your board was not saved.");
  EXPECT_FALSE(FileExists("Cross.brd"));
}

TEST_F(BoardGenTest, TheFewestPressesStandOnAFreeRowOfTheDesignScreen) {
  settings.nocolours = 1;
  Design(1, "agmz");
  EXPECT_TRUE(ScreenMatches("designer_fewest"));
}

// The code shown under a saved design is the code of the file just written: read back, it gives
// the file's title, digits and moves. A long one starts a row higher and runs on into row 21, and
// what was said of the design moves to row 24, so that both stay whole.
TEST_F(BoardGenTest, TheCodeOfTheSavedBoardStandsUnderItBesideWhatWasSaid) {
  struct Case {
    std::string title, presses;
    BoardVersion version;
    short colours;
    int row, noterow;
    std::string note;  // how the note row begins
  };
  const std::string longest(40, 'T');
  const Case cases[] = {
      {"Cross", "agmz", BoardVersion::kNormal, 2, 21, 20, "This board can be solved in "},
      {longest, "abcdefghijklmnopqrstuvwxyabcdefghijklmn", BoardVersion::kNormal, 2, 20, 24,
       "This board can be solved in "},
      // Light A alone, after pairs of presses that change nothing.
      {longest, "abcbcdedefgfghihijkjklmlmz", BoardVersion::kWildcat, 1, 20, 24, kUnwinnableBoard},
      // Every cross round its whole cycle.
      {longest, "aaabbbcccdddeeefffz", BoardVersion::kNormal, 2, 20, 24,
       "This board is already solved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses);
    settings.nocolours = c.colours;
    std::string moves = c.presses;
    if (moves.back() == 'z') moves.pop_back();
    for (char& m : moves) m = static_cast<char>(m - 'a' + 'A');
    // Every case but the first is asked about, and saved anyway.
    host.Type(std::string("Long\r") + (FileExists("Long.brd") ? "y" : "") + c.title + "\r" + c.presses + (c.row == 21 ? "" : "y") + "\r");
    BoardGen(c.version, settings, b);
    EXPECT_EQ(host.keysleft(), 0u);
    const std::string shown = c.row == 21 ? Row(21) : Text(1, 20, 80) + Row(21);
    ASSERT_EQ(shown.substr(0, 6), "Code: ");
    const auto head = ReadBoardCode(shown.substr(6));
    ASSERT_TRUE(head);
    EXPECT_EQ(*head, (BoardHead{c.title, static_cast<char>('0' + static_cast<int>(c.version)),
                                static_cast<char>('0' + c.colours), moves}));
    EXPECT_EQ(FileBytes("Long.brd"), BoardFileBytes(*head));
    EXPECT_EQ(Row(c.noterow).substr(0, c.note.size()), c.note);
    EXPECT_EQ(BoardCode(*head).size() > 74, c.noterow == 24);
  }
}

// Escape at the name prompt leaves for the menu at once, with nothing written; after a failed
// save it gives the design up as n does.
TEST_F(BoardGenTest, EscapeAtTheNamePromptLeavesWithoutABoard) {
  for (const std::string keys : {"\x1B", "Cro\x1B"}) {
    SCOPED_TRACE(keys);
    host.Type(keys);
    BoardGen(BoardVersion::kNormal, settings, b);  // ends with the last key: no Enter is asked for
    EXPECT_EQ(host.keysleft(), 0u);
    EXPECT_NE(Text(49, 25, 5), "Press");
  }
  EXPECT_EQ(FileNames(), std::vector<std::string>{});
  settings.nocolours = 1;
  WriteFile("Cross.brd", "Old\r\n11A 100\r\n\r\n");
  ::chmod("Cross.brd", 0444);
  host.Type("Cross\ryCross\ragmzyOth\x1B\r");
  BoardGen(BoardVersion::kNormal, settings, b);
  EXPECT_EQ(host.keysleft(), 0u);
  EXPECT_EQ(Row(22), "Your board was not saved.");
  EXPECT_EQ(Text(49, 25, 29), "Press ENTER to continue . . .");
  EXPECT_EQ(FileNames(), std::vector<std::string>{"Cross.brd"});
}

}  // namespace
