// The board listing: which files of the directory are boards, the folder as the player would type
// it, how the listing lays out few and many boards with their titles, records and damage, a name
// typed as the listing shows it or clicked there.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "game_test.h"
#include "modes/modes.h"
#include "platform/platform.h"

namespace {

class ListingTest : public GameTest {
 protected:
  void TearDown() override {
    if (home_)
      ::setenv("HOME", home_->c_str(), 1);
    else
      ::unsetenv("HOME");
    GameTest::TearDown();
  }
  void SetHome(const char* home) {
    if (home == nullptr)
      ::unsetenv("HOME");
    else
      ::setenv("HOME", home, 1);
  }
  void EmptyDirectory() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
  }

 private:
  std::optional<std::string> home_ =
      std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
};

// `count` boards that sort in the order they are made: b00.brd "Board 0", b01.brd ...
std::vector<std::string> Numbered(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back((i < 10 ? "b0" : "b") + std::to_string(i) + ".brd");
  return names;
}

std::string Board(const std::string& title) { return title + "\r\n11M 100\r\n\r\n"; }

// `text` from column `column` of a row.
std::string At(int column, const std::string& text) { return std::string(column - 1, ' ') + text; }

// Row 1 as the listing writes it: the count, then the folder, its front cut to fit 79 columns.
std::string Head(const std::string& count, const std::string& folder) {
  const size_t room = 79 - count.size();
  return count + (folder.size() <= room ? folder : "..." + folder.substr(folder.size() - (room - 3)));
}

TEST_F(ListingTest, TheBoardsAreTheRegularFilesWithNamesAPlayerCanType) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> boards;
  };
  const Case cases[] = {
      {"none", {"notes.txt"}, {}},
      {"a name of any case", {"UP.BRD"}, {"UP.BRD"}},
      {"one to eight letters, digits or '!'",
       {"a.brd", "abcdefgh.brd", "abcdefghi.brd", ".brd", "a_b.brd", "a b.brd", "x.brdx", "a!9.Brd", "xbrd"},
       {"a!9.Brd", "a.brd", "abcdefgh.brd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyDirectory();
    for (const std::string& file : c.files) WriteFile(file, "");
    EXPECT_EQ(BoardNames(), c.boards);
  }
  EmptyDirectory();
  WriteFile("real.brd", "");
  std::filesystem::create_directory("x.brd");
  ASSERT_EQ(::symlink("real.brd", "link.brd"), 0);
  ASSERT_EQ(::mkfifo("pipe.brd", 0600), 0);
  EXPECT_EQ(BoardNames(), std::vector<std::string>{"real.brd"});
}

TEST_F(ListingTest, TheFolderIsWrittenAsThePlayerWouldTypeIt) {
  const std::string here = std::filesystem::current_path().string();
  const std::string parent = std::filesystem::current_path().parent_path().string();
  const std::string last = std::filesystem::current_path().filename().string();
  struct Case {
    std::optional<std::string> home;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {parent, "~/" + last},
      {parent + "/", "~/" + last},
      {here, "~"},
      {here.substr(0, here.size() - 1), here},  // a home whose name is only the start of a folder's
      {std::nullopt, here},
      {"relative", here},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home.value_or("(unset)"));
    SetHome(c.home ? c.home->c_str() : nullptr);
    EXPECT_EQ(FolderAsTyped(), c.shown);
  }
}

