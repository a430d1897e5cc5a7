// quendarium_bench: measures the real game in pseudo-terminals under each terminal type and
// prints every figure beside its target.
//
//   quendarium_bench [--quick] [--presses N] [--idle SECONDS] [--starts N] [--term TYPE]...
//                    [--size COLSxROWS]... [--audio-format KIND:CHANNELS:RATE] [--rules FILE]
//                    [--keep] [--only starts,presses,idle,cues,tour,solver,days]
//                    [--silent-build PROGRAM] PROGRAM
//
// --silent-build names the same game built without sound (-DQUENDARIUM_SOUND=OFF): its start
// and its --version are the reference the game's own are judged against.
//
// --quick is a short run: fewer presses, starts, boards and seconds, and the tour acting after
// 30 ms of quiet instead of 150. --only tour makes the three tours (disk audio, no sound device,
// --mute); tour-disk, tour-none and tour-mute name one each.
//
// Every run is made in a terminal of 80x25; the presses also at each --size (by default 80x24,
// where the game folds its last row onto the one above, and 120x40, where it draws centred).
//
// Exit status: 0 every target met, 1 a target missed, 2 a figure could not be measured.
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "players.h"
#include "runs.h"

#ifndef BENCH_RULES_FILE
#define BENCH_RULES_FILE "data/rules.txt"
#endif

namespace {

using namespace bench;

struct Size {
  int cols, rows;
  std::string Name() const { return std::to_string(cols) + "x" + std::to_string(rows); }
};

struct Options {
  std::string program;
  std::string rules = BENCH_RULES_FILE;
  std::vector<std::string> terms;
  std::vector<Size> sizes;  // the other terminal sizes the presses are measured in
  bool sizes_given = false;
  int presses = 240, warmup = 10, starts = 7, boards = 20000, batches = 31, print_codes = 41;
  double idle = 10, settle_ms = 150;
  std::optional<AudioFormat> format;
  bool keep = false;
  std::string silent;  // the game built without sound, or empty
  // Comma-separated runs to make: starts, presses, idle, cues, tour, solver, days; empty for all.
  // The tour is three (disk audio, no sound device, --mute); tour-disk, tour-none and tour-mute
  // name one each.
  std::string only;
  bool Runs(const char* name) const { return only.empty() || ("," + only + ",").find(std::string(",") + name + ",") != std::string::npos; }
};

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: quendarium_bench [--quick] [--presses N] [--idle SECONDS] [--starts N]\n"
               "                        [--term TYPE]... [--size COLSxROWS]...\n"
               "                        [--audio-format KIND:CHANNELS:RATE]\n"
               "                        [--rules FILE] [--only starts,presses,idle,cues,tour,solver,days] [--keep]\n"
               "                        [--silent-build PROGRAM]\n"
               "                        PROGRAM\n");
  std::exit(2);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage();
      return argv[++i];
    };
    if (a == "--quick") {
      o.presses = 20;
      o.warmup = 2;
      o.starts = 2;
      o.idle = 1;
      o.boards = 2000;
      o.batches = 5;
      o.print_codes = 5;
      o.settle_ms = 30;
    } else if (a == "--presses") {
      o.presses = std::max(1, std::atoi(value().c_str()));
    } else if (a == "--idle") {
      o.idle = std::max(0.1, std::atof(value().c_str()));
    } else if (a == "--starts") {
      o.starts = std::max(1, std::atoi(value().c_str()));
    } else if (a == "--term") {
      o.terms.push_back(value());
    } else if (a == "--size") {
      Size size{};
      char end = 0;
      if (std::sscanf(value().c_str(), "%dx%d%c", &size.cols, &size.rows, &end) != 2 || size.cols < 80 ||
          size.rows < 24 || size.cols > 500 || size.rows > 200)
        Usage();
      o.sizes_given = true;
      if (size.cols != 80 || size.rows != 25) o.sizes.push_back(size);
    } else if (a == "--audio-format") {
      o.format = ParseAudioFormat(value());
      if (!o.format) Usage();
    } else if (a == "--rules") {
      o.rules = value();
    } else if (a == "--silent-build") {
      o.silent = value();
    } else if (a == "--only") {
      o.only = value();
    } else if (a == "--keep") {
      o.keep = true;
    } else if (!a.empty() && a[0] == '-') {
      Usage();
    } else if (o.program.empty()) {
      o.program = a;
    } else {
      Usage();
    }
  }
  if (o.program.empty()) Usage();
  if (o.terms.empty()) o.terms = {"xterm-256color", "xterm"};
  if (!o.sizes_given) o.sizes = {{80, 24}, {120, 40}};
  o.program = std::filesystem::absolute(o.program).string();
  o.rules = std::filesystem::absolute(o.rules).string();
  if (!o.silent.empty()) o.silent = std::filesystem::absolute(o.silent).string();
  if (access(o.program.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "quendarium_bench: %s is not an executable program\n", o.program.c_str());
    std::exit(2);
  }
  return o;
}

