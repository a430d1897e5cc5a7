// The game in a pseudo-terminal: forkpty, a poll loop that timestamps every chunk, /proc.
#include "session.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace bench {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Session::Session(const std::string& program, const std::string& directory, const std::string& term,
                 const std::vector<std::string>& environment, int rows, int cols,
                 const std::vector<std::string>& arguments)
    : screen_(rows, cols) {
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // Read before the fork, so intervals counted from started() include the fork and the exec.
  started_ = Now();
  pid_ = forkpty(&fd_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    std::perror("quendarium_bench: forkpty");
    std::exit(3);
  }
  // The child leaves only through execv or _exit, which skips the exit handlers and stdio buffers
  // copied from the benchmark. A failed chdir gives status 126 and a failed execv 127, and Finish
  // returns them like any other exit status.
  if (pid_ == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    setenv("TERM", term.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    // LC_ALL would override LANG, and curses programs take LINES and COLUMNS over the size of the
    // terminal.
    unsetenv("LC_ALL");
    unsetenv("LINES");
    unsetenv("COLUMNS");
    // Applied last, so an entry can replace the settings above. The split is at the first equals
    // sign: "A=b=c" sets A to "b=c".
    for (const std::string& entry : environment) {
      const size_t equals = entry.find('=');
      if (equals == std::string::npos) {
        unsetenv(entry.c_str());
      } else {
        setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
      }
    }
    // The game keeps its files in the run's own directory.
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("--dir"), const_cast<char*>(".")};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
}

// Once Finish has reaped the game, its pid may belong to another process, so only a game not yet
// reaped is killed; the waitpid then keeps it from staying a zombie.
Session::~Session() {
  if (!ended_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) close(fd_);
}

double Session::Send(const std::string& keys) {
  const double t = Now();
  size_t done = 0;
  // A write may take only part of the keys; the next one goes on from there.
  while (done < keys.size()) {
    const ssize_t n = write(fd_, keys.data() + done, keys.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return t;
}

int Session::ReadOnce(double milliseconds) {
  if (fd_ < 0) return -1;
  // Fixed once, so a signal that interrupts the wait does not lengthen it. With 0 milliseconds,
  // output already waiting is still read.
  const double deadline = Now() + milliseconds / 1000.0;
  for (;;) {
    const double left = std::max(0.0, deadline - Now());
    pollfd p{fd_, POLLIN, 0};
    // ppoll waits to the microsecond; poll would round to whole milliseconds.
    const auto whole = static_cast<time_t>(left);
    // 1.25 s left becomes 1 s and 250000000 ns.
    timespec wait{whole, static_cast<long>((left - static_cast<double>(whole)) * 1e9)};
    const int ready = ppoll(&p, 1, &wait, nullptr);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return 0;
    char buffer[65536];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // EIO: the game has closed its side
      close(fd_);
      // Later calls return -1 at once, and the destructor does not close the descriptor again.
      fd_ = -1;
      return -1;
    }
    // Stamped before the model is fed, so the model's own work does not count in the chunk's time.
    chunks_.push_back({Now(), std::string(buffer, static_cast<size_t>(n))});
    screen_.Feed(chunks_.back().bytes);
    return 1;
  }
}

bool Session::ReadFor(double milliseconds) {
  const double deadline = Now() + milliseconds / 1000.0;
  for (;;) {
    const double left = (deadline - Now()) * 1000.0;
    if (left <= 0) return true;
    if (ReadOnce(left) < 0) return false;
  }
}

// Quiet is judged in back-to-back windows, not from the last chunk: with quiet_ms 150 and a single
// chunk at 10 ms, the first window fails and the second returns true at about 300 ms.
bool Session::WaitQuiet(double quiet_ms, double limit_ms) {
  const double deadline = Now() + limit_ms / 1000.0;
  while (Now() < deadline) {
    const size_t before = chunks_.size();
    if (!ReadFor(quiet_ms)) return false;
    if (chunks_.size() == before) return true;
  }
  return false;
}

bool Session::WaitFor(const std::function<bool(Terminal&)>& done, double limit_ms) {
  const double deadline = Now() + limit_ms / 1000.0;
  for (;;) {
    // Tested before any reading, so a screen that already fits returns at once.
    if (done(screen_)) return true;
    const double left = (deadline - Now()) * 1000.0;
    if (left <= 0) return false;
    if (ReadOnce(left) < 0) return done(screen_);
  }
}

int Session::Finish(double limit_ms) {
  // A process can be reaped only once, so the status is kept for later calls.
  if (ended_) return status_;
  const double deadline = Now() + limit_ms / 1000.0;
  while (Now() < deadline) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      ended_ = true;
      // A game ended by SIGKILL (9) gives 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return status_;
    }
    if (fd_ >= 0) {
      // Output is drained between the checks, as a game blocked on a full terminal buffer could
      // not exit.
      ReadFor(10);
    } else {
      usleep(2000);
    }
  }
  return -1;
}

void Session::Kill(int signal) {
  if (!ended_) kill(pid_, signal);
}

double Session::CpuSeconds() const {
  clockid_t clock;
  if (clock_getcpuclockid(pid_, &clock) != 0) return -1;
  timespec t{};
  if (clock_gettime(clock, &t) != 0) return -1;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::vector<Session::ThreadUse> Session::Threads() const {
  std::vector<ThreadUse> out;
  const std::string base = "/proc/" + std::to_string(pid_) + "/task";
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return out;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = base + "/" + entry->d_name;
    // The "?" stays when the thread's name cannot be read, for instance because it has just ended.
    ThreadUse use{"?", 0, 0};
    std::ifstream comm(task + "/comm");
    std::getline(comm, use.name);
    std::ifstream schedstat(task + "/schedstat");
    long long ns = 0;
    // The first figure of schedstat is the time spent on the CPU, in nanoseconds.
    schedstat >> ns;
    use.cpu = static_cast<double>(ns) / 1e9;
    std::ifstream status(task + "/status");
    std::string line;
    while (std::getline(status, line)) {
      long n = 0;
      if (std::sscanf(line.c_str(), "voluntary_ctxt_switches: %ld", &n) == 1) use.switches += n;
      // sscanf matches from the start of the line, so the pattern above does not take this line
      // too. 3 voluntary and 2 involuntary switches give 5.
      if (std::sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %ld", &n) == 1) use.switches += n;
    }
    use.name.append("/").append(entry->d_name);
    out.push_back(use);
  }
  closedir(dir);
  return out;
}

long Session::StatusKb(const std::string& field) const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The colon makes the whole field name match. atol skips the blanks and stops at the unit:
    // "VmHWM:  5124 kB" gives 5124.
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

std::vector<std::string> Session::Libraries() const {
  std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
  std::vector<std::string> out;
  std::string line;
  while (std::getline(maps, line)) {
    const size_t path = line.find('/');
    // Anonymous memory, the heap and the stack have no path.
    if (path == std::string::npos) continue;
    const std::string name = line.substr(line.rfind('/') + 1);
    if (name.find(".so") == std::string::npos) continue;
    // A library is usually mapped in several pieces, one line each.
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace bench