TEST_F(ListingTest, FewBoardsAreListedOneARowWithTitleBestScoreAndChampion) {
  SetHome(std::filesystem::current_path().parent_path().c_str());
  const std::string folder = "~/" + std::filesystem::current_path().filename().string();
  WriteFile("cross.brd", Board("Cross"));
  WriteFile("won.brd", "Won\r\n11M 3    Ann                 ");
  WriteFile("bad.brd", "no board");
  WriteFile("odd.brd", Board(std::string(40, 'T')));
  ClearScreen();
  const BoardListing listing = ShowBoards();
  EXPECT_EQ(Row(1), Head(" 4 boards in ", folder));
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), " Name         Title                                    Best Champion");
  EXPECT_EQ(Row(4), " bad.brd      (cannot be played)");
  EXPECT_EQ(Row(5), " cross.brd    Cross");
  EXPECT_EQ(Row(6), " odd.brd      " + std::string(40, 'T'));
  EXPECT_EQ(Row(7), " won.brd      Won                                         3 Ann");
  EXPECT_EQ(Row(8), "");
  EXPECT_EQ(ColourAt(2, 5), kWhite);
  EXPECT_EQ(ColourAt(15, 5), kLightGrey);
  // A click on a board's name or title gives its name; elsewhere nothing.
  EXPECT_EQ(listing.NameAt(2, 5), "cross.brd");
  EXPECT_EQ(listing.NameAt(54, 5), "cross.brd");
  EXPECT_EQ(listing.NameAt(56, 7), "");
  EXPECT_EQ(listing.NameAt(1, 5), "");
  EXPECT_EQ(listing.NameAt(5, 3), "");
  EXPECT_EQ(listing.NameAt(5, 8), "");
}

// A folder's name and a title are anyone's bytes: the codes that would move the cursor become
// blanks, and every other byte stands in its cell as its glyph, so the listing keeps its rows.
TEST_F(ListingTest, UntrustedBytesOfTheFolderAndTheTitlesStayGlyphsInTheirRow) {
  const std::string odd = "a\x1b[2J\nb\rc\bd\te\x07\x9b";
  std::filesystem::create_directory(odd);
  SetHome(std::filesystem::current_path().c_str());
  std::filesystem::current_path(odd);
  WriteFile("x.brd", Board("T\x9b\xe9\xff"));
  ClearScreen();
  ShowBoards();
  EXPECT_EQ(TheScreen().RowCodes(1).substr(0, 30), " 1 board in ~/a\x1b[2J b c d e\x07\x9b ");
  EXPECT_EQ(TheScreen().RowCodes(4).substr(0, 18), " x.brd        T\x9b\xe9\xff");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(5), "");
}

TEST_F(ListingTest, NoBoardsSaysHowToGetOne) {
  SetHome("/nowhere");
  ClearScreen();
  ShowBoards();
  EXPECT_EQ(Row(1), Head(" No boards yet in ", std::filesystem::current_path().string()));
  EXPECT_EQ(Row(3), " To get one, copy a .brd file there, or play a code: quendarium --code CODE");
}

TEST_F(ListingTest, ManyBoardsAreListedTwoARowAndWhatDoesNotFitIsCounted) {
  struct Case {
    int boards;
    int shown;
    std::string more;  // on row 19
  };
  const Case cases[] = {{16, 16, ""}, {17, 17, ""}, {34, 34, At(2, "b32.brd      Board 32") + At(42 - 22, "b33.brd      Board 33")}, {35, 32, " ... and 3 more: type the name of any"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boards);
    EmptyDirectory();
    const std::vector<std::string> names = Numbered(c.boards);
    for (int i = 0; i < c.boards; ++i) WriteFile(names[i], Board("Board " + std::to_string(i)));
    ClearScreen();
    const BoardListing listing = ShowBoards();
    EXPECT_EQ(Row(1).substr(0, 13), " " + std::to_string(c.boards) + " boards in");
    if (c.boards <= 16) {
      EXPECT_EQ(Row(4), " b00.brd      Board 0");
      EXPECT_EQ(Row(19), " b15.brd      Board 15");
      continue;
    }
    EXPECT_EQ(Row(3), At(2, "b00.brd      Board 0") + At(42 - 21, "b01.brd      Board 1"));
    EXPECT_EQ(listing.NameAt(42, 3), "b01.brd");
    EXPECT_EQ(listing.NameAt(2, 3 + (c.shown - 1) / 2).substr(0, 1), "b");
    if (c.boards > 17) {
      EXPECT_EQ(Row(19), c.more);
    }
    for (int row = 20; row <= 25; ++row) EXPECT_EQ(Row(row), "") << row;
  }
}

