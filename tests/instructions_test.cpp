// The instructions viewer: how files of every shape are paged, the missing file, and the rules
// text that comes with the game.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "game_test.h"
#include "console/console.h"
#include "shell/shell.h"

namespace {

// What one page shows on rows 1 to 24: row -> text; every other row is blank.
using Page = std::map<int, std::string>;

// The lines "line 1" ... "line n", each with its CR LF.
std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// Lines first..last of Lines() shown from row `row` on.
Page Shown(int first, int last, int row) {
  Page page;
  for (int i = first; i <= last; ++i) page[row++] = "line " + std::to_string(i);
  return page;
}

class InstructionsTest : public GameTest {
 protected:
  // Fails unless the screen shows `page` on rows 1 to 24 and the Enter prompt on row 25.
  void ExpectPage(const Page& page, const std::string& what) {
    for (int row = 1; row <= 24; ++row) {
      auto it = page.find(row);
      EXPECT_EQ(Row(row), it == page.end() ? "" : it->second) << what << ", row " << row;
    }
    EXPECT_EQ(Text(49, 25, 29), "Press ENTER to continue . . .") << what;
  }

  // Shows the file page by page: after each page but the last the viewer must still wait, and
  // one ENTER per page brings it back to the menu.
  void ExpectPages(const std::vector<Page>& pages, const std::string& what) {
    for (size_t shown = 0; shown < pages.size(); ++shown) {
      host.Type(std::string(shown, '\r'));
      RunUntilKeysRunOut([&] { Instructions(); });
      ExpectPage(pages[shown], what + ", page " + std::to_string(shown + 1));
    }
    host.Type(std::string(pages.size(), '\r'));
    const int open = OpenDescriptors();
    Instructions();
    EXPECT_EQ(host.keysleft(), 0u) << what;
    EXPECT_EQ(OpenDescriptors(), open) << what << ": the rules file was left open";
    EXPECT_FALSE(TheScreen().cursorvisible()) << what;
  }
};

TEST_F(InstructionsTest, FilesArePagedTwentyPiecesFirstAndEighteenAfter) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<Page> pages;
  };
  const std::string longline = std::string(80, 'a') + std::string(20, 'b');
  Page afterlong;
  afterlong[1] = std::string(80, 'a');
  afterlong[2] = std::string(20, 'b');
  for (int i = 2; i <= 18; ++i) afterlong[i + 1] = "line " + std::to_string(i);
  const Case cases[] = {
      {"empty file", "", {Page{}}},
      {"18 lines", Lines(18), {Shown(1, 18, 1)}},
      {"19 lines", Lines(19), {Shown(1, 19, 1), Page{}}},
      {"20 lines", Lines(20), {Shown(1, 20, 1), Page{}}},
      {"40 lines", Lines(40), {Shown(1, 20, 1), Shown(21, 38, 3), Shown(39, 40, 3)}},
      // Two pieces for the long line make 19 in all, so the 20th read finds the end and pages.
      {"a 100-character line", longline + "\r\n" + Lines(18).substr(8), {afterlong, Page{}}},
      {"last line without a line end", "one\r\ntwo\r\nthree", {Page{{1, "one"}, {2, "two"}}}},
      {"lone line feeds", "one\ntwo\n", {Page{{1, "one"}, {2, "two"}}}},
      // Whatever the file holds is drawn as glyphs; a TAB goes to the next multiple of eight.
      {"control codes and formats",
       "a\tb\r\n\x1B[2J\x07%d%s\r\n",
       {Page{{1, "a       b"}, {2, "\u2190[2J\u2022%d%s"}}}},
      {"a zero byte is a blank, not the end of its line", std::string("ab\0cd\r\n", 7), {Page{{1, "ab cd"}}}},
  };
  for (const Case& c : cases) {
    WriteFile("rules.txt", c.file);
    ExpectPages(c.pages, c.name);
  }
}

TEST_F(InstructionsTest, AMissingFileIsReportedOnTheMessageRow) {
  for (const std::string& place : InstalledRulesFiles())
    if (std::filesystem::exists(place)) GTEST_SKIP() << "an installed rules file stands at " << place;
  // Not a file that can be read: as good as missing.
  std::filesystem::create_directory("rules.txt");
  ExpectPages({Page{{22, "The instructions file cannot be found.  Check installation."}}}, "missing file");
}

TEST_F(InstructionsTest, TheRulesOfTheGamePageWell) {
  const std::string bytes = [] {
    std::ifstream in(RULES_FILE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  ASSERT_FALSE(bytes.empty());
  ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  int lines = 0;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "a CR without its LF at byte " << i;
    } else if (c == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a LF without its CR at byte " << i;
      ++lines;
      // Shorter than the screen, so each line is one piece and one row.
      EXPECT_LE(i - 1 - start, 79u) << "line " << lines;
      start = i + 1;
    } else {
      EXPECT_TRUE(c >= 32 && c < 127) << "byte " << i << " is " << int(c);
    }
  }
  EXPECT_GT(lines, 20);
  // A last page of 17 or 18 lines goes on to an empty one: the read that finds the end falls on
  // a page's prompt, or just after it.
  EXPECT_NE((lines - 19) % 18, 0) << "the last page would be empty";
  EXPECT_NE((lines - 20) % 18, 0) << "the last page would be empty";
  // Shown from the current directory, the first page opens with the title, and every page the
  // viewer waits on, the last one too, shows some text: walked until ENTER leaves the rules.
  WriteFile("rules.txt", bytes);
  RunUntilKeysRunOut([&] { Instructions(); });
  EXPECT_NE(Row(1).find("QUENDARIUM"), std::string::npos);
  const int pages = 1 + (lines - 20 + 17) / 18;
  int page = 2;
  for (; page <= pages + 1; ++page) {
    host.Type(std::string(page - 1, '\r'));
    try {
      Instructions();
      break;  // the ENTER at the last page's prompt left the rules
    } catch (const ScriptExhausted&) {
    }
    bool text = false;
    for (int row = 1; row <= 23; ++row) text = text || !Row(row).empty();
    EXPECT_TRUE(text) << "page " << page << " of " << pages << " is empty";
  }
  EXPECT_EQ(page - 1, pages) << "the viewer shows more pages than the text fills";
}

// Escape or q at any page's prompt leaves the rules for the menu; other keys still wait.
TEST_F(InstructionsTest, EscapeOrQAtAnyPromptLeaves) {
  WriteFile("rules.txt", Lines(40));
  struct Case {
    std::string keys;
    Page shown;
  };
  const Case cases[] = {
      {"\x1B", Shown(1, 20, 1)},        {"q", Shown(1, 20, 1)},
      {"x\b Q", Shown(1, 20, 1)},       {"\r\x1B", Shown(21, 38, 3)},
      {"\r\rq", Shown(39, 40, 3)},     {"\r\r\x1B", Shown(39, 40, 3)},
  };
  for (const Case& c : cases) {
    host.Type(c.keys);
    const int open = OpenDescriptors();
    Instructions();
    EXPECT_EQ(host.keysleft(), 0u) << c.keys;
    EXPECT_EQ(OpenDescriptors(), open) << c.keys;
    ExpectPage(c.shown, "left with " + c.keys);
  }
  // The missing file's prompt may be left the same way.
  std::filesystem::remove("rules.txt");
  std::filesystem::create_directory("rules.txt");
  for (const std::string& place : InstalledRulesFiles())
    if (std::filesystem::exists(place)) GTEST_SKIP() << "an installed rules file stands at " << place;
  host.Type("\x1B");
  Instructions();
  EXPECT_EQ(host.keysleft(), 0u);
}

}  // namespace
