// Boards as codes: every board makes the round trip through its code byte for byte, codes are
// short enough to paste, and a code damaged by one slip of the keyboard is refused without a read
// past its end.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game_test.h"
#include "modes/modes.h"

namespace {

// The head of a board file as it stands in the file: the title line, the two digits, the moves.
BoardHead HeadOfFile(const std::string& bytes) {
  // Traced on "Cross\r\n11AGM 100": the line feed is at 6, the title loses its carriage return,
  // the two digits are at 7 and 8, and the moves run from 9 up to the blank at 12. The bytes must
  // hold a line feed with two characters after it.
  BoardHead head;
  size_t end = bytes.find('\n');
  head.title = bytes.substr(0, end);
  if (!head.title.empty() && head.title.back() == '\r') head.title.pop_back();
  head.version = bytes[end + 1];
  head.colours = bytes[end + 2];
  // A blank straight after the digits gives a length of 0, which is a board without moves.
  head.moves = bytes.substr(end + 3, bytes.find(' ', end + 3) - (end + 3));
  return head;
}

// Its exact code and file bytes are spelled out in the tests below, so a change here means
// changing those texts too.
const BoardHead kCross{"Cross", '1', '1', "AGM"};

// A code placed at the very end of readable memory: a read past its last character stops the
// test at once, whatever the sanitizers.
class EdgeOfMemory {
 public:
  EdgeOfMemory() : page_(static_cast<size_t>(::sysconf(_SC_PAGESIZE))) {
    void* at =
        ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) std::abort();
    memory_ = static_cast<char*>(at);
    if (::mprotect(memory_ + page_, page_, PROT_NONE) != 0) std::abort();
  }
  ~EdgeOfMemory() { ::munmap(memory_, 2 * page_); }
  std::string_view Place(const std::string& code) {
    char* start = memory_ + page_ - code.size();
    std::memcpy(start, code.data(), code.size());
    return {start, code.size()};
  }

 private:
  size_t page_;
  char* memory_ = nullptr;
};

TEST(BoardCodeTest, EveryBoardFileOfTheTestsMakesTheRoundTrip) {
  int boards = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(FIXTURES_DIR) + "/boards")) {
    if (entry.path().extension() != ".brd") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const BoardHead head = HeadOfFile(bytes.str());
    const std::string code = BoardCode(head);
    // A head that cannot be coded gives an empty string; stopping here names the file before the
    // decoding is tried.
    ASSERT_FALSE(code.empty()) << entry.path();
    EXPECT_EQ(ReadBoardCode(code), head) << entry.path();
    ++boards;
  }
  // Without this count the test would pass on a folder that holds no boards.
  EXPECT_GE(boards, 5);
}

TEST(BoardCodeTest, RandomBoardsOfEveryShapeMakeTheRoundTrip) {
  // A fixed seed makes the same boards on every run, so a failure can be repeated.
  std::mt19937 random(1);
  for (int i = 0; i < 4000; ++i) {
    BoardHead head;
    // Titles take 1 to 40 characters and the moves 0 to 39, stepping like two digits: i = 41 gives
    // a title of 2 and 1 move. The 1600 pairs all come up at least twice in 4000 rounds.
    const int titlelength = 1 + i % 40;
    const int moves = (i / 40) % 40;
    for (int c = 0; c < titlelength; ++c) {
      int byte;
      // Drawn again until it is no control code; bytes from 128 up stay in, so titles are not
      // limited to ASCII.
      do byte = static_cast<int>(random() % 256);
      while (byte < 32 || byte == 127);
      head.title += static_cast<char>(byte);
    }
    head.version = static_cast<char>('1' + random() % 2);
    head.colours = static_cast<char>('1' + random() % 3);
    const bool mixed = i % 3 == 0;
    for (int m = 0; m < moves; ++m) {
      // 25 letters, A to Y, one for each light of the five by five board.
      char letter = static_cast<char>('A' + random() % 25);
      // Every third board mixes both cases, so the code has to carry the case of each move as well
      // as its letter.
      if (mixed && random() % 2) letter = static_cast<char>(letter - 'A' + 'a');
      head.moves += letter;
    }
    const std::string code = BoardCode(head);
    ASSERT_LE(code.size(), 110u);
    ASSERT_EQ(code.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-"),
              std::string::npos);
    // The assertions stop at the first failure, and the code printed here is enough to look into
    // it.
    ASSERT_EQ(ReadBoardCode(code), head) << code;
  }
}