TEST_F(ListingTest, ANameIsTakenWithOrWithoutItsEnding) {
  struct Case {
    const char* typed;
    const char* name;
  };
  const Case cases[] = {{"mine", "mine.brd"},    {"mine.brd", "mine.brd"}, {"Mine.BRD", "Mine.brd"},
                        {"a!9", "a!9.brd"},      {".brd", ""},             {"a.b", ""},
                        {"abcdefghi", ""},       {"abcdefgh.brd", "abcdefgh.brd"},
                        {"mine.brd.brd", ""}};
  for (const Case& c : cases) EXPECT_EQ(TypedBoardName(c.typed), c.name) << c.typed;
}

TEST_F(ListingTest, TheBoardPlayerTakesANameAsTheListingShowsItOrAClickOnIt) {
  struct Case {
    const char* how;
    std::string typed;
    int column, row;  // a click before the keys; 0: none
  };
  const std::vector<Case> cases = {
      {"typed", "cross\r", 0, 0},
      {"with its ending", "cross.brd\r", 0, 0},
      {"in capitals", "CROSS.BRD\r", 0, 0},
      {"a click on its name", "", 3, 5},
      {"a click on its title", "", 20, 5},
      {"a click beside it, then typed", "cross\r", 70, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    WriteFile("all.brd", Board("All"));
    WriteFile("cross.brd", Board("Cross"));
    host.Type("");
    if (c.column != 0) host.Click(c.column, c.row);
    host.Type(c.typed);
    RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
    EXPECT_EQ(Text(20, 1, 5), "Cross");
    EXPECT_EQ(Row(22), "MOVE?");
  }
  // A name no board can have is not a valid filename.
  host.Type("a.b\r");
  RunUntilKeysRunOut([&] { BoardPlay(settings, b); });
  EXPECT_EQ(Row(22), "That is not a valid filename.  Try Again? (y/n)");
}

TEST_F(ListingTest, TheDesignerTakesANameWithItsEndingAndAsksAgainForOneNoBoardCanHave) {
  host.Type("a.b\r");
  RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kNormal, settings, b); });
  EXPECT_EQ(Row(23), "A board's name is one to eight letters, digits or '!'.");
  EXPECT_EQ(Row(22), "Please Enter the filename of your board:");
  host.Type("a.b\rmine.BRD\rMine\raz");
  RunUntilKeysRunOut([&] { BoardGen(BoardVersion::kNormal, settings, b); });
  EXPECT_TRUE(FileExists("mine.brd"));
  EXPECT_FALSE(FileExists("mine.BRD.brd"));
}

}  // namespace

namespace {

// A board file offered from outside the game (dropped on the page) joins the listing only under a
// name a player could type, not taken in any case of its letters, and as a board the board player
// plays.
TEST_F(ListingTest, ABoardFromOutsideIsAddedOnlyUnderAFreeNameAndSound) {
  const std::string cross = "Cross\r\n11AGM 100\r\n\r\n";
  WriteFile("mine.brd", cross);
  ASSERT_EQ(::symlink("nowhere", "gone.brd"), 0);
  struct Case {
    std::string name, bytes, refusal;
  };
  const Case cases[] = {
      {"new.brd", cross, ""},
      {"NEW2.BRD", cross, ""},
      {"toolongname.brd", cross, "toolongname.brd cannot be added: a board's name is one to eight letters, digits or ! and .brd"},
      {"new.txt", cross, "new.txt cannot be added: a board's name is one to eight letters, digits or ! and .brd"},
      {"mine.brd", cross, "mine.brd cannot be added: a board of that name is kept already"},
      {"MINE.brd", cross, "MINE.brd cannot be added: a board of that name is kept already"},
      {"gone.brd", cross, "gone.brd cannot be added: a board of that name is kept already"},
      {"bad.brd", "Cross\r\n11AGM", "bad.brd cannot be played: " + std::string(BoardBytesFault("Cross\r\n11AGM"))},
  };
  for (const Case& c : cases) EXPECT_EQ(AddedBoardRefusal(c.name, c.bytes), c.refusal) << c.name;
  EXPECT_FALSE(FileExists("new.brd")) << "nothing is written";
}

}  // namespace
