// The scripted world of a test: its own directory for the game's files, the scripted host
// installed, the game's state as a fresh start has it, and views of the 80x25 cells.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/host.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/scripted_host.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Row `row` of the screen as text (glyphs in UTF-8), trailing blanks removed.
  std::string Row(int row) const;
  // `length` cells of row `row` from `column`, as text.
  std::string Text(int column, int row, int length) const;
  // The colour of one cell.
  int ColourAt(int column, int row) const { return TheScreen().At(column, row).colour; }
  // The whole screen, one line per row, trailing blanks removed.
  std::string ScreenText() const;

  // The bytes of a file of the test directory ("" when it is missing).
  std::string FileBytes(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  bool FileExists(const std::string& name) const;
  // How many files the process holds open: a routine that closes what it opens leaves it as it was.
  static int OpenDescriptors();

  // Types `keys` and runs `routine` in a child process as an ordinary user (nobody), for whom
  // file permissions hold as for a player even when the tests run as the superuser; returns
  // the screen as ScreenText gives it when the routine returned or the keys ran out, "" when
  // the child failed. The test directory is opened to everyone for it.
  std::string ScreenOfOrdinaryUser(const std::string& keys, const std::function<void()>& routine);

  ScriptedHost host;
  std::filesystem::path directory;
  // What the game plays with, as a fresh start has it: the default settings, a board not yet set
  // up and no run; and each of its parts by itself.
  Game game;
  Settings& settings = game.settings;
  Board& b = game.board;
  GameRun& run = game.run;

 private:
  std::filesystem::path previous_;
};

// Runs `body`, which is expected to stop at a key read nobody typed; fails the test when it ended
// otherwise.
template <typename Body>
void RunUntilKeysRunOut(Body body) {
  try {
    body();
    ADD_FAILURE() << "the routine returned before the script ran out";
  } catch (const ScriptExhausted&) {
  }
}

// Runs `body` in a child process and returns its exit status, or 128 + N when signal N ended it.
int RunInChild(const std::function<int()>& body);
// The same, as an ordinary user (nobody): file permissions hold for it as for a player, even when
// the tests run as the superuser.
int RunAsOrdinaryUser(const std::function<int()>& body);
