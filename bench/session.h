// One run of the real game in a pseudo-terminal (80x25 unless told otherwise): keys in, timed output chunks out, fed
// to the terminal model; plus the game's CPU time and memory as the kernel counts them.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vt.h"

namespace bench {

// Seconds on the steady clock.
double Now();

struct Chunk {
  double time;  // when it was read
  std::string bytes;
};

class Session {
 public:
  // Starts `program` in `directory` under the given TERM, with the extra environment entries
  // ("NAME=value", or "NAME" to remove one), in a terminal of rows x cols, with `arguments` after
  // "--dir .". Exits the benchmark with a message when the pseudo-terminal cannot be made.
  Session(const std::string& program, const std::string& directory, const std::string& term,
          const std::vector<std::string>& environment, int rows = 25, int cols = 80,
          const std::vector<std::string>& arguments = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  pid_t pid() const { return pid_; }
  double started() const { return started_; }  // just before the fork
  Terminal& screen() { return screen_; }
  const std::vector<Chunk>& chunks() const { return chunks_; }
  bool ended() const { return ended_; }

  // Writes keys; returns the time just before the write.
  double Send(const std::string& keys);
  // Waits up to `milliseconds` for one chunk: 1 when one came, 0 on a timeout, -1 once the game
  // has closed the terminal.
  int ReadOnce(double milliseconds);
  // Reads whatever comes within `milliseconds`; false once the game has closed the terminal.
  bool ReadFor(double milliseconds);
  // Reads until nothing came for `quiet_ms`, at most `limit_ms`; false on a timeout or the end.
  bool WaitQuiet(double quiet_ms, double limit_ms);
  // Reads until `done` holds for the screen, at most `limit_ms`.
  bool WaitFor(const std::function<bool(Terminal&)>& done, double limit_ms);
  bool WaitForText(const std::string& text, double limit_ms) {
    return WaitFor([&](Terminal& t) { return t.Shows(text); }, limit_ms);
  }
  // Waits for the game to end; its exit status (128 + N after signal N), or -1 on a timeout.
  int Finish(double limit_ms);
  void Kill(int signal);

  // CPU time of the whole process in seconds (every thread).
  double CpuSeconds() const;
  // Per thread: name, CPU seconds, voluntary and involuntary context switches.
  struct ThreadUse {
    std::string name;
    double cpu;
    long switches;
  };
  std::vector<ThreadUse> Threads() const;
  // A field of /proc/PID/status in kB (VmHWM, VmRSS), or -1.
  long StatusKb(const std::string& field) const;
  // The shared libraries the process has mapped (/proc/PID/maps), by file name, sorted.
  std::vector<std::string> Libraries() const;

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  double started_ = 0;
  bool ended_ = false;
  int status_ = -1;
  Terminal screen_;
  std::vector<Chunk> chunks_;
};

}  // namespace bench