std::string Machine() {
  utsname u{};
  uname(&u);
  std::string cpu = "unknown CPU";
  std::ifstream info("/proc/cpuinfo");
  std::string line;
  while (std::getline(info, line)) {
    if (line.rfind("model name", 0) == 0) {
      cpu = line.substr(line.find(':') + 2);
      break;
    }
  }
  return std::string(u.sysname) + " " + u.release + " " + u.machine + ", " + cpu + ", " +
         std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " CPUs";
}

std::string Colours(const std::string& term) {
  const std::string command = "TERM=" + term + " tput colors 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return "?";
  char buf[32] = {};
  const bool got = std::fgets(buf, sizeof buf, p) != nullptr;
  pclose(p);
  if (!got) return "?";
  buf[std::strcspn(buf, "\n")] = 0;
  return buf;
}

// One figure: its text per terminal type and whether each meets the target.
enum class Verdict { kMet, kMissed, kNotMeasured, kInfo };
struct Entry {
  std::string text;
  Verdict verdict;
};
struct Row {
  std::string figure, target;
  std::vector<Entry> cells;
};

Entry Judge(std::optional<double> value, const char* format, const std::function<bool(double)>& ok) {
  if (!value || std::isnan(*value)) return {"not measured", Verdict::kNotMeasured};
  char buf[64];
  std::snprintf(buf, sizeof buf, format, *value);
  return {buf, ok ? (ok(*value) ? Verdict::kMet : Verdict::kMissed) : Verdict::kInfo};
}

std::optional<double> Maybe(const std::vector<double>& v, double p) {
  if (v.empty()) return std::nullopt;
  return Percentile(v, p);
}

