// The board of the day from outside: whole runs of `--print-code --day` for a Monday and for the
// two days that draw the most scrambles before one falls in the day's band.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "players.h"
#include "runs.h"
#include "session.h"

extern char** environ;

namespace bench {

const char* const kMonday = "2026-12-21";
const char* const kSlowestDay = "2043-05-30";
// Cross, the board of the README.
const char* const kCrossCode = "AgZDcm9zcwGYSdSo";

namespace {

// The other day of thousands of scrambles.
const char* const kSecondSlowestDay = "2026-10-17";
// A day's whole run may take at most this much longer than a Monday's.
constexpr double kDayRatio = 1.5;

// Milliseconds from the spawn to the end of one run, its output thrown away; -1 when it failed.
double TimeRun(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const double start = Now();
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  const double end = Now();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? (end - start) * 1000.0 : -1;
}

}  // namespace

PrintCodeRun RunPrintCodes(const std::string& program, int runs) {
  PrintCodeRun run;
  run.dates = {kMonday, kSlowestDay, kSecondSlowestDay};
  run.ms.resize(run.dates.size());
  // Two unmeasured rounds first, so that every run finds the program in the page cache.
  for (int round = -2; round < runs; ++round)
    for (size_t d = 0; d < run.dates.size(); ++d) {
      const double ms = TimeRun(program, {"--print-code", "--day", run.dates[d]});
      if (ms < 0) {
        run.failure = program + " --print-code --day " + run.dates[d] + " failed";
        return run;
      }
      if (round >= 0) run.ms[d].push_back(ms);
    }
  return run;
}

int PrintPrintCodeTable(const PrintCodeRun& run) {
  if (!run.failure.empty()) {
    std::printf("\ncould not measure --print-code --day: %s\n", run.failure.c_str());
    return 2;
  }
  if (run.ms.empty() || run.ms[0].empty()) return 0;
  int status = 0;
  const double monday = Percentile(run.ms[0], 0.5);
  std::printf("\n| --print-code --day, whole process, %zu runs each | target | median | least | median / Monday's |\n",
              run.ms[0].size());
  std::printf("|---|---|---|---|---|\n");
  for (size_t d = 0; d < run.dates.size(); ++d) {
    const double median = Percentile(run.ms[d], 0.5);
    const double least = *std::min_element(run.ms[d].begin(), run.ms[d].end());
    std::string target = "-", verdict;
    if (d > 0) {
      const bool met = median <= kDayRatio * monday;
      if (!met) status = 1;
      char buf[32];
      std::snprintf(buf, sizeof buf, "<= %.1f", kDayRatio);
      target = buf;
      verdict = met ? " ok" : " MISS";
    }
    std::printf("| %s%s | %s | %.2f ms | %.2f ms | %.2f%s |\n", run.dates[d].c_str(), d == 0 ? " (a Monday)" : "",
                target.c_str(), median, least, median / monday, verdict.c_str());
  }
  return status;
}

}  // namespace bench
