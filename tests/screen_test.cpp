// The cell model: how console output and standard output move the cursor and colour the cells.
#include "game_test.h"

namespace {

class ScreenTest : public GameTest {};

TEST_F(ScreenTest, ConsoleOutputColoursCellsAndLineFeedKeepsTheColumn) {
  GotoXY(10, 5);
  TextColour(12);
  CPrintf("ab\ncd");
  EXPECT_EQ(Text(10, 5, 2), "ab");
  EXPECT_EQ(Text(12, 6, 2), "cd");
  EXPECT_EQ(ColourAt(10, 5), 12);
  EXPECT_EQ(ColourAt(13, 6), 12);
  EXPECT_EQ(TheScreen().column(), 14);
  EXPECT_EQ(TheScreen().row(), 6);
}

TEST_F(ScreenTest, StandardOutputKeepsCellColoursAndLineEndGoesToColumnOne) {
  GotoXY(5, 3);
  TextColour(14);
  CPrintf("xxxx");
  GotoXY(5, 3);
  TextColour(2);
  Printf("ab\ncd");
  EXPECT_EQ(Text(5, 3, 4), "abxx");
  EXPECT_EQ(ColourAt(5, 3), 14);
  EXPECT_EQ(Text(1, 4, 2), "cd");
  EXPECT_EQ(ColourAt(1, 4), 7);
}

TEST_F(ScreenTest, CarriageReturnAndBackspaceOnlyMove) {
  GotoXY(3, 2);
  Printf("abc\rX");
  EXPECT_EQ(Row(2), "X abc");
  GotoXY(1, 3);
  Printf("\b\bq");  // never past column 1
  GotoXY(6, 3);
  CPrintf("12\b\b34");
  EXPECT_EQ(Row(3), "q    34");
}

TEST_F(ScreenTest, WritingPastColumnEightyWrapsAndPastRowTwentyFiveScrolls) {
  GotoXY(79, 1);
  CPrintf("abc");
  EXPECT_EQ(Text(79, 1, 2), "ab");
  EXPECT_EQ(Text(1, 2, 1), "c");
  GotoXY(1, 1);
  Printf("top");
  GotoXY(80, 25);
  Printf("z");  // the last cell: the cursor carries past the end and the screen scrolls
  EXPECT_EQ(Text(1, 1, 1), "c");
  EXPECT_EQ(Text(80, 24, 1), "z");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(TheScreen().row(), 25);
  EXPECT_EQ(TheScreen().column(), 1);
}

TEST_F(ScreenTest, EveryCodeIsAGlyphAndTabsStopEveryEightColumnsInStandardOutput) {
  GotoXY(1, 1);
  CPrintf("\x01\x1B\x7F\xDB\xEA\xC4\xB3\t");
  EXPECT_EQ(Row(1), "☺←⌂█Ω─│○");
  GotoXY(3, 2);
  Printf("a\tb");
  EXPECT_EQ(Text(9, 2, 1), "b");
  // The last tab stop of a row is past column 80: the text goes on at column 1 of the next row.
  GotoXY(77, 3);
  Printf("\tc");
  EXPECT_EQ(Text(1, 4, 1), "c");
  EXPECT_EQ(TheScreen().column(), 2);
}

TEST_F(ScreenTest, ClearBlanksInTheCurrentColourAndHomesTheCursor) {
  GotoXY(40, 12);
  TextColour(3);
  ClearScreen();
  EXPECT_EQ(ColourAt(80, 25), 3);
  EXPECT_EQ(Row(12), "");
  EXPECT_EQ(TheScreen().column(), 1);
  EXPECT_EQ(TheScreen().row(), 1);
}

TEST(GlyphTable, TypedCharactersMapBackToTheirCodes) {
  EXPECT_EQ(UnicodeToCp437(U'é'), 130);
  EXPECT_EQ(UnicodeToCp437(U'█'), 219);
  EXPECT_EQ(UnicodeToCp437(U'A'), 'A');
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  for (int code = 1; code < 256; ++code) {
    if (code == 32) continue;
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code))), code) << code;
  }
}

}  // namespace
