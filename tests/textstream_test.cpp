// Text-file streams: CR LF on disk, one line feed in memory, bounded line reads and offsets,
// files bounded by their format, and files their owner made read-only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "game_test.h"

namespace {

class TextStreamTest : public GameTest {};

TEST_F(TextStreamTest, LineFeedsAreWrittenAsCrLf) {
  TextStream out;
  ASSERT_TRUE(out.Open("a.txt", "w"));
  out.Put("one\ntwo\n");
  // PutChar and Print share the conversion of Put: this lone line feed also becomes two bytes on
  // disk.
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
    // "abcd" fills the four usable places, so its line end comes back from the following read as a
    // line of its own, "\n".
    bool ok = in.GetLine(buffer, sizeof buffer);
    EXPECT_EQ(ok, e.ok) << e.text;
    if (ok) {
      EXPECT_EQ(std::string(buffer), e.text);
    }
    // The end is already reported after the read that takes "end", not first by the read that
    // fails after it.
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
  // Three characters were read but four bytes passed, since the CR LF pair came back as one line
  // feed.
  EXPECT_EQ(s.Tell(), 4);
  char buffer[8];
  // A size of 4 leaves room for three characters and the terminator, so the read stops inside the
  // line, at offset 4 + 3 = 7.
  s.GetLine(buffer, 4);
  EXPECT_EQ(std::string(buffer), "xy ");
  EXPECT_EQ(s.Tell(), 7);
  ASSERT_TRUE(s.Seek(7));
  // The five bytes cover offsets 7 to 11, which held "100" and its CR LF. Cutting the file at 12
  // then drops the last CR LF of the original 14 bytes.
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
  // The link is refused as such, although its target is a plain file that opens under its own
  // name.
  EXPECT_FALSE(s.Open("link.brd", "r+"));
  EXPECT_FALSE(s.Open("pipe.txt", "r"));  // never hangs on a pipe
  EXPECT_FALSE(s.Open("dir.brd", "r"));
  EXPECT_FALSE(s.Open("dir.brd", "w"));
  EXPECT_FALSE(s.Open("missing.txt", "r"));
  EXPECT_FALSE(s.Open("missing.txt", "r+"));
  // The file itself is fine here; it is the append mode that a stream does not take.
  EXPECT_FALSE(s.Open("real.brd", "a"));
  EXPECT_EQ(FileBytes("real.brd"), "x\r\n");
}

TEST_F(TextStreamTest, ASaveReplacesTheFileOnlyWhenClosedAndKeepsItsPermissions) {
  WriteFile("c.txt", "old\r\n");
  {
    TextStream s;
    ASSERT_TRUE(s.Open("c.txt", "w"));
    s.Put("new\n");
    // The new text is not visible under the file's name until Close puts it there, so a reader in
    // between still gets the whole old version.
    EXPECT_EQ(FileBytes("c.txt"), "old\r\n");
    ASSERT_TRUE(s.Close());
  }
  EXPECT_EQ(FileBytes("c.txt"), "new\r\n");
  ::chmod("c.txt", 0600);
  struct stat st;
  ASSERT_EQ(::stat("c.txt", &st), 0);
  // This confirms that the chmod took effect; without it the same check after the save could fail
  // for the wrong reason.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  TextStream keep;
  ASSERT_TRUE(keep.Open("c.txt", "w"));
  keep.Put("newer\n");
  ASSERT_TRUE(keep.Close());
  ASSERT_EQ(::stat("c.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "a save keeps the file's permissions";
}

// Everything a stream gives from a file: through GetChar, the line ends made one line feed.
std::string ReadThrough(TextStream& in) {
  std::string text;
  // The variable is an int so that a byte of 0xFF stays distinct from EOF. EOF also ends the loop
  // on a fault, so callers look at Fault() afterwards to tell the two apart.
  for (int c; (c = in.GetChar()) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST_F(TextStreamTest, AFileLongerThanItsReadersBoundIsDamagedAndNeverRead) {
  struct Case {
    std::string bytes;
    long most;
    bool opens;
    std::string text;  // what a reader gets when it opens
  };
  // The bound counts bytes on disk, not characters handed out: "9\r\n12\r\n" is 7 bytes, though
  // its reader gets only 5 characters. An empty file fits even a bound of 0.
  const Case cases[] = {
      {"9\r\n12\r\n", 7, true, "9\n12\n"},  // exactly the bound
      {"9\r\n12\r\n", 6, false, ""},          // one byte past it
      {"", 0, true, ""},
      {"x", 0, false, ""},
      {std::string(5000, 'a'), TextStream::kNoBound, true, std::string(5000, 'a')},
  };
  for (const Case& c : cases) {
    WriteFile("a.cfg", c.bytes);
    for (const char* mode : {"r", "r+"}) {
      TextStream in;
      EXPECT_EQ(in.Open("a.cfg", mode, c.most), c.opens) << c.bytes.size() << " bytes, bound " << c.most << ", " << mode;
      EXPECT_EQ(in.Fault(), c.opens ? FileFault::kNone : FileFault::kTooLong);
      if (c.opens) {
        EXPECT_EQ(ReadThrough(in), c.text);
        // Reading right up to the bound is no fault; only a byte beyond it is.
        EXPECT_EQ(in.Fault(), FileFault::kNone);
      }
    }
  }
}

TEST_F(TextStreamTest, ASparseGigabyteIsRefusedAtOnce) {
  const int fd = ::open("highsco1.sav", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  // Extending by ftruncate gives the file its length of 2^30 bytes without writing any data, so
  // the test itself stays fast.
  ASSERT_EQ(::ftruncate(fd, 1L << 30), 0);
  ::close(fd);
  const auto start = std::chrono::steady_clock::now();
  TextStream in;
  EXPECT_FALSE(in.Open("highsco1.sav", "r", 512));
  EXPECT_EQ(in.Fault(), FileFault::kTooLong);
  TextStream board;
  EXPECT_FALSE(board.Open("highsco1.sav", "r+", 256));
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // The limit leaves time to look at the length, twice, but hardly to read a gigabyte of zeros.
  EXPECT_LT(ms, 50.0);
}

TEST_F(TextStreamTest, AFileThatGrowsWhileReadStopsAtTheBound) {
  WriteFile("grow.sav", "ab\r\n");
  TextStream in;
  ASSERT_TRUE(in.Open("grow.sav", "r", 8));
  {
    // Appending keeps the same file on disk, so the stream that is already open sees it grow after
    // its length passed the check at Open.
    std::ofstream more("grow.sav", std::ios::binary | std::ios::app);
    more << std::string(1 << 20, '\0');
  }
  // The bound of 8 is kept while reading too: "ab\r\n" uses four bytes, so four of the added zeros
  // follow before EOF.
  EXPECT_EQ(ReadThrough(in), std::string("ab\n") + std::string(4, '\0'));
  EXPECT_EQ(in.Fault(), FileFault::kTooLong);

  WriteFile("grow.sav", "ab\r\n");
  TextStream raw;
  ASSERT_TRUE(raw.Open("grow.sav", "r", 8));
  {
    std::ofstream more("grow.sav", std::ios::binary | std::ios::app);
    more << std::string(1 << 20, 'x');
  }
  std::string bytes;
  // ReadAll fails on the grown file but still leaves the 8 bytes up to the bound in the string,
  // with the CR kept.
  EXPECT_FALSE(raw.ReadAll(bytes));
  EXPECT_EQ(bytes, "ab\r\nxxxx");
  EXPECT_EQ(raw.Fault(), FileFault::kTooLong);
}

TEST_F(TextStreamTest, ReadAllGivesTheBytesAsOnDisk) {
  WriteFile("b.brd", "Ab\r\n11A 100\r\n\r\n");
  TextStream in;
  // The file has 4 + 9 + 2 = 15 bytes, within the bound of 18.
  ASSERT_TRUE(in.Open("b.brd", "r+", 18));
  std::string bytes;
  EXPECT_TRUE(in.ReadAll(bytes));
  EXPECT_EQ(bytes, "Ab\r\n11A 100\r\n\r\n");
  EXPECT_EQ(in.Fault(), FileFault::kNone);
  in.Close();
  // Opening for update and then only reading leaves the file as it was.
  EXPECT_EQ(FileBytes("b.brd"), bytes);
}

TEST_F(TextStreamTest, BytesInMemoryReadAsTheFileTheyCameFrom) {
  const std::string bytes = "Ab\r\nxy 100\r\n\r\n";
  WriteFile("b.brd", bytes);
  TextStream file;
  TextStream memory;
  ASSERT_TRUE(file.Open("b.brd", "r"));
  ASSERT_TRUE(memory.OpenBytes(bytes));
  for (;;) {
    // Comparing positions before each character shows that both streams step over a CR LF pair by
    // two bytes, not just that they give the same text.
    EXPECT_EQ(memory.Tell(), file.Tell());
    const int c = file.GetChar();
    EXPECT_EQ(memory.GetChar(), c);
    // The loop ends only after both results were compared, so the two streams must reach EOF on
    // the same call.
    if (c == EOF) break;
  }
  EXPECT_TRUE(memory.AtEnd());
  // Having reached the end does not stick: a seek back to offset 4, just past "Ab\r\n", makes the
  // bytes readable again.
  ASSERT_TRUE(memory.Seek(4));
  char line[8];
  // The seven characters of "xy 100\n" and the terminator fill the eight bytes exactly.
  memory.GetLine(line, sizeof line);
  EXPECT_EQ(std::string(line), "xy 100\n");
  TextStream empty;
  ASSERT_TRUE(empty.OpenBytes(""));
  EXPECT_EQ(empty.GetChar(), EOF);
}

TEST_F(TextStreamTest, WhyAFileDoesNotOpen) {
  std::filesystem::create_directory("dir.sav");
  WriteFile("real.brd", "x\r\n");
  ASSERT_EQ(::symlink("real.brd", "link.brd"), 0);
  struct Case {
    const char* name;
    const char* mode;
    FileFault fault;
  };
  // A missing folder on the way counts as a missing file, while a directory or a link under the
  // name itself is there but not a file.
  const Case cases[] = {
      {"missing.sav", "r", FileFault::kMissing},  {"missing.brd", "r+", FileFault::kMissing},
      {"dir.sav", "r", FileFault::kNotAFile},     {"dir.sav", "w", FileFault::kNotAFile},
      {"link.brd", "r+", FileFault::kNotAFile},   {"nodir/x.sav", "r", FileFault::kMissing},
  };
  for (const Case& c : cases) {
    TextStream s;
    EXPECT_FALSE(s.Open(c.name, c.mode)) << c.name << " " << c.mode;
    EXPECT_EQ(s.Fault(), c.fault) << c.name << " " << c.mode;
  }
}

TEST_F(TextStreamTest, AFileThePlayerCannotReadIsUnreadableNotMissing) {
  WriteFile("highsco1.sav", "Ann\r\n3\r\n30\r\n");
  ::chmod("highsco1.sav", 0);
  ::chmod(".", 0777);
  // Root can read a file whatever its mode bits say, so the open is tried as an ordinary user. The
  // status tells the failures apart: 1 means the file opened, 2 that it was refused with another
  // fault.
  const int status = RunAsOrdinaryUser([] {
    TextStream in;
    if (in.Open("highsco1.sav", "r")) return 1;
    return in.Fault() == FileFault::kUnreadable ? 0 : 2;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(TextStreamTest, AReadErrorIsUnreadableNotTheEndOfTheFile) {
  WriteFile("vornix.cfg", "9\r\n12\r\n");
  WriteFile("other.txt", "");
  // The stream takes the lowest free descriptor; it is then swapped for one that cannot be read.
  const int probe = ::open("/dev/null", O_RDONLY);
  // The system hands out the lowest free descriptor, so closing the probe leaves its number for
  // the stream opened next.
  ASSERT_GE(probe, 0);
  ::close(probe);
  TextStream in;
  ASSERT_TRUE(in.Open("vornix.cfg", "r", 64));
  const int writeonly = ::open("other.txt", O_WRONLY);
  // The stream keeps its number, which now refers to a file open only for writing, so its next
  // read fails instead of reaching an end.
  ASSERT_EQ(::dup2(writeonly, probe), probe);
  ::close(writeonly);
  // GetChar returns EOF for an error as for the end of the file; only Fault() shows the
  // difference.
  EXPECT_EQ(in.GetChar(), EOF);
  EXPECT_EQ(in.Fault(), FileFault::kUnreadable);
  TextStream raw;
  ASSERT_TRUE(raw.Open("vornix.cfg", "r", 64));
  const int again = ::open("other.txt", O_WRONLY);
  ASSERT_GE(again, 0);
  // The second stream took the next free descriptor, probe + 1.
  ASSERT_EQ(::dup2(again, probe + 1), probe + 1);
  ::close(again);
  std::string bytes;
  EXPECT_FALSE(raw.ReadAll(bytes));
  EXPECT_EQ(raw.Fault(), FileFault::kUnreadable);
}

// Whoever runs the game, root included: a file whose owner has no write bit is neither updated
// in place nor replaced, and a file owned by another that the player cannot write is not replaced.
TEST_F(TextStreamTest, AFileWithoutItsOwnersWriteBitIsNotWritableForAnyone) {
  const std::string board = "Cross\r\n11AGM 100\r\n\r\n";
  // 0464 lets the group write and 0555 lets everyone execute; neither makes up for the owner's
  // missing write bit.
  for (mode_t perms : {0444, 0464, 0555}) {
    WriteFile("ro.brd", board);
    ASSERT_EQ(::chmod("ro.brd", perms), 0);
    for (const char* mode : {"r+", "w"}) {
      TextStream s;
      EXPECT_FALSE(s.Open("ro.brd", mode)) << std::oct << perms << " " << mode;
      EXPECT_EQ(s.Fault(), FileFault::kNotWritable);
    }
    // The missing write bit refuses only the modes that change the file; reading still works.
    TextStream r;
    EXPECT_TRUE(r.Open("ro.brd", "r"));
    ::chmod("ro.brd", 0644);
    EXPECT_EQ(FileBytes("ro.brd"), board);
  }
  // Another's file the ordinary user may not write, in a directory where anyone may rename.
  WriteFile("theirs.sav", "x\r\n");
  ::chmod("theirs.sav", 0644);
  ::chmod(".", 0777);
  EXPECT_EQ(RunAsOrdinaryUser([] {
              TextStream t;
              // The comparison and the || bind before the ?:, so the child returns 1 if the file
              // opened or if the fault is a different one.
              return t.Open("theirs.sav", "w") || t.Fault() != FileFault::kNotWritable ? 1 : 0;
            }),
            0);
  EXPECT_EQ(FileBytes("theirs.sav"), "x\r\n");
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
  // This goes on after the "half" written before the two refused opens, so the text is whole only
  // if they left the pending save alone.
  s.Put(" and whole\n");
  ASSERT_TRUE(s.Close());
  EXPECT_EQ(FileBytes("a.txt"), "half and whole\r\n") << "the first open went on as it was";

  {
    // The stream goes out of scope without Close, which drops its text instead of saving it.
    TextStream lost;
    ASSERT_TRUE(lost.Open("a.txt", "w"));
    lost.Put("never closed\n");
  }
  EXPECT_EQ(FileBytes("a.txt"), "half and whole\r\n");
  int names = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++names;
  // The two names are a.txt and b.txt; a leftover of the abandoned save would be a third.
  EXPECT_EQ(names, 2) << "the unfinished version is gone";
}

// One stream opened again and again starts fresh each time, whatever the last use left: a bound
// reached, the end of the file, a fault, a failed save, bytes in memory.
TEST_F(TextStreamTest, AStreamOpenedAgainStartsAfresh) {
  WriteFile("five.txt", "01234");
  WriteFile("long.txt", "0123456789");
  TextStream s;
  auto readall = [&s] {
    std::string got;
    for (int c = s.GetChar(); c != EOF; c = s.GetChar()) got += static_cast<char>(c);
    return got;
  };
  // Each pass reads five bytes against a bound of five, so a count carried over from the first
  // would reach ten and fail the second.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(s.Open("five.txt", "r", 5));
    EXPECT_EQ(s.Fault(), FileFault::kNone);
    EXPECT_FALSE(s.AtEnd());
    EXPECT_EQ(readall(), "01234") << "the bytes read before count against no other file's bound";
    EXPECT_TRUE(s.AtEnd());
    s.Close();
  }
  EXPECT_FALSE(s.Open("long.txt", "r", 5));
  EXPECT_EQ(s.Fault(), FileFault::kTooLong);
  ASSERT_TRUE(s.OpenBytes("0123456789"));
  EXPECT_EQ(s.Fault(), FileFault::kNone);
  EXPECT_EQ(readall(), "0123456789") << "bytes in memory have no bound";
  s.Close();

  EXPECT_FALSE(s.Open("missing.txt", "r"));
  ASSERT_TRUE(s.Open("saved.txt", "w"));
  // The failed open just before left a fault behind, which the new open has to clear.
  EXPECT_EQ(s.Fault(), FileFault::kNone);
  // One character over the limit makes the whole save fail, and the failure is reported by Close.
  s.Print("%s", std::string(TextStream::kPrintMost + 1, 'x').c_str());
  EXPECT_FALSE(s.Close()) << "a write too long for Print is a lost save";
  EXPECT_FALSE(FileExists("saved.txt"));

  ASSERT_TRUE(s.Open("saved.txt", "w"));
  // Exactly kPrintMost characters still fit, so the limit is inclusive.
  s.Print("%s", std::string(TextStream::kPrintMost, 'x').c_str());
  EXPECT_TRUE(s.Close()) << "the last save's failure is not this one's";
  EXPECT_EQ(FileBytes("saved.txt"), std::string(TextStream::kPrintMost, 'x'));

  ASSERT_TRUE(s.OpenBytes("in memory"));
  EXPECT_EQ(readall(), "in memory");
  EXPECT_TRUE(s.Close());
  // The stream last saved to this name; had OpenBytes kept it as the target, Close would have
  // replaced the file.
  EXPECT_EQ(FileBytes("saved.txt"), std::string(TextStream::kPrintMost, 'x'))
      << "closing bytes in memory replaces no file";
}

}  // namespace