TEST(BoardCodeTest, CodesAreShortAndStayReadableAsPasted) {
  // A code once shared must read the same board in every later version of the game.
  EXPECT_EQ(BoardCode(kCross), "AgZDcm9zcwGYSdSo");
  EXPECT_LT(BoardCode(kCross).size(), 30u);
  // The longest title and the most moves that a code accepts: the refusal test below shows that 41
  // characters and 40 moves are too many.
  const BoardHead largest{std::string(40, '\xDB'), '2', '3', std::string(39, 'y')};
  EXPECT_LE(BoardCode(largest).size(), 110u);
  EXPECT_EQ(BoardFileBytes(kCross), "Cross\r\n11AGM 100\r\n\r\n");
}

TEST(BoardCodeTest, EverySlipOfOneCharacterIsRefused) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
  const BoardHead table[] = {kCross,
                             {"Board of the day 2026-12-22", '1', '3', "ABCDEFGHIJKLM"},
                             {"x", '2', '2', ""},
                             {"Lower case", '1', '2', "aBcY"}};
  EdgeOfMemory edge;
  for (const BoardHead& head : table) {
    const std::string code = BoardCode(head);
    ASSERT_TRUE(ReadBoardCode(edge.Place(code)));
    for (size_t i = 0; i < code.size(); ++i) {
      for (char c : digits) {
        if (c == code[i]) continue;
        std::string changed = code;
        changed[i] = c;
        EXPECT_FALSE(ReadBoardCode(edge.Place(changed))) << "changed " << changed;
      }
      std::string dropped = code;
      dropped.erase(i, 1);
      // Refused by the reader itself, not only for its length: a character lost from the middle
      // leaves fewer bits than the head asks for.
      EXPECT_FALSE(ReadBoardCode(edge.Place(dropped))) << "dropped " << dropped;
      if (i + 1 < code.size() && code[i] != code[i + 1]) {
        std::string swapped = code;
        std::swap(swapped[i], swapped[i + 1]);
        EXPECT_FALSE(ReadBoardCode(edge.Place(swapped))) << "swapped " << swapped;
      }
    }
  }
}

TEST(BoardCodeTest, WhatNoBoardCouldHoldIsRefused) {
  // Each head breaks a single rule, in this order: no title, a title of 41, a control code, a
  // version past '2', a colour count past '3', a move past 'Y', and 40 moves.
  const BoardHead refused[] = {{"", '1', '1', ""},
                               {std::string(41, 'a'), '1', '1', ""},
                               {"tab\there", '1', '1', ""},
                               {"ok", '3', '1', ""},
                               {"ok", '1', '4', ""},
                               {"ok", '1', '1', "AZ"},
                               {"ok", '1', '1', std::string(40, 'A')}};
  for (const BoardHead& head : refused) EXPECT_EQ(BoardCode(head), "") << head.title;
  const std::string cross = BoardCode(kCross);
  // Besides wrong lengths and characters outside the code's alphabet, two entries are as long as
  // the code of kCross and use only its alphabet, so neither length nor characters can be what
  // refuses them.
  for (const std::string& code : {std::string(""), std::string("A"), cross + " ",
                                  cross.substr(0, 5) + "+" + cross.substr(6), std::string(200, 'A'),
                                  std::string(16, 'A'), std::string(16, '-')})
    EXPECT_FALSE(ReadBoardCode(code)) << code;
}

