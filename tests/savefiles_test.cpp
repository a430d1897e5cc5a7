// Saves shared by two copies of the game: the directory's save lock, and the temporary files of
// saves under way, removed on every way out and, when left by a killed run, at the next start.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>

#include "game_test.h"
#include "platform/savefiles.h"

namespace {

class SaveFilesTest : public GameTest {};

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::set<std::string> DirectoryNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename().string());
  return names;
}

// A child that holds the save lock for `ms` milliseconds; returns once it holds it.
pid_t HoldLockInChild(int ms) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    {
      SaveLock lock;
      if (::write(ready[1], lock.Held() ? "y" : "n", 1) != 1) ::_exit(2);
      ::usleep(static_cast<useconds_t>(ms) * 1000);
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  char held = 0;
  if (::read(ready[0], &held, 1) != 1 || held != 'y') return -1;
  ::close(ready[0]);
  return child;
}

// One read-modify-write of a counter file, as the game's saves make them.
bool AddOne(const char* name) {
  SaveLock lock;
  if (!lock.Held()) return false;
  TextStream in;
  long value = 0;
  if (in.Open(name, "r", 16)) {
    char line[16];
    in.GetLine(line, sizeof line);
    value = std::atol(line);
    in.Close();
  }
  TextStream out;
  if (!out.Open(name, "w")) return false;
  out.Print("%ld\n", value + 1);
  return out.Close();
}

TEST_F(SaveFilesTest, TwoCopiesAddingUnderTheLockLoseNothing) {
  constexpr int kEach = 150;
  std::vector<pid_t> copies;
  for (int copy = 0; copy < 2; ++copy) {
    const pid_t child = ::fork();
    if (child == 0) {
      for (int i = 0; i < kEach; ++i)
        if (!AddOne("highsco1.sav")) ::_exit(1);
      ::_exit(0);
    }
    copies.push_back(child);
  }
  for (pid_t child : copies) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(FileBytes("highsco1.sav"), std::to_string(2 * kEach) + "\r\n");
  EXPECT_EQ(DirectoryNames(), std::set<std::string>{"highsco1.sav"});
}

