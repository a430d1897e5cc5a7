// Text-file streams: CR LF on disk, one line feed in memory, bounded line reads and offsets.
#include <sys/stat.h>
#include <unistd.h>

#include "game_test.h"

namespace {

class TextStreamTest : public GameTest {};

TEST_F(TextStreamTest, LineFeedsAreWrittenAsCrLf) {
  TextStream out;
  ASSERT_TRUE(out.Open("a.txt", "w"));
  out.Put("one\ntwo\n");
  out.PutChar('\n');
  out.Print("%d|%s\n", -5, "x");
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(FileBytes("a.txt"), "one\r\ntwo\r\n\r\n-5|x\r\n");
}

TEST_F(TextStreamTest, BoundedLineReadsCountCrLfAsOneAndKeepTheLineFeed) {
  WriteFile("a.txt", "abc\r\nabcd\r\nx\ny\rz\r\nend");
  TextStream in;
  ASSERT_TRUE(in.Open("a.txt", "r"));
  char buffer[5];
  struct Expect {
    bool ok;
    std::string text;
    bool atend;
  };
  const Expect reads[] = {
      {true, "abc\n", false},  // four characters fit a five-byte buffer
      {true, "abcd", false},   // the line end is left for the next read
      {true, "\n", false},     {true, "x\n", false},  // a lone LF ends a line too
      {true, "y\rz\n", false},                        // a lone CR is an ordinary character
      {true, "end", true},                            // the last line without its line end
      {false, "", true},
  };
  for (const Expect& e : reads) {
    bool ok = in.GetLine(buffer, sizeof buffer);
    EXPECT_EQ(ok, e.ok) << e.text;
    if (ok) {
      EXPECT_EQ(std::string(buffer), e.text);
    }
    EXPECT_EQ(in.AtEnd(), e.atend) << e.text;
  }
  in.Close();
}

TEST_F(TextStreamTest, PositionsAreByteOffsetsAndUpdatesLandInPlace) {
  WriteFile("b.brd", "Ab\r\nxy 100\r\n\r\n");
  TextStream s;
  ASSERT_TRUE(s.Open("b.brd", "r+"));
  EXPECT_EQ(s.GetChar(), 'A');
  EXPECT_EQ(s.GetChar(), 'b');
  EXPECT_EQ(s.GetChar(), '\n');
  EXPECT_EQ(s.Tell(), 4);
  char buffer[8];
  s.GetLine(buffer, 4);
  EXPECT_EQ(std::string(buffer), "xy ");
  EXPECT_EQ(s.Tell(), 7);
  ASSERT_TRUE(s.Seek(7));
  s.Put("3    ");
  ASSERT_TRUE(s.Truncate(12));
  ASSERT_TRUE(s.Close());
  EXPECT_EQ(FileBytes("b.brd"), "Ab\r\nxy 3    ");
}

TEST_F(TextStreamTest, RefusesWhatIsNotAPlainFile) {
  WriteFile("real.brd", "x\r\n");
  ASSERT_EQ(::symlink("real.brd", "link.brd"), 0);
  ASSERT_EQ(::mkfifo("pipe.txt", 0644), 0);
  std::filesystem::create_directory("dir.brd");
  TextStream s;
  EXPECT_FALSE(s.Open("link.brd", "r+"));
  EXPECT_FALSE(s.Open("pipe.txt", "r"));  // never hangs on a pipe
  EXPECT_FALSE(s.Open("dir.brd", "r"));
  EXPECT_FALSE(s.Open("dir.brd", "w"));
  EXPECT_FALSE(s.Open("missing.txt", "r"));
  EXPECT_FALSE(s.Open("missing.txt", "r+"));
  EXPECT_FALSE(s.Open("real.brd", "a"));
  EXPECT_EQ(FileBytes("real.brd"), "x\r\n");
}

TEST_F(TextStreamTest, ASaveReplacesTheFileOnlyWhenClosedAndKeepsItsPermissions) {
  WriteFile("c.txt", "old\r\n");
  {
    TextStream s;
    ASSERT_TRUE(s.Open("c.txt", "w"));
    s.Put("new\n");
    EXPECT_EQ(FileBytes("c.txt"), "old\r\n");
    ASSERT_TRUE(s.Close());
  }
  EXPECT_EQ(FileBytes("c.txt"), "new\r\n");
  ::chmod("c.txt", 0600);
  struct stat st;
  ASSERT_EQ(::stat("c.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  TextStream keep;
  ASSERT_TRUE(keep.Open("c.txt", "w"));
  keep.Put("newer\n");
  ASSERT_TRUE(keep.Close());
  ASSERT_EQ(::stat("c.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "a save keeps the file's permissions";
}

TEST_F(TextStreamTest, AStreamStillOpenRefusesAnotherOpenAndAnUnfinishedSaveIsNotKept) {
  WriteFile("a.txt", "old\r\n");
  WriteFile("b.txt", "other\r\n");
  TextStream s;
  ASSERT_TRUE(s.Open("a.txt", "w"));
  s.Put("half");
  EXPECT_FALSE(s.Open("b.txt", "r"));
  EXPECT_FALSE(s.Open("a.txt", "w"));
  EXPECT_EQ(FileBytes("a.txt"), "old\r\n") << "a second open commits nothing";
  s.Put(" and whole\n");
  ASSERT_TRUE(s.Close());
  EXPECT_EQ(FileBytes("a.txt"), "half and whole\r\n") << "the first open went on as it was";

  {
    TextStream lost;
    ASSERT_TRUE(lost.Open("a.txt", "w"));
    lost.Put("never closed\n");
  }
  EXPECT_EQ(FileBytes("a.txt"), "half and whole\r\n");
  int names = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++names;
  EXPECT_EQ(names, 2) << "the unfinished version is gone";
}

}  // namespace
