// The way back to the player's terminal: the handlers of every way out.
#include "terminal/terminal_restore.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/platform.h"
#include "platform/savefiles.h"

namespace {

// The signals that end the game: every one whose default action ends the process, the
// real-time ones (SIGRTMIN to SIGRTMAX) too. Those the player's shell ignores (nohup) stay ignored.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,  SIGILL,  SIGTRAP, SIGABRT,
                                  SIGBUS,  SIGFPE,  SIGUSR1,  SIGSEGV, SIGUSR2, SIGALRM,
                                  SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,
                                  SIGPWR,  SIGSYS};
// The signals that say a write failed: ignored, so that the write itself fails and the game
// handles it as any other failed write (a save that cannot be made, a terminal gone).
constexpr int kFailedWriteSignals[] = {SIGPIPE, SIGXFSZ};

termios playermodes_;
char leavebytes_[512];
size_t leavelength_ = 0;
volatile sig_atomic_t taken_ = 0;  // the terminal is in the game's modes
int wakeread_ = -1;
int wakewrite_ = -1;
struct sigaction previous_[NSIG];  // what each ending signal did before the game took it
struct sigaction stopaction_;

void Wake(char why) {
  int saved = errno;
  if (wakewrite_ >= 0) {
    ssize_t ignored = write(wakewrite_, &why, 1);
    (void)ignored;
  }
  errno = saved;
}

void Unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void OnEndingSignal(int sig, siginfo_t* info, void*) {
  LeaveTerminal();
  RemovePendingTempFiles();
  sigaction(sig, &previous_[sig], nullptr);
  // A real fault returns to the faulting instruction, which faults again into the handler that
  // was there before (the default, or a sanitizer's); a signal sent by someone is raised again.
  bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGSYS) &&
               info != nullptr && info->si_code > 0;
  if (fault) return;
  Unblock(sig);
  raise(sig);
}

// Ctrl-Z: the terminal goes back to the shell while the game is stopped.
void OnStop(int) {
  int saved = errno;
  LeaveTerminal();
  signal(SIGTSTP, SIG_DFL);
  Unblock(SIGTSTP);
  raise(SIGTSTP);
  // Continued: the game takes the terminal again when it next looks at the wake-up channel.
  sigaction(SIGTSTP, &stopaction_, nullptr);
  Wake(kWakeResume);
  errno = saved;
}

void OnContinue(int) { Wake(kWakeResume); }
void OnResize(int) { Wake(kWakeResize); }

void LeaveAtExit() { LeaveTerminal(); }

[[noreturn]] void OnTerminate() {
  LeaveTerminal();
  if (std::exception_ptr caught = std::current_exception()) {
    try {
      std::rethrow_exception(caught);
    } catch (const std::exception& e) {
      // What went wrong may name a file the player named: shown escaped.
      std::fprintf(stderr, "quendarium: stopped by an unexpected error: %s\n", Escaped(e.what()).c_str());
    } catch (...) {
      std::fputs("quendarium: stopped by an unexpected error\n", stderr);
    }
  }
  std::abort();
}

bool Ignored(int sig) {
  struct sigaction now;
  return sigaction(sig, nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) &&
         now.sa_handler == SIG_IGN;
}

void Catch(int sig, void (*handler)(int)) {
  struct sigaction act;
  std::memset(&act, 0, sizeof act);
  act.sa_handler = handler;
  sigemptyset(&act.sa_mask);
  act.sa_flags = SA_RESTART;
  sigaction(sig, &act, nullptr);
}

// Takes one ending signal.
void CatchEnding(int sig) {
  if (Ignored(sig)) return;
  struct sigaction act;
  std::memset(&act, 0, sizeof act);
  act.sa_sigaction = OnEndingSignal;
  sigemptyset(&act.sa_mask);
  for (int other : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH})
    sigaddset(&act.sa_mask, other);
  act.sa_flags = SA_SIGINFO;
  sigaction(sig, &act, &previous_[sig]);
}

}  // namespace

void PrepareRestore(const termios& playermodes, const std::string& leavebytes) {
  playermodes_ = playermodes;
  leavelength_ = leavebytes.size() < sizeof leavebytes_ ? leavebytes.size() : sizeof leavebytes_;
  std::memcpy(leavebytes_, leavebytes.data(), leavelength_);
  int ends[2];
  if (wakeread_ < 0 && pipe(ends) == 0) {
    for (int fd : ends) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    wakeread_ = ends[0];
    wakewrite_ = ends[1];
  }
}

void InstallRestoreHandlers() {
  for (int sig : kEndingSignals) CatchEnding(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) CatchEnding(sig);
  for (int sig : kFailedWriteSignals) signal(sig, SIG_IGN);
  if (!Ignored(SIGTSTP)) {
    Catch(SIGTSTP, OnStop);
    sigaction(SIGTSTP, nullptr, &stopaction_);
  }
  Catch(SIGCONT, OnContinue);
  Catch(SIGWINCH, OnResize);
  std::atexit(LeaveAtExit);
  std::set_terminate(OnTerminate);
}

void LeaveTerminal() {
  if (!taken_) return;
  taken_ = 0;
  WriteToTerminal(leavebytes_, leavelength_);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &playermodes_);
}

void MarkTerminalTaken() { taken_ = 1; }

bool WriteToTerminal(const char* bytes, size_t length) {
  int saved = errno;
  bool whole = true;
  while (length > 0) {
    ssize_t done = write(STDOUT_FILENO, bytes, length);
    if (done < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // Full for now: on as soon as the terminal has read some.
        pollfd watch{STDOUT_FILENO, POLLOUT, 0};
        const int ready = poll(&watch, 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready > 0 && !(watch.revents & (POLLERR | POLLHUP | POLLNVAL))) continue;
      }
      whole = false;
      break;
    }
    bytes += done;
    length -= static_cast<size_t>(done);
  }
  errno = saved;
  return whole;
}

int WakeChannel() { return wakeread_; }