TEST_F(SaveFilesTest, ASaveWaitsForAnotherCopysSaveAndGivesUpAfterTwoSeconds) {
  WriteFile("vornix.cfg", "old\r\n");
  const pid_t child = HoldLockInChild(2400);
  ASSERT_GT(child, 0);
  auto start = Clock::now();
  TextStream save;
  EXPECT_FALSE(save.Open("vornix.cfg", "w"));
  EXPECT_EQ(save.Fault(), FileFault::kBusy);
  EXPECT_NEAR(MsSince(start), 2000, 150);
  // The other copy lets go 0.4 s later, and the lock is had then.
  start = Clock::now();
  {
    SaveLock lock;
    EXPECT_TRUE(lock.Held());
    EXPECT_NEAR(MsSince(start), 400, 200);
    // Within this copy, a save under a lock already held goes ahead at once.
    const auto inner = Clock::now();
    ASSERT_TRUE(save.Open("vornix.cfg", "w"));
    save.Put("new\n");
    EXPECT_TRUE(save.Close());
    EXPECT_LT(MsSince(inner), 100);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(FileBytes("vornix.cfg"), "new\r\n");
}

TEST_F(SaveFilesTest, ASaveStoppedBySignalOrExitLeavesNoTemporaryFile) {
  struct Way {
    const char* name;
    std::function<void()> out;
    int status;
  };
  const Way ways[] = {
      // What the terminal's restore handler does for an ending signal.
      {"signal",
       [] {
         struct sigaction act {};
         act.sa_handler = [](int sig) {
           RemovePendingTempFiles();
           ::signal(sig, SIG_DFL);
           ::raise(sig);
         };
         ::sigaction(SIGTERM, &act, nullptr);
         ::kill(::getpid(), SIGTERM);
       },
       128 + SIGTERM},
      {"exit", [] { std::exit(3); }, 3},
  };
  for (const Way& way : ways) {
    WriteFile("vornix.cfg", "old\r\n");
    const int status = RunInChild([&way] {
      TextStream save;
      if (!save.Open("vornix.cfg", "w")) return 1;
      save.Put("new\n");
      way.out();
      return 2;
    });
    EXPECT_EQ(status, way.status) << way.name;
    EXPECT_EQ(DirectoryNames(), std::set<std::string>{"vornix.cfg"}) << way.name;
    EXPECT_EQ(FileBytes("vornix.cfg"), "old\r\n") << way.name;
  }
}

TEST_F(SaveFilesTest, WhatAKilledSaveLeftIsRemovedAtTheNextStartAndNothingElse) {
  // A save killed outright, which no handler can clean up after.
  WriteFile("highsco2.sav", "old\r\n");
  EXPECT_EQ(RunInChild([] {
              TextStream save;
              if (!save.Open("highsco2.sav", "w")) return 1;
              ::raise(SIGKILL);
              return 2;
            }),
            128 + SIGKILL);
  ASSERT_EQ(DirectoryNames().size(), 2u) << "the killed save's temporary file";
  // What only a save of the game names so: the file saved, the game's marker, six letters.
  const char* stale[] = {".vornix.cfg.quendarium-save.AbC123", ".highsco1.sav.quendarium-save.zzzzzz",
                         ".x.brd.quendarium-save.q1w2e3", ".MY!BOARD.BRD.quendarium-save.Qq0Qq0"};
  const char* kept[] = {
      // The player's own, named as a killed save of an older game was
      ".cross.brd.backup", ".vornix.cfg.before", ".highsco1.sav.sorted", ".cross.brd.2024ok",
      ".mine.brd.keepme", ".vornix.cfg.AbC123", ".highsco3.sav.000000",
      // and near the game's marker
      ".vornix.cfg.quendarium-save.AbC12",    // five letters
      ".vornix.cfg.quendarium-save.AbC1234",  // seven
      ".vornix.cfg.quendarium-save.AbC12!",   // not a letter or digit
      "vornix.cfg.quendarium-save.AbC123",    // no leading dot
      ".quendarium-save.AbC123",              // no file saved
      ".vornix.cfg.quendarium-saves.AbC123", ".vornix.cfg-quendarium-save.AbC123",
      "vornix.cfg", "highsco2.sav", "notes.txt",
  };
  for (const char* name : stale) WriteFile(name, "x");
  for (const char* name : kept) WriteFile(name, "x");
  std::filesystem::create_directory(".highsco3.sav.quendarium-save.DIRDIR");
  ASSERT_EQ(::symlink("notes.txt", ".vornix.cfg.quendarium-save.LINK00"), 0);
  for (const char* name : stale) EXPECT_TRUE(IsOwnTempName(name)) << name;
  for (const char* name : kept) EXPECT_FALSE(IsOwnTempName(name)) << name;

  RemoveStaleTempFiles();
  std::set<std::string> left(std::begin(kept), std::end(kept));
  left.insert(".highsco3.sav.quendarium-save.DIRDIR");
  left.insert(".vornix.cfg.quendarium-save.LINK00");
  EXPECT_EQ(DirectoryNames(), left);
  EXPECT_EQ(FileBytes("highsco2.sav"), "x");
}

TEST_F(SaveFilesTest, TheStartOfAnotherCopyNeverTakesASaveUnderWay) {
  WriteFile("vornix.cfg", "old\r\n");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    TextStream save;
    if (!save.Open("vornix.cfg", "w")) ::_exit(1);
    save.Put("new\n");
    if (::write(ready[1], "y", 1) != 1) ::_exit(2);
    ::usleep(300 * 1000);
    ::_exit(save.Close() ? 0 : 3);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  RemoveStaleTempFiles();
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy's save failed";
  EXPECT_EQ(FileBytes("vornix.cfg"), "new\r\n");
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