// A code written bit by bit, as a code of a board's head is laid out, with its check value made
// the same way; what it holds is up to the test, so that it can write what the game never writes.
std::string CodeOfBits(const std::vector<std::pair<uint32_t, int>>& fields, int paddingvalue) {
  std::string bits;
  for (const auto& [value, count] : fields)
    for (int i = count - 1; i >= 0; --i) bits += static_cast<char>('0' + ((value >> i) & 1));
  const int padding = static_cast<int>((6 - (bits.size() + 24) % 6) % 6);
  for (int i = padding - 1; i >= 0; --i) bits += static_cast<char>('0' + ((paddingvalue >> i) & 1));
  uint32_t check = 0xB704CE;
  for (char bit : bits) {
    const bool top = ((check >> 23) & 1) != static_cast<uint32_t>(bit - '0');
    check = (check << 1) & 0xFFFFFF;
    if (top) check ^= 0x864CFB;
  }
  for (int i = 23; i >= 0; --i) bits += static_cast<char>('0' + ((check >> i) & 1));
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
  std::string code;
  for (size_t i = 0; i + 6 <= bits.size(); i += 6) code += digits[std::stoi(bits.substr(i, 6), nullptr, 2)];
  return code;
}

// The fields of the cross's code: version, colours, title length, moves, the case bit, the title
// and the moves, then the moves' case bits when `casebits` is given.
std::vector<std::pair<uint32_t, int>> CrossFields(bool casebit, std::vector<int> casebits = {}) {
  std::vector<std::pair<uint32_t, int>> fields{{0, 1}, {0, 2}, {4, 6}, {3, 6}, {casebit ? 1u : 0u, 1}};
  for (char c : std::string("Cross")) fields.emplace_back(static_cast<unsigned char>(c), 8);
  for (int light : {0, 6, 12}) fields.emplace_back(light, 5);
  for (int bit : casebits) fields.emplace_back(bit, 1);
  return fields;
}

// One board, one code: a code whose check value holds but that says the same board in another
// way (a case bit with no lower-case move after it, a padding bit set) is refused, so that two
// codes never stand for one board.
TEST(BoardCodeTest, OneBoardHasOneCode) {
  ASSERT_EQ(CodeOfBits(CrossFields(false), 0), BoardCode(kCross)) << "the test writes codes as the game does";
  ASSERT_TRUE(ReadBoardCode(CodeOfBits(CrossFields(true, {0, 1, 0}), 0)));
  const struct {
    const char* what;
    std::string code;
  } refused[] = {
      {"a padding bit set", CodeOfBits(CrossFields(false), 1)},
      {"the case bit set and every move in upper case", CodeOfBits(CrossFields(true, {0, 0, 0}), 0)},
      {"the moves' case bits right, a padding bit set", CodeOfBits(CrossFields(true, {0, 1, 0}), 1)},
  };
  for (const auto& code : refused) EXPECT_FALSE(ReadBoardCode(code.code)) << code.what << ": " << code.code;
}

TEST(BoardCodeTest, ACodedBoardIsNamedAsAPlayerCouldType) {
  const std::string name = BoardCodeFileName(BoardCode(kCross));
  EXPECT_GE(name.size(), 1u);
  EXPECT_LE(name.size(), 8u);
  // Narrower than the alphabet of the codes: '_' and '-' may stand in a code but not in a file
  // name made from it.
  EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
            std::string::npos);
  // This code has no letter or digit to build a name from, so a fixed name takes its place.
  EXPECT_EQ(BoardCodeFileName("__--"), "board");
}

// A board that came as a code is kept in the game directory: a file that holds the same board is
// played with its record, another board under the name is left alone.
class KeepBoardTest : public GameTest {};

TEST_F(KeepBoardTest, TheSameBoardKeepsItsFileAndAnotherBoardGetsANameOfItsOwn) {
  std::string why;
  EXPECT_EQ(KeepBoard(kCross, "abc", why), "abc.brd");
  EXPECT_EQ(FileBytes("abc.brd"), "Cross\r\n11AGM 100\r\n\r\n");
  const std::string record = "Cross\r\n11AGM 3    Ann" + std::string(17, ' ');
  WriteFile("abc.brd", record);
  EXPECT_EQ(KeepBoard(kCross, "abc", why), "abc.brd");
  EXPECT_EQ(FileBytes("abc.brd"), record);

  const BoardHead other{"Other", '2', '3', "ABC"};
  EXPECT_EQ(KeepBoard(other, "ABC", why), "ABC1.brd");  // "ABC.brd" is abc.brd: names match in any case
  EXPECT_EQ(FileBytes("abc.brd"), record);
  WriteFile("full1234.brd", "damaged");
  const BoardHead third{"Third", '1', '2', "Y"};
  EXPECT_EQ(KeepBoard(third, "full1234", why), "full1231.brd");
  EXPECT_EQ(FileBytes("full1234.brd"), "damaged");
}

