// The way back to the player's terminal, without a game: the bytes that give the terminal back
// (each terminfo capability through ncurses' tputs, its padding marks gone), and the restore
// itself on a pseudo-terminal of this test's own: the leave bytes written once, whole, and the
// player's modes back, after the game's raw modes, whether the game ends or is ended by a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "terminal/terminal.h"
#include "terminal/terminal_restore.h"

namespace {

TEST(TerminalRestore, TheLeaveBytesUndoEverythingTheGameSwitchedOn) {
  struct Case {
    const char* term;
    bool mouse;
    std::string bytes;
  };
  // CAN, then (with the mouse) its reports off, sgr0, rmacs, cnorm, Se, rmkx, rmcup.
  const Case cases[] = {
      {"xterm-256color", true,
       "\x18\033[?1006;1000l\033(B\033[m\033(B\033[?12l\033[?25h\033[2 q\033[?1l\033>\033[?1049l\033[23;0;0t"},
      {"xterm-256color", false,
       "\x18\033(B\033[m\033(B\033[?12l\033[?25h\033[2 q\033[?1l\033>\033[?1049l\033[23;0;0t"},
      // No XM: the reports of mode 1000, as curses switches them.
      {"linux", true, "\x18\033[?1000l\033[m\x0f\x0f\033[?25h\033[?0c"},
      {"screen", true, "\x18\033[?1000l\033[m\x0f\x0f\033[34h\033[?25h\033[?1l\033>\033[?1049l"},
      // sgr0 is "\E[m^O$<2>": the padding is ncurses' to send (none on a terminal with xon).
      {"vt100", true, "\x18\033[m\x0f\x0f\033[?1l\033>"},
      {"no-such-terminal", true, ""},
  };
  for (const Case& c : cases) {
    const std::string bytes = TerminalLeaveBytes(c.term, c.mouse);
    EXPECT_EQ(bytes, c.bytes) << c.term << (c.mouse ? " with the mouse" : "");
    EXPECT_EQ(bytes.find("$<"), std::string::npos) << c.term;
  }
}

// What the restore did on a pseudo-terminal: the bytes the terminal was sent and its modes after.
struct Restored {
  std::string sent;
  termios modes{};
  int status = 0;
};

// Runs `ending` in a child whose standard input and output are a fresh pseudo-terminal in its
// default (the player's) modes, after the restore was prepared with `leave`, the terminal put in
// raw modes and marked as taken; then reads what it sent and the modes it left.
template <typename Ending>
Restored RunOnTerminal(const std::string& leave, Ending ending) {
  int master = -1, slave = -1;
  EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  Restored restored;
  const pid_t child = fork();
  if (child == 0) {
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    termios player{};
    tcgetattr(STDIN_FILENO, &player);
    PrepareRestore(player, leave);
    termios raw = player;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    MarkTerminalTaken();
    ending();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  restored.status = status;
  // The child has ended: what it sent waits in the master; its modes stay on the terminal.
  tcgetattr(slave, &restored.modes);
  fcntl(master, F_SETFL, O_NONBLOCK);
  char buffer[4096];
  ssize_t count;
  while ((count = read(master, buffer, sizeof buffer)) > 0) restored.sent.append(buffer, static_cast<size_t>(count));
  close(slave);
  close(master);
  return restored;
}

TEST(TerminalRestore, ThePlayersModesComeBackAndTheLeaveBytesGoOutOnce) {
  const std::string leave = "\x18\033[?1000l\033[m\033[?25h\033[?1049l";
  struct Case {
    const char* what;
    void (*ending)();
    std::string sent;
    int signal;  // the signal that ended the child, or 0 for an exit
  };
  const Case cases[] = {
      {"the end: left twice, sent once", [] {
         LeaveTerminal();
         LeaveTerminal();
         WriteToTerminal("!", 1);
       }, leave + "!", 0},
      {"left, taken again, left again", [] {
         LeaveTerminal();
         MarkTerminalTaken();
         LeaveTerminal();
       }, leave + leave, 0},
      {"never taken back after leaving", [] {
         LeaveTerminal();
         WriteToTerminal("?", 1);
       }, leave + "?", 0},
      {"SIGTERM", [] {
         InstallRestoreHandlers();
         std::raise(SIGTERM);
       }, leave, SIGTERM},
      {"SIGHUP", [] {
         InstallRestoreHandlers();
         std::raise(SIGHUP);
       }, leave, SIGHUP},
      {"exit", [] {
         InstallRestoreHandlers();
         std::exit(3);
       }, leave, 0},
  };
  int defaultmaster = -1, defaultslave = -1;
  ASSERT_EQ(openpty(&defaultmaster, &defaultslave, nullptr, nullptr, nullptr), 0);
  termios player{};
  tcgetattr(defaultslave, &player);
  close(defaultslave);
  close(defaultmaster);
  ASSERT_NE(player.c_lflag & ICANON, 0U);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Restored restored = RunOnTerminal(leave, c.ending);
    EXPECT_EQ(restored.sent, c.sent);
    if (c.signal != 0) {
      EXPECT_TRUE(WIFSIGNALED(restored.status) && WTERMSIG(restored.status) == c.signal) << restored.status;
    }
    const termios& m = restored.modes;
    EXPECT_EQ(m.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), player.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_EQ(m.c_iflag & (ICRNL | IXON), player.c_iflag & (ICRNL | IXON));
    EXPECT_EQ(m.c_oflag & (OPOST | ONLCR), player.c_oflag & (OPOST | ONLCR));
    EXPECT_EQ(m.c_cc[VMIN], player.c_cc[VMIN]);
  }
}

}  // namespace