struct TermResults {
  std::string term;
  PressRun presses;
  PressRun colour_presses[4];           // with 2 and 3 ON colours
  std::vector<PressRun> sized_presses;  // one for each of the other sizes
  StartRun start_disk, start_none, start_silent;
  std::vector<double> start_paired;  // own audio, in turns with the build without sound
  std::vector<double> version, version_silent;
  StartRun start_monday, start_slowest, start_code;  // with --day or --code, own audio
  IdleRun idle_disk, idle_none;
  CueRun cues;
  TourRun tour, tour_none, tour_mute;
};

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  std::vector<std::string> directories;
  std::vector<TermResults> results;
  for (const std::string& term : o.terms) {
    Setup setup{o.program, o.rules, term, 25, 80, o.keep, &directories, {}};
    TermResults r;
    r.term = term;
    if (o.Runs("starts")) {
      std::fprintf(stderr, "[%s] startup...\n", term.c_str());
      r.start_disk = RunStarts(setup, "disk", o.starts);
      r.start_none = RunStarts(setup, "none", o.starts);
      if (!o.silent.empty()) {
        Setup silent = setup;
        silent.program = o.silent;
        // Taken in turns, so that the machine's moods fall on both alike.
        for (int i = 0; i < 2 * o.starts; ++i) {
          const StartRun game = RunStarts(setup, "none", 1), reference = RunStarts(silent, "none", 1);
          if (!reference.failure.empty()) r.start_silent.failure = reference.failure;
          r.start_paired.insert(r.start_paired.end(), game.ms.begin(), game.ms.end());
          r.start_silent.ms.insert(r.start_silent.ms.end(), reference.ms.begin(), reference.ms.end());
        }
        for (int i = 0; i < 10; ++i) {
          for (double ms : RunVersion(o.program, o.starts)) r.version.push_back(ms);
          for (double ms : RunVersion(o.silent, o.starts)) r.version_silent.push_back(ms);
        }
      }
      for (auto [run, arguments] : {std::pair{&r.start_monday, std::vector<std::string>{"--day", kMonday}},
                                    std::pair{&r.start_slowest, std::vector<std::string>{"--day", kSlowestDay}},
                                    std::pair{&r.start_code, std::vector<std::string>{"--code", kCrossCode}}}) {
        Setup with = setup;
        with.arguments = arguments;
        *run = RunStarts(with, "none", o.starts);
      }
    }
    if (o.Runs("presses")) {
      std::fprintf(stderr, "[%s] %d presses...\n", term.c_str(), o.presses);
      r.presses = RunPresses(setup, o.warmup, o.presses);
      for (int colours = 2; colours <= 3; ++colours) {
        std::fprintf(stderr, "[%s] %d presses with %d ON colours...\n", term.c_str(), o.presses, colours);
        r.colour_presses[colours] = RunPresses(setup, o.warmup, o.presses, colours);
      }
      for (const Size& size : o.sizes) {
        std::fprintf(stderr, "[%s] %d presses at %s...\n", term.c_str(), o.presses, size.Name().c_str());
        Setup sized = setup;
        sized.cols = size.cols;
        sized.rows = size.rows;
        r.sized_presses.push_back(RunPresses(sized, o.warmup, o.presses));
      }
    }
    if (o.Runs("idle")) {
      std::fprintf(stderr, "[%s] twice %.0f s waiting for a key...\n", term.c_str(), o.idle);
      r.idle_disk = RunIdle(setup, "disk", o.idle);
      r.idle_none = RunIdle(setup, "none", o.idle);
    }
    if (o.Runs("cues")) {
      std::fprintf(stderr, "[%s] cues...\n", term.c_str());
      r.cues = RunCues(setup, o.format);
    }
    setup.settle_ms = o.settle_ms;
    if (o.Runs("tour") || o.Runs("tour-disk")) {
      std::fprintf(stderr, "[%s] every menu choice...\n", term.c_str());
      r.tour = RunTour(setup);
    }
    if (o.Runs("tour") || o.Runs("tour-none")) {
      std::fprintf(stderr, "[%s] every menu choice, no sound device...\n", term.c_str());
      r.tour_none = RunTour(setup, "none");
    }
    if (o.Runs("tour") || o.Runs("tour-mute")) {
      std::fprintf(stderr, "[%s] every menu choice, --mute...\n", term.c_str());
      r.tour_mute = RunTour(setup, "none", {"--mute"});
    }
    results.push_back(std::move(r));
  }
  SolverRun solver;
  if (o.Runs("solver")) {
    std::fprintf(stderr, "fewest presses of %d boards per number of colours, %d batches...\n", o.boards, o.batches);
    solver = RunSolver(o.boards, o.batches);
  }
  PrintCodeRun print_codes;
  if (o.Runs("days")) {
    std::fprintf(stderr, "--print-code --day, %d runs of each day...\n", o.print_codes);
    print_codes = RunPrintCodes(o.program, o.print_codes);
  }

  std::vector<Row> rows;
  auto row = [&](const std::string& figure, const std::string& target, const std::function<Entry(const TermResults&)>& f) {
    Row r{figure, target, {}};
    for (const auto& t : results) r.cells.push_back(f(t));
    rows.push_back(r);
  };
  auto within = [](double nominal, double tolerance) {
    return [=](double v) { return std::fabs(v - nominal) <= tolerance; };
  };
  row("bytes per press / minimum, median", "<= 1.60",
      [](const TermResults& t) { return Judge(Maybe(t.presses.ratios, 0.5), "%.2f", [](double v) { return v <= 1.6; }); });
  row("bytes per press / minimum, worst", "-",
      [](const TermResults& t) { return Judge(Maybe(t.presses.ratios, 1.0), "%.2f", nullptr); });
  row("bytes per press, median: game vs minimum", "-", [](const TermResults& t) {
    std::vector<double> g(t.presses.game_bytes.begin(), t.presses.game_bytes.end());
    std::vector<double> m(t.presses.minimum_bytes.begin(), t.presses.minimum_bytes.end());
    if (g.empty()) return Entry{"not measured", Verdict::kNotMeasured};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f vs %.0f", Percentile(g, 0.5), Percentile(m, 0.5));
    return Entry{buf, Verdict::kInfo};
  });
  for (int colours = 2; colours <= 3; ++colours) {
    row("bytes per press / minimum, median, " + std::to_string(colours) + " ON colours", "<= 1.60", [colours](const TermResults& t) {
      return Judge(Maybe(t.colour_presses[colours].ratios, 0.5), "%.2f", [](double v) { return v <= 1.6; });
    });
    row("bytes per press / minimum, worst, " + std::to_string(colours) + " ON colours", "-", [colours](const TermResults& t) {
      return Judge(Maybe(t.colour_presses[colours].ratios, 1.0), "%.2f", nullptr);
    });
  }
  for (size_t k = 0; k < o.sizes.size(); ++k) {
    const std::string name = o.sizes[k].Name() + (o.sizes[k].rows == 24 ? " folded" : " centred");
    // Judged as printed, to two places.
    row("bytes per press / minimum, median, " + name, "<= 1.10", [k](const TermResults& t) {
      if (k >= t.sized_presses.size()) return Entry{"not measured", Verdict::kNotMeasured};
      return Judge(Maybe(t.sized_presses[k].ratios, 0.5), "%.2f", [](double v) { return std::round(v * 100) <= 110; });
    });
    row("bytes per press / minimum, worst, " + name, "-",
        [k](const TermResults& t) {
          if (k >= t.sized_presses.size()) return Entry{"not measured", Verdict::kNotMeasured};
          return Judge(Maybe(t.sized_presses[k].ratios, 1.0), "%.2f", nullptr);
        });
  }
  row("key -> repaint, median", "< 1 ms",
      [](const TermResults& t) { return Judge(Maybe(t.presses.latencies_ms, 0.5), "%.3f ms", [](double v) { return v < 1; }); });
  row("key -> repaint, 99th percentile", "< 5 ms",
      [](const TermResults& t) { return Judge(Maybe(t.presses.latencies_ms, 0.99), "%.3f ms", [](double v) { return v < 5; }); });
  row("key -> repaint, presses measured", ">= 200", [](const TermResults& t) {
    const auto n = static_cast<double>(t.presses.latencies_ms.size());
    return Judge(n > 0 ? std::optional<double>(n) : std::nullopt, "%.0f", [](double v) { return v >= 200; });
  });
  auto idle = [](const IdleRun& run) {
    if (run.cpu_ms < 0) return Entry{"not measured", Verdict::kNotMeasured};
    return Judge(run.cpu_ms * 10.0 / run.seconds, "%.3f ms", [](double v) { return v <= 10; });
  };
  row("CPU waiting for a key 10 s, disk audio", "<= 10 ms", [&](const TermResults& t) { return idle(t.idle_disk); });
  row("CPU waiting for a key 10 s, own audio", "<= 10 ms", [&](const TermResults& t) { return idle(t.idle_none); });
  row("exec -> complete title, disk audio, median", "<= 25 ms",
      [](const TermResults& t) { return Judge(Maybe(t.start_disk.ms, 0.5), "%.1f ms", [](double v) { return v <= 25; }); });
  row("exec -> complete title, disk audio, worst", "<= 25 ms",
      [](const TermResults& t) { return Judge(Maybe(t.start_disk.ms, 1.0), "%.1f ms", [](double v) { return v <= 25; }); });
  row("exec -> complete title, own audio, median", "<= 25 ms",
      [](const TermResults& t) { return Judge(Maybe(t.start_none.ms, 0.5), "%.1f ms", [](double v) { return v <= 25; }); });
  row("exec -> complete title, own audio, worst", "<= 25 ms",
      [](const TermResults& t) { return Judge(Maybe(t.start_none.ms, 1.0), "%.1f ms", [](double v) { return v <= 25; }); });
  auto start_with = [&](const std::string& what, StartRun TermResults::*run) {
    row("exec -> complete title, " + what + ", median", "<= 25 ms", [run](const TermResults& t) {
      return Judge(Maybe((t.*run).ms, 0.5), "%.1f ms", [](double v) { return v <= 25; });
    });
  };
  start_with(std::string("--day ") + kMonday + " (a Monday)", &TermResults::start_monday);
  start_with(std::string("--day ") + kSlowestDay + " (the slowest)", &TermResults::start_slowest);
  start_with(std::string("--code ") + kCrossCode, &TermResults::start_code);
  row("exec -> complete title, slowest day / Monday, median", "<= 1.50", [](const TermResults& t) {
    const auto slowest = Maybe(t.start_slowest.ms, 0.5), monday = Maybe(t.start_monday.ms, 0.5);
    return Judge(slowest && monday ? std::optional<double>(*slowest / *monday) : std::nullopt, "%.2f",
                 [](double v) { return v <= 1.5; });
  });
  auto ratio = [](const std::vector<double>& game, const std::vector<double>& reference) -> std::optional<double> {
    if (game.empty() || reference.empty()) return std::nullopt;
    return Percentile(game, 0.5) / Percentile(reference, 0.5);
  };
  if (!o.silent.empty()) {
    row("exec -> complete title, own audio / without sound, median", "<= 1.20", [&](const TermResults& t) {
      return Judge(ratio(t.start_paired, t.start_silent.ms), "%.2f", [](double v) { return v <= 1.2; });
    });
    row("--version, whole process, median", "-",
        [](const TermResults& t) { return Judge(Maybe(t.version, 0.5), "%.2f ms", nullptr); });
    row("--version / without sound, median", "<= 1.20", [&](const TermResults& t) {
      return Judge(ratio(t.version, t.version_silent), "%.2f", [](double v) { return v <= 1.2; });
    });
  }
  row("first frame, bytes / minimum with erase", "<= 1.50", [](const TermResults& t) {
    if (t.start_none.frame_minimum <= 0) return Entry{"not measured", Verdict::kNotMeasured};
    return Judge(Percentile(t.start_none.frame_bytes, 0.5) / static_cast<double>(t.start_none.frame_minimum), "%.2f",
                 [](double v) { return v <= 1.5; });
  });
  row("first frame, bytes: game vs minimum with erase", "-", [](const TermResults& t) {
    if (t.start_none.frame_minimum <= 0) return Entry{"not measured", Verdict::kNotMeasured};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f vs %ld", Percentile(t.start_none.frame_bytes, 0.5), t.start_none.frame_minimum);
    return Entry{buf, Verdict::kInfo};
  });
  // The title, the first of them, is the first frame, judged above.
  auto worst_screen = [](const TourRun& tour) -> std::optional<double> {
    std::optional<double> worst;
    for (size_t k = 1; k < tour.screens.size(); ++k)
      if (const ScreenChange& c = tour.screens[k]; c.minimum > 0) worst = std::max(worst.value_or(0), static_cast<double>(c.bytes) / static_cast<double>(c.minimum));
    return worst;
  };
  row("whole-screen changes of the tour / minimum with erase, worst", "<= 1.20",
      [&](const TermResults& t) { return Judge(worst_screen(t.tour), "%.2f", [](double v) { return v <= 1.2; }); });
  row("whole-screen changes of the tour, bytes: game vs minimum", "-", [](const TermResults& t) {
    if (t.tour.screens.empty()) return Entry{"not measured", Verdict::kNotMeasured};
    long game = 0, minimum = 0;
    for (size_t k = 1; k < t.tour.screens.size(); ++k) {
      game += t.tour.screens[k].bytes;
      minimum += t.tour.screens[k].minimum;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%ld vs %ld in %zu", game, minimum, t.tour.screens.size() - 1);
    return Entry{buf, Verdict::kInfo};
  });
  auto memory = [](const TourRun& tour, double most) {
    if (tour.peak_rss_kb < 0) return Entry{"not measured", Verdict::kNotMeasured};
    return Judge(tour.peak_rss_kb / 1024.0, "%.1f MiB", [most](double v) { return v <= most; });
  };
  row("peak resident memory, every menu choice", "<= 16 MiB", [&](const TermResults& t) { return memory(t.tour, 16); });
  row("peak resident memory, every menu choice, no sound device", "<= 6 MiB",
      [&](const TermResults& t) { return memory(t.tour_none, 6); });
  row("peak resident memory, every menu choice, --mute", "<= 6 MiB",
      [&](const TermResults& t) { return memory(t.tour_mute, 6); });
  auto libraries = [](const std::vector<std::string>& names) {
    if (names.empty()) return Entry{"not measured", Verdict::kNotMeasured};
    return Entry{std::to_string(names.size()), Verdict::kInfo};
  };
  row("shared libraries mapped, complete title, own audio", "-",
      [&](const TermResults& t) { return libraries(t.start_none.libraries); });
  row("shared libraries mapped, every menu choice, disk audio", "-",
      [&](const TermResults& t) { return libraries(t.tour.libraries); });
  row("shared libraries mapped, every menu choice, --mute", "-",
      [&](const TermResults& t) { return libraries(t.tour_mute.libraries); });
  row("click (press)", "20 +-2 ms",
      [&](const TermResults& t) { return Judge(t.cues.click_ms, "%.1f ms", within(20, 2)); });
  row("three-note cue", "176 +-2 ms",
      [&](const TermResults& t) { return Judge(t.cues.three_note_ms, "%.1f ms", within(176, 2)); });
  row("two-note cue", "300 +-2 ms",
      [&](const TermResults& t) { return Judge(t.cues.two_note_ms, "%.1f ms", within(300, 2)); });
  row("hold (wait and click)", "1520 +-5 ms",
      [&](const TermResults& t) { return Judge(t.cues.hold_ms, "%.1f ms", within(1520, 5)); });

  std::printf("QUENDARIUM benchmark: the real game in an 80x25 pseudo-terminal");
  for (size_t k = 0; k < o.sizes.size(); ++k)
    std::printf("%s%s", k == 0 ? "; the presses also at " : k + 1 == o.sizes.size() ? " and " : ", ", o.sizes[k].Name().c_str());
  std::printf("\n");
  std::printf("machine:  %s\n", Machine().c_str());
  std::printf("program:  %s\n", o.program.c_str());
  std::printf("terminal:");
  for (const auto& t : results) std::printf(" TERM=%s (%s colours);", t.term.c_str(), Colours(t.term).c_str());
  std::printf(" LANG=C.UTF-8\n");
  std::printf("runs:     %d presses after %d unmeasured, %.0f s idle, %d starts per audio set-up\n\n",
              o.presses, o.warmup, o.idle, o.starts);

  size_t figure_width = 6, target_width = 6;
  for (const Row& r : rows) {
    figure_width = std::max(figure_width, r.figure.size());
    target_width = std::max(target_width, r.target.size());
  }
  std::vector<size_t> widths;
  for (size_t k = 0; k < results.size(); ++k) {
    size_t w = results[k].term.size();
    for (const Row& r : rows) w = std::max(w, r.cells[k].text.size() + 5);
    widths.push_back(w);
  }
  std::printf("| %-*s | %-*s |", static_cast<int>(figure_width), "figure", static_cast<int>(target_width), "target");
  for (size_t k = 0; k < results.size(); ++k) std::printf(" %-*s |", static_cast<int>(widths[k]), results[k].term.c_str());
  std::printf("\n|%s|%s|", std::string(figure_width + 2, '-').c_str(), std::string(target_width + 2, '-').c_str());
  for (size_t w : widths) std::printf("%s|", std::string(w + 2, '-').c_str());
  std::printf("\n");
  int status = 0;
  for (const Row& r : rows) {
    std::printf("| %-*s | %-*s |", static_cast<int>(figure_width), r.figure.c_str(), static_cast<int>(target_width), r.target.c_str());
    for (size_t k = 0; k < r.cells.size(); ++k) {
      const Entry& c = r.cells[k];
      std::string text = c.text;
      if (c.verdict == Verdict::kMet) text += " ok";
      if (c.verdict == Verdict::kMissed) text += " MISS";
      if (c.verdict == Verdict::kMissed) status = std::max(status, 1);
      if (c.verdict == Verdict::kNotMeasured) status = 2;
      std::printf(" %-*s |", static_cast<int>(widths[k]), text.c_str());
    }
    std::printf("\n");
  }

  if (solver.boards > 0) status = std::max(status, PrintSolverTable(solver));
  if (o.Runs("days")) status = std::max(status, PrintPrintCodeTable(print_codes));

  for (const auto& t : results) {
    std::printf("\n%s:\n", t.term.c_str());
    for (const auto* failure : {&t.start_disk.failure, &t.start_none.failure, &t.start_silent.failure, &t.start_monday.failure,
                                &t.start_slowest.failure, &t.start_code.failure, &t.presses.failure,
                                &t.colour_presses[2].failure, &t.colour_presses[3].failure, &t.idle_disk.failure,
                                &t.idle_none.failure, &t.cues.failure, &t.tour.failure, &t.tour_none.failure,
                                &t.tour_mute.failure})
      if (!failure->empty()) std::printf("  could not measure: %s\n", failure->c_str());
    for (size_t k = 0; k < t.sized_presses.size(); ++k) {
      const PressRun& p = t.sized_presses[k];
      if (!p.failure.empty()) std::printf("  could not measure at %s: %s\n", o.sizes[k].Name().c_str(), p.failure.c_str());
      if (!p.game_bytes.empty()) {
        std::vector<double> g(p.game_bytes.begin(), p.game_bytes.end()), m(p.minimum_bytes.begin(), p.minimum_bytes.end());
        std::printf("  at %s: bytes per press, median, game vs minimum: %.0f vs %.0f\n    %s\n", o.sizes[k].Name().c_str(),
                    Percentile(g, 0.5), Percentile(m, 0.5), p.example.c_str());
      }
      if (!p.unknown.empty()) {
        std::printf("  at %s, sequences the terminal does not know:", o.sizes[k].Name().c_str());
        for (const auto& u : p.unknown) std::printf(" %s", u.c_str());
        std::printf("\n");
      }
    }
    const auto& p = t.presses;
    if (!p.game_bytes.empty()) {
      const double n = static_cast<double>(p.game_bytes.size());
      std::printf("  bytes per press by kind, mean (game | minimum):");
      for (size_t k = 0; k < p.game_counts.size(); ++k) {
        if (p.game_counts[k] == 0 && p.minimum_counts[k] == 0) continue;
        std::printf(" %s %.1f | %.1f;", ByteKindName(static_cast<ByteKind>(k)), static_cast<double>(p.game_counts[k]) / n,
                    static_cast<double>(p.minimum_counts[k]) / n);
      }
      std::printf("\n  presses that solved the board (left out): %ld\n", p.skipped);
      std::printf("  a press near the median:\n    %s\n", p.example.c_str());
    }
    if (!p.unknown.empty()) {
      std::printf("  sequences the terminal does not know:");
      for (const auto& u : p.unknown) std::printf(" %s", u.c_str());
      std::printf("\n");
    }
    for (const auto& [name, run] : {std::pair{"disk audio", &t.idle_disk}, std::pair{"own audio", &t.idle_none}}) {
      if (run->cpu_ms < 0) continue;
      std::printf("  waiting %.1f s for a key, %s: %.3f ms CPU, %ld bytes written; by thread:", run->seconds, name,
                  run->cpu_ms, run->bytes);
      for (const auto& th : run->threads) std::printf(" [%s]", th.c_str());
      std::printf("\n");
    }
    if (p.peak_rss_kb >= 0) std::printf("  peak resident memory after the presses: %ld kB\n", p.peak_rss_kb);
    if (t.tour.peak_rss_kb >= 0)
      std::printf("  every menu choice: peak resident memory %ld kB, exit status %d\n", t.tour.peak_rss_kb, t.tour.exit_status);
    auto list = [](const char* name, const std::vector<double>& ms) {
      if (ms.empty()) return;
      std::printf("  exec -> complete title, %s:", name);
      for (double v : ms) std::printf(" %.1f", v);
      std::printf(" ms\n");
    };
    list("disk audio", t.start_disk.ms);
    list("own audio", t.start_none.ms);
    list("own audio, in turns with the build without sound", t.start_paired);
    list("without sound", t.start_silent.ms);
    if (!t.version.empty())
      std::printf("  --version, median of %zu: %.2f ms; without sound %.2f ms\n", t.version.size(), Percentile(t.version, 0.5),
                  Percentile(t.version_silent, 0.5));
    if (!t.start_none.libraries.empty()) {
      std::printf("  shared libraries mapped at the complete title, own audio:");
      for (const std::string& name : t.start_none.libraries) std::printf(" %s", name.c_str());
      std::printf("\n");
    }
    for (const auto& [name, tour] : {std::pair{"disk audio", &t.tour}, std::pair{"no sound device", &t.tour_none},
                                     std::pair{"--mute", &t.tour_mute}}) {
      if (tour->libraries.empty() || t.start_none.libraries.empty()) continue;
      std::string more;
      for (const std::string& library : tour->libraries)
        if (std::find(t.start_none.libraries.begin(), t.start_none.libraries.end(), library) == t.start_none.libraries.end())
          more += " " + library;
      std::printf("  shared libraries mapped after every menu choice, %s, beyond those:%s\n", name,
                  more.empty() ? " none" : more.c_str());
    }
    if (!t.tour.screens.empty()) {
      std::printf("  whole-screen changes of the tour (bytes: game / minimum with erase, rows changed, the screen after;\n"
                  "  the first, the title, with the bytes that set the terminal's modes, which the first frame above leaves out):\n");
      for (const ScreenChange& c : t.tour.screens)
        std::printf("    %5ld / %5ld  %4.2f  %2d rows  %s\n", c.bytes, c.minimum,
                    c.minimum > 0 ? static_cast<double>(c.bytes) / static_cast<double>(c.minimum) : 0.0, c.rows, c.after.c_str());
    }
    for (const auto& [name, tour] : {std::pair{"no sound device", &t.tour_none}, std::pair{"--mute", &t.tour_mute}})
      if (tour->peak_rss_kb >= 0)
        std::printf("  every menu choice, %s: peak resident memory %ld kB, exit status %d\n", name, tour->peak_rss_kb, tour->exit_status);
    if (!t.cues.detail.empty()) std::printf("  samples: %s\n", t.cues.detail.c_str());
  }
  if (o.keep && !directories.empty()) {
    std::printf("\nrun directories kept:");
    for (const auto& d : directories) std::printf(" %s", d.c_str());
    std::printf("\n");
  }
  return status;
}