// A board kept under a name of its own (renamed by the player, or a sample) is the one played:
// its record shows, and no copy of it is written beside it. One that differs in anything, the
// case of a move's letter too, is another board.
TEST_F(KeepBoardTest, TheSameBoardKeptUnderAnotherNameIsPlayedThere) {
  const std::string record = "Cross\r\n11AGM 3    Ann" + std::string(17, ' ');
  WriteFile("Mine.brd", record);
  WriteFile("other.brd", "Cross\r\n11AGm 100\r\n\r\n");
  WriteFile("notes.txt", "Cross\r\n11AGM 100\r\n\r\n");  // no board of the listing
  std::string why;
  EXPECT_EQ(KeepBoard(kCross, "abc", why), "Mine.brd");
  EXPECT_EQ(FileBytes("Mine.brd"), record);
  EXPECT_FALSE(FileExists("abc.brd"));
  // Every name of its own taken by other boards: the one kept elsewhere still answers.
  for (const std::string name : {"full.brd", "full1.brd", "full2.brd", "full3.brd", "full4.brd",
                                 "full5.brd", "full6.brd", "full7.brd", "full8.brd", "full9.brd"})
    WriteFile(name, "damaged");
  EXPECT_EQ(KeepBoard(kCross, "full", why), "Mine.brd");
  const BoardHead lower{"Cross", '1', '1', "AGm"};
  EXPECT_EQ(KeepBoard(lower, "abc", why), "other.brd");
  const BoardHead fresh{"Cross", '1', '1', "AGMN"};
  EXPECT_EQ(KeepBoard(fresh, "abc", why), "abc.brd");
}

// A dangling link under the board's name is a name taken, as the sample boards take it: the link
// stays as it is, and the board gets a name of its own.
TEST_F(KeepBoardTest, ADanglingLinkUnderTheNameStaysALink) {
  ASSERT_EQ(::symlink("nowhere/at/all", "abc.brd"), 0);
  std::string why;
  EXPECT_EQ(KeepBoard(kCross, "abc", why), "abc1.brd") << why;
  EXPECT_TRUE(std::filesystem::is_symlink("abc.brd"));
  EXPECT_EQ(std::filesystem::read_symlink("abc.brd"), "nowhere/at/all");
  EXPECT_FALSE(std::filesystem::exists("nowhere"));
  EXPECT_EQ(FileBytes("abc1.brd"), "Cross\r\n11AGM 100\r\n\r\n");
}

// The file kept for a code holds the very bytes the code's check passed, and the board player
// reads the board of the code back from it.
TEST_F(KeepBoardTest, AKeptCodedBoardHoldsTheBytesItsCheckPassed) {
  const BoardHead heads[] = {kCross,
                             {std::string(40, '\xDB'), '2', '3', std::string(39, 'y')},
                             {"Mixed case", '1', '2', "aBcY"},
                             {"Blank", '2', '1', ""}};
  int n = 0;
  for (const BoardHead& head : heads) {
    SCOPED_TRACE(head.title);
    const auto coded = ReadPlayableBoardCode(BoardCode(head));
    ASSERT_TRUE(coded);
    std::string why;
    const std::string name = KeepBoard(*coded, "kept" + std::to_string(++n), why);
    ASSERT_FALSE(name.empty()) << why;
    const std::string kept = FileBytes(name);
    EXPECT_EQ(kept, BoardFileBytes(*coded));
    EXPECT_EQ(BoardBytesFault(kept), nullptr);
    BoardHead there;
    EXPECT_EQ(BoardFileHead(name, there), nullptr);
    EXPECT_EQ(there, head);
  }
}

}  // namespace
