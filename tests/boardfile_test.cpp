// The board file read and written in one place: every damaged board refused for what is wrong
// with it, every sound board read into its head, fields and offsets, and the bytes written for a
// head and for a record read back as what was written.
#include <gtest/gtest.h>

#include <string>

#include "board_fixtures.h"
#include "modes/modes.h"

namespace {

TEST(BoardFileTest, EveryDamagedBoardIsRefusedForWhatIsWrongWithIt) {
  for (const DamagedBoard& c : kDamagedBoards) {
    SCOPED_TRACE(c.file);
    const std::string bytes = BoardFixture(std::string("damaged/") + c.file);
    if (std::string(c.fault) == "it is longer than any board") {
      EXPECT_GT(static_cast<long>(bytes.size()), kBoardFileMost);
      continue;
    }
    BoardFile file;
    const char* fault = ReadBoardBytes(bytes, file);
    ASSERT_NE(fault, nullptr);
    EXPECT_STREQ(fault, c.fault);
  }
}

TEST(BoardFileTest, ASoundBoardIsReadIntoItsHeadFieldsAndOffsets) {
  struct Case {
    const char* file;
    BoardHead head;
    const char* bestscore;
    std::string champion;
    long scorepos;
    int best;
  };
  const std::string twenty(20, ' ');
  const std::string forty = std::string(30, 'T') + "0123456789";
  const Case cases[] = {
      {"cross.brd", {"Cross", '1', '1', "AGM"}, "100\n", "\n", 13, 100},
      {"cross_ann.brd", {"Cross", '1', '1', "AGM"}, "3    ", "Ann" + twenty.substr(3), 13, 3},
      {"lf_only.brd", {"Cross", '1', '1', "AGM"}, "100\n", "\n", 12, 100},
      {"three.brd", {"Tri", '1', '3', "A"}, "100\n", "\n", 9, 100},
      {"wild_ab.brd", {"Pair", '2', '1', "AB"}, "100\n", "\n", 11, 100},
      {"long_title.brd", {forty, '1', '2', "AS"}, "100\n", "\n", 47, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = BoardFixture(c.file);
    BoardFile file;
    ASSERT_EQ(ReadBoardBytes(bytes, file), nullptr);
    EXPECT_EQ(file.head, c.head);
    EXPECT_EQ(file.bestscore, c.bestscore);
    EXPECT_EQ(file.champion, c.champion);
    EXPECT_EQ(file.Best(), c.best);
    EXPECT_EQ(file.scorepos, c.scorepos);
    // A record puts the name five bytes after the score, whatever form the tail had.
    EXPECT_EQ(file.champos, c.scorepos + kBoardScoreField);
    EXPECT_EQ(file.fileend, static_cast<long>(bytes.size()));
  }
}

// What is written for a head, and for a record over its tail, is read back as it was written; a
// board with no record yet is written byte for byte as the designer's own files stand.
TEST(BoardFileTest, TheBytesWrittenForAHeadAndARecordReadBackAsWritten) {
  for (const char* name : {"cross.brd", "cross_ann.brd", "glyph_title.brd", "lf_only.brd",
                           "long_title.brd", "three.brd", "wild_ab.brd"}) {
    SCOPED_TRACE(name);
    const std::string bytes = BoardFixture(name);
    BoardFile file;
    ASSERT_EQ(ReadBoardBytes(bytes, file), nullptr);

    const std::string fresh = BoardFileBytes(file.head);
    BoardFile again;
    ASSERT_EQ(ReadBoardBytes(fresh, again), nullptr);
    EXPECT_EQ(again.head, file.head);
    EXPECT_EQ(again.bestscore, "100\n");
    EXPECT_EQ(again.champion, "\n");
    if (file.bestscore == "100\n" && bytes.find("\r\n") != std::string::npos) {
      EXPECT_EQ(fresh, bytes);
    }

    const std::string recorded =
        bytes.substr(0, static_cast<size_t>(file.scorepos)) + BoardRecordBytes(7, "Lamplighter");
    ASSERT_EQ(ReadBoardBytes(recorded, again), nullptr);
    EXPECT_EQ(again.head, file.head);
    EXPECT_EQ(again.Best(), 7);
    EXPECT_EQ(again.champion, "Lamplighter" + std::string(9, ' '));
  }
  EXPECT_EQ(BoardFileBytes({"Cross", '1', '1', "AGM"}).substr(0, 13) + BoardRecordBytes(3, "Ann"),
            BoardFixture("cross_ann.brd"));
}

TEST(BoardFileTest, ARecordIsTheScoreInFiveBytesAndTheNameInTwenty) {
  EXPECT_EQ(BoardRecordBytes(3, "Ann"), "3    Ann" + std::string(17, ' '));
  EXPECT_EQ(BoardRecordBytes(99, ""), "99   " + std::string(20, ' '));
  EXPECT_EQ(BoardRecordBytes(0, std::string(25, 'N')), "0    " + std::string(20, 'N'));
}

}  // namespace
