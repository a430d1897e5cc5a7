// Two copies of the game in one directory, each a process of its own on a scripted host: both
// load a shared file, then save one after the other. Neither may lose what the other saved.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "game_test.h"
#include "modes/modes.h"
#include "records/records.h"
#include "shell/shell.h"

namespace {

class TwoCopiesTest : public GameTest {};

// A copy of the game in a child process. It types `first`, runs `routine` until the script runs
// out (where it has loaded what it will save), and waits there for its turn; then it types
// `rest` and plays on to the end of the routine.
class Copy {
 public:
  Copy(ScriptedHost& host, std::function<void()> routine, const std::string& first, const std::string& rest) {
    int ready[2], go[2], result[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0 || ::pipe(result) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      ::close(result[0]);
      bool waited = false;
      host.Type(first);
      host.onkeysrunout = [&] {
        if (waited) return;
        waited = true;
        char c;
        if (::write(ready[1], "r", 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(3);
        host.Type(rest);
      };
      int status = 0;
      try {
        routine();
      } catch (const ScriptExhausted&) {
        status = 1;
      } catch (const ProcessEnded&) {
        status = 2;
      }
      const std::string rows = TheScreen().RowText(22) + "\n" + TheScreen().RowText(23) + "\n";
      if (::write(result[1], rows.data(), rows.size()) < 0) status = 4;
      ::_exit(waited ? status : 5);
    }
    ::close(ready[1]);
    ::close(go[0]);
    ::close(result[1]);
    ready_ = ready[0];
    go_ = go[1];
    result_ = result[0];
  }

  // Blocks until the copy has loaded its file and waits for its turn.
  bool Ready() {
    char c;
    return pid_ > 0 && ::read(ready_, &c, 1) == 1;
  }
  // Lets it play to the end; returns its message rows 22 and 23, or "" when it failed.
  std::string Finish() {
    if (::write(go_, "g", 1) != 1) return "";
    std::string rows;
    char buffer[512];
    for (ssize_t n; (n = ::read(result_, buffer, sizeof buffer)) > 0;) rows.append(buffer, static_cast<size_t>(n));
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ::close(ready_);
    ::close(go_);
    ::close(result_);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? rows : "";
  }

 private:
  pid_t pid_ = -1;
  int ready_ = -1, go_ = -1, result_ = -1;
};

std::string Trimmed(std::string rows) {
  std::string out;
  size_t start = 0;
  while (start < rows.size()) {
    size_t end = rows.find('\n', start);
    std::string row = rows.substr(start, end - start);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row + "\n";
    start = end + 1;
  }
  return out;
}

// A table whose last `low` places any score of 0 beats.
std::string LowTable(int low = 2) {
  std::string bytes;
  for (int place = 1; place <= 10; ++place) {
    const int value = place <= 10 - low ? (10 - place) * 10 : 8 - place;
    bytes += "The Champ\r\n" + std::to_string(11 - place) + "\r\n" + std::to_string(value) + "\r\n";
  }
  return bytes;
}

TEST_F(TwoCopiesTest, TwoGamesEndingTogetherBothKeepTheirPlaceOnTheTopTen) {
  WriteFile("highsco1.sav", LowTable());
  const auto game = [this] { PlayGame(settings, b, run); };
  // Each quits its first level at once (score 0) and is held at the name prompt.
  Copy ann(host, game, "z", "Ann\r\r");
  Copy bob(host, game, "z", "Bob\r\r");
  ASSERT_TRUE(ann.Ready());
  ASSERT_TRUE(bob.Ready());
  EXPECT_NE(ann.Finish(), "");
  EXPECT_NE(bob.Finish(), "");
  std::string expected = LowTable();
  const std::string eighth = "The Champ\r\n3\r\n20\r\n";
  const size_t cut = expected.find(eighth) + eighth.size();
  expected = expected.substr(0, cut) + "Ann\r\n1\r\n0\r\nBob\r\n1\r\n0\r\n";
  EXPECT_EQ(FileBytes("highsco1.sav"), expected);
}

TEST_F(TwoCopiesTest, AScoreEqualledMeanwhileIsToldAsEqualled) {
  WriteFile("highsco1.sav", LowTable(1));
  const auto game = [this] { PlayGame(settings, b, run); };
  // Both score 0 for the one place a 0 makes: the first to save keeps it.
  Copy ann(host, game, "z", "Ann\r\r");
  Copy bob(host, game, "z", "Bob\r\r");
  ASSERT_TRUE(ann.Ready());
  ASSERT_TRUE(bob.Ready());
  EXPECT_NE(ann.Finish(), "");
  EXPECT_EQ(Trimmed(bob.Finish()),
            std::string(36, ' ') + "GAME OVER\n" +
                "Others have done as well meanwhile: your score no longer makes the top ten.\n");
  EXPECT_NE(FileBytes("highsco1.sav").find("Ann\r\n1\r\n0\r\n"), std::string::npos);
}

struct BoardRace {
  const char* name;
  std::string first;        // the moves and name of the copy that finishes first
  std::string secondstart;  // the other opened the board at the same time, and played this far
  std::string secondrest;   // what it does after the first has finished
  std::string file;         // the board afterwards
  std::string rows;         // the second copy's message rows at the end
};

TEST_F(TwoCopiesTest, ABoardsRecordIsWrittenOnlyIfItBeatsTheOneNowInTheFile) {
  const std::string board = "Cross\r\n11AGM 100\r\n\r\n";
  const BoardRace races[] = {
      {"a worse solve after a record is hailed as no record", "agmAnn\r\r", "cross\r", "aaagmBob\r\r",
       "Cross\r\n11AGM 3    Ann                 ",
       "Unfortunately, there is one even greater than yourself.\nAnd that one is Ann!    ALL HAIL Ann!!!\n"},
      {"a record beaten while the name is typed is not written", "agmAnn\r\r", "cross\raaagm", "Bob\r\r",
       "Cross\r\n11AGM 3    Ann                 ", "Meanwhile Ann solved it in 3 moves: that record stands.\n\n"},
      {"a better record made later is written", "aaagmAnn\r\r", "cross\r", "agmBob\r\r",
       "Cross\r\n11AGM 3    Bob                 ", ""},
  };
  for (const BoardRace& race : races) {
    WriteFile("cross.brd", board);
    const auto play = [this] { BoardPlay(settings, b); };
    Copy first(host, play, "cross\r", race.first);
    Copy second(host, play, race.secondstart, race.secondrest);
    ASSERT_TRUE(first.Ready()) << race.name;
    ASSERT_TRUE(second.Ready()) << race.name;
    EXPECT_NE(first.Finish(), "") << race.name;
    const std::string rows = Trimmed(second.Finish());
    EXPECT_EQ(FileBytes("cross.brd"), race.file) << race.name;
    if (!race.rows.empty()) {
      EXPECT_EQ(rows, race.rows) << race.name;
    }
  }
}

// Two players, each with a game directory of their own, share one board file: their save locks
// are apart, so the board file's own lock keeps the re-read and the write of one from coming
// between those of the other. Here another copy holds it while it writes a better record.
TEST_F(TwoCopiesTest, ABoardSharedByTwoGameDirectoriesKeepsTheBetterRecord) {
  WriteFile("cross.brd", "Cross\r\n11AGM 100\r\n\r\n");
  const std::string board = (directory / "cross.brd").string();
  std::filesystem::create_directory(directory / "bob");
  const auto play = [&] {
    std::filesystem::current_path(directory / "bob");
    BoardPlay(settings, b, board);
  };
  // Bob solves the board in 5 and is held at the name prompt.
  Copy bob(host, play, "aaagm", "Bob\r\r");
  ASSERT_TRUE(bob.Ready());
  const int fd = ::open(board.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::thread ann([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    WriteFile("cross.brd", "Cross\r\n11AGM 3    Ann                 ");
    ::flock(fd, LOCK_UN);
    ::close(fd);
  });
  const std::string rows = Trimmed(bob.Finish());
  ann.join();
  EXPECT_EQ(rows, "Meanwhile Ann solved it in 3 moves: that record stands.\n\n");
  EXPECT_EQ(FileBytes("cross.brd"), "Cross\r\n11AGM 3    Ann                 ");
}

// A record set meanwhile by a player who left no name: the message names "someone" on its one
// row, whatever the empty field holds.
TEST_F(TwoCopiesTest, ARecordMeanwhileWithoutAChampionIsToldOnOneRow) {
  for (const std::string& meanwhile : {"Cross\r\n11AGM 3    " + std::string(20, ' '), std::string("Cross\r\n11AGM 3\r\n\r\n")}) {
    SCOPED_TRACE(meanwhile);
    WriteFile("cross.brd", "Cross\r\n11AGM 100\r\n\r\n");
    const auto play = [this] { BoardPlay(settings, b); };
    Copy bob(host, play, "cross\raaagm", "Bob\r\r");
    ASSERT_TRUE(bob.Ready());
    WriteFile("cross.brd", meanwhile);
    EXPECT_EQ(Trimmed(bob.Finish()), "Meanwhile someone solved it in 3 moves: that record stands.\n\n");
    EXPECT_EQ(FileBytes("cross.brd"), meanwhile);
  }
}

// Another copy holds the board file's own lock past the wait: the record is not written, and the
// player is told so.
TEST_F(TwoCopiesTest, ABoardFileLockedAllTheWhileKeepsItsRecord) {
  const std::string before = "Cross\r\n11AGM 100\r\n\r\n";
  WriteFile("cross.brd", before);
  const auto play = [this] { BoardPlay(settings, b); };
  Copy bob(host, play, "cross\raaagm", "Bob\r\r");
  ASSERT_TRUE(bob.Ready());
  const int fd = ::open((directory / "cross.brd").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const std::string rows = Trimmed(bob.Finish());
  ::close(fd);
  EXPECT_EQ(rows, "Your record could not be written to the board file.\n" + std::string("Please Enter your name, oh brave one: Bob") + "\n");
  EXPECT_EQ(FileBytes("cross.brd"), before);
}

// The designer looks at what stands under its board's name again under the save lock: a board
// that another copy saves under that name while it holds the lock is found there once the lock
// is had, and asked about, not overwritten.
TEST_F(TwoCopiesTest, ABoardSavedUnderTheDesignsNameMeanwhileIsNotOverwritten) {
  const std::string theirs = "Theirs\r\n11B 100\r\n\r\n";
  const auto design = [this] {
    settings.nocolours = 1;
    BoardGen(BoardVersion::kNormal, settings, b);
  };
  // The designer names a free Cross, designs, and is held before 'z'.
  Copy designer(host, design, "Cross\rMine\ragm", "znOther\r\r");
  ASSERT_TRUE(designer.Ready());
  const int fd = ::open(directory.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    WriteFile("Cross.brd", theirs);
    ::flock(fd, LOCK_UN);
    ::close(fd);
  });
  const std::string rows = Trimmed(designer.Finish());
  other.join();
  EXPECT_EQ(FileBytes("Cross.brd"), theirs);
  EXPECT_EQ(FileBytes("Other.brd"), "Mine\r\n11AGM 100\r\n\r\n");
  EXPECT_EQ(rows, "Writing to file . . . A G M\n\n");
}

TEST_F(TwoCopiesTest, TwoSettingsEditorsBothKeepTheirChanges) {
  WriteFile("vornix.cfg", "9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n");
  const auto editor = [this] {
    GetSettings(settings);
    PutSettings(settings);
  };
  // Each opens the editor at the same time; one gives one more extra move a level, the other one
  // more level between extra lives. The second to save is told that the first one's change holds
  // as well (and waits for Enter).
  Copy grace(host, editor, "", "\r\r\r \r\r\r");
  Copy xlife(host, editor, "", "\r\r\r\r \r\r\r");
  ASSERT_TRUE(grace.Ready());
  ASSERT_TRUE(xlife.Ready());
  EXPECT_EQ(Trimmed(grace.Finish()), "Settings saved.\n\n");
  EXPECT_EQ(Trimmed(xlife.Finish()),
            "Another copy of the game changed other settings meanwhile: they are kept too.\n\n");
  EXPECT_EQ(FileBytes("vornix.cfg"), "9\r\n12\r\n14\r\n1\r\n1\r\n9\r\n6\r\n");
}

}  // namespace
