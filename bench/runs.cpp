// The scripted runs: each starts the game in a directory of its own, drives it by keys and
// takes its figures from the terminal model, the clock, /proc and the sample file.
#include "runs.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "session.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

// A fresh directory with the settings file (seven values, CR LF) and the rules text.
std::string MakeDirectory(const Setup& setup, const std::string& name,
                          const std::vector<int>& settings) {
  // mkdtemp replaces the six X's in place, so from here on the pattern itself holds the
  // directory's name.
  std::string pattern = (fs::temp_directory_path() / ("quendarium-bench-" + name + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("quendarium_bench: mkdtemp");
    std::exit(3);
  }
  std::ofstream cfg(pattern + "/vornix.cfg", std::ios::binary);
  for (int value : settings) cfg << value << "\r\n";
  // Closed before the function returns, so that the settings are on disk when the game starts.
  cfg.close();
  std::error_code ignored;
  // A failed copy only fills the error code: the run goes on without rules.txt.
  fs::copy_file(setup.rules_file, pattern + "/rules.txt", ignored);
  if (setup.directories != nullptr) setup.directories->push_back(pattern);
  return pattern;
}

// Takes the directory off the disk and off the caller's list together, so the list names just
// those left behind. A run that returns in the middle of its session does not get here, so its
// directory stays for a look at what happened.
void RemoveDirectory(const Setup& setup, const std::string& directory) {
  if (setup.keep) return;
  std::error_code ignored;
  fs::remove_all(directory, ignored);
  if (setup.directories != nullptr) {
    auto& dirs = *setup.directories;
    dirs.erase(std::remove(dirs.begin(), dirs.end(), directory), dirs.end());
  }
}

// One value to a line of vornix.cfg, in this order; index 4 is the first level.
const std::vector<int> kDefaults = {9, 12, 14, 1, 1, 8, 5};

// The defaults with only the first level changed: level 15 gives 9, 12, 14, 1, 15, 8, 5.
std::vector<int> WithFirstLevel(int level) {
  std::vector<int> s = kDefaults;
  s[4] = level;
  return s;
}

// The machine's default sound device replaced, through ALSA's own configuration, by its file
// plugin: the samples go into `file` beside the game, at the pace the game writes them.
std::vector<std::string> DiskAudio(const std::string& directory, const std::string& file) {
  const std::string config = directory + "/alsa.conf";
  std::ofstream out(config);
  out << "pcm.default { type file slave.pcm { type null } file \"" << directory << "/" << file
      << "\" format raw }\n";
  return {"ALSA_CONFIG_PATH=" + config};
}

// "disk": the samples into a file as above; "none": the machine's own sound device, which this
// machine does not have.
std::vector<std::string> AudioEnvironment(const std::string& directory, const std::string& audio) {
  if (audio == "disk") return DiskAudio(directory, "audio.raw");
  return {"ALSA_CONFIG_PATH"};
}

// Where the game's 80x25 cells stand on the terminal: from the top-left corner of one of 80x25,
// centred on a bigger one, and on one of 24 rows with the 25th row folded onto the 24th.
struct Frame {
  int top = 0, left = 0;
  bool folded = false;
  // When folded, the game's rows 23 and 24 both read terminal row 23, so a test for the text of
  // either looks at the same cells.
  int Row(int row) const { return folded && row == 24 ? 23 : top + row; }
  int Col(int col) const { return left + col; }
};

Frame FrameOf(const Setup& setup) {
  if (setup.rows == 24) return Frame{0, (setup.cols - 80) / 2, true};
  // The integer halves put the odd row or column below or to the right: 30 rows by 100 columns
  // give top 2 and left 10, and 25 by 80 give 0 and 0.
  return Frame{(setup.rows - 25) / 2, (setup.cols - 80) / 2, false};
}

// One row of the game's cells (0-based) as UTF-8.
std::string GameRow(const Frame& f, const Terminal& t, int row) {
  // A character may take several bytes, so a position in this string is not a column; the callers
  // only ask whether a text occurs or begins the row.
  std::string out;
  for (int c = 0; c < 80; ++c) out += Utf8(t.At(f.Row(row), f.Col(c)).ch);
  return out;
}
bool RowHas(const Frame& f, const Terminal& t, int row, const std::string& text) {
  return GameRow(f, t, row).find(text) != std::string::npos;
}
bool TitleShown(const Frame& f, const Terminal& t) {
  // Wants a text from the upper part and one from the last row, so a title drawn only half way
  // down does not pass.
  return RowHas(f, t, 8, "QUENDARIUM") && RowHas(f, t, 24, "to continue");
}
bool MenuShown(const Frame& f, const Terminal& t) {
  return RowHas(f, t, 0, "MAIN MENU") && RowHas(f, t, 23, "enter a choice");
}
// rfind from position 0 can only match at the start of the row, so the same word further along
// does not count.
bool MovePrompt(const Frame& f, const Terminal& t) { return GameRow(f, t, 21).rfind("MOVE?", 0) == 0; }

// What the screen shows, for a failure message.
std::string ScreenText(const Terminal& t) {
  std::string out;
  for (int r = 0; r < t.rows(); ++r) {
    std::string row = t.RowText(r);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (!row.empty()) out += "    | " + row + "\n";
  }
  return out.empty() ? "    (blank screen)\n" : out;
}

// Builds the failure text from a last look: 50 ms more of output, then up to 200 ms for the
// process to be reaped, since the terminal may close a little before the exit can be seen.
std::string Stuck(Session& s, const std::string& waiting_for) {
  s.ReadFor(50);
  return "no " + waiting_for + (s.ended() || s.Finish(200) >= 0 ? " (the game ended)" : "") +
         "; the screen:\n" + ScreenText(s.screen());
}

// Starts the game and leaves it at the practice board.
bool ToPractice(const Frame& f, Session& s, std::string& failure) {
  // Each step waits for its screen, then for the output to go quiet, and only then sends the next
  // key, so no key arrives while the game is still drawing. It needs a newly started session; on
  // false, failure holds the reason.
  if (!s.WaitFor([&](Terminal& t) { return TitleShown(f, t); }, 3000)) {
    failure = Stuck(s, "title screen");
    return false;
  }
  s.WaitQuiet(150, 2000);
  s.Send("\r");
  if (!s.WaitFor([&](Terminal& t) { return MenuShown(f, t); }, 3000)) {
    failure = Stuck(s, "main menu");
    return false;
  }
  s.WaitQuiet(50, 2000);
  s.Send("2");
  if (!s.WaitFor([&](Terminal& t) { return MovePrompt(f, t); }, 3000)) {
    failure = Stuck(s, "practice board");
    return false;
  }
  s.WaitQuiet(100, 3000);
  return true;
}

// Leaves the practice game and the program by the keys a player would use.
int Leave(const Frame& f, Session& s) {
  // Each key is sent only if the screen before it came. A missing screen drops through to Finish,
  // which allows 3 seconds before the game is killed and reaped; the result is then -1, the status
  // taken before the kill.
  s.Send("z");
  if (s.WaitForText("GAME OVER", 3000) && s.WaitFor([&](Terminal& t) { return RowHas(f, t, 24, "to continue"); }, 3000)) {
    s.WaitQuiet(50, 1000);
    s.Send("\r");
    if (s.WaitFor([&](Terminal& t) { return MenuShown(f, t); }, 3000)) {
      s.WaitQuiet(50, 1000);
      s.Send("0");
      if (s.WaitForText("Thank you", 3000)) {
        s.WaitQuiet(50, 2000);
        s.Send("\r");
      }
    }
  }
  const int status = s.Finish(3000);
  if (status < 0) {
    s.Kill(SIGKILL);
    s.Finish(1000);
  }
  return status;
}

// The terminal cells of light `index` (0..24): its letter and the block on each side.
std::vector<std::pair<int, int>> LightCells(const Frame& f, int index) {
  // Lights stand two rows and six columns apart. Index 7 is the second row's third light: game row
  // 7 + 2 = 9, column 25 + 12 = 37, so its cells are columns 36 to 38.
  const int row = f.Row(7 + 2 * (index / 5)), col = f.Col(25 + 6 * (index % 5));
  return {{row, col - 1}, {row, col}, {row, col + 1}};
}

// The lights one press changes: itself and its neighbours on the 5x5 board, with no wrapping at
// the edges. Light 0 gives 0, 5, 1; light 12 gives 12, 17, 7, 13, 11.
std::vector<int> Cross(int index) {
  const int r = index / 5, c = index % 5;
  std::vector<int> out{index};
  if (r < 4) out.push_back(index + 5);
  if (r > 0) out.push_back(index - 5);
  if (c < 4) out.push_back(index + 1);
  if (c > 0) out.push_back(index - 1);
  return out;
}

}  // namespace

double Percentile(std::vector<double> v, double p) {
  // Not a number rather than 0, so that an empty set cannot pass for a measured value.
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  // A fractional index into the sorted values. For 10, 20, 40, 80 and p = 0.9 it is 2.7, so the
  // result is 40 + 0.7 * 40 = 68.
  const double at = p * static_cast<double>(v.size() - 1);
  const auto lo = static_cast<size_t>(std::floor(at));
  // At p = 1 lo is already the last index; the clamp keeps hi inside the vector.
  const size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

PressRun RunPresses(const Setup& setup, int warmup, int presses, int colours) {
  PressRun run;
  const Frame f = FrameOf(setup);
  // A deep first level: no press of a pair solves the board, and each pair leaves it as it was.
  std::vector<int> settings = WithFirstLevel(15);
  settings[3] = colours;
  const std::string dir = MakeDirectory(setup, "presses", settings);
  {
    Session s(setup.program, dir, setup.term, DiskAudio(dir, "audio.raw"), setup.rows, setup.cols);
    if (!ToPractice(f, s, run.failure)) return run;
    double median_so_far = 0;
    for (int i = 0; i < warmup + presses; ++i) {
      const int light = (i / 2) % 25;
      const Picture before = s.screen().Snapshot();
      const long bytes_before = s.screen().total_bytes();
      const ByteCounts counts_before = s.screen().counts();
      const size_t first_chunk = s.chunks().size();
      const std::vector<int> cross = Cross(light);
      auto lit = [&](Terminal& t) {
        for (int l : cross)
          for (auto [r, c] : LightCells(f, l))
            if (LooksSame(before.At(r, c), t.At(r, c))) return false;
        return true;
      };
      const double key_time = s.Send(std::string(1, static_cast<char>('a' + light)));
      if (!s.WaitFor(lit, 2000)) {
        run.failure = Stuck(s, "repaint of the lights after pressing '" + std::string(1, static_cast<char>('a' + light)) + "'");
        return run;
      }
      // The repaint ends with the last byte before the quiet of the click.
      while (s.ReadOnce(6) == 1) {
      }
      const double repaint_time = s.chunks().back().time;
      const Picture middle = s.screen().Snapshot();
      // Then the hint, the counters and the prompt, once the click is over.
      s.WaitQuiet(40, 3000);
      const Terminal& after = s.screen();
      if (RowHas(f, after, 21, "Success")) {
        ++run.skipped;
        if (!s.WaitFor([&](Terminal& t) { return MovePrompt(f, t); }, 5000)) {
          run.failure = Stuck(s, "next level after a solved board");
          return run;
        }
        s.WaitQuiet(100, 3000);
        continue;
      }
      if (!MovePrompt(f, after)) {
        run.failure = Stuck(s, "move prompt after a press");
        return run;
      }
      if (i < warmup) continue;
      const Minimum first = MinimalEncoding(before, middle);
      const Minimum second = MinimalEncoding(middle, after.Snapshot());
      const long game = after.total_bytes() - bytes_before;
      const long minimum = first.bytes + second.bytes;
      run.game_bytes.push_back(game);
      run.minimum_bytes.push_back(minimum);
      run.ratios.push_back(minimum > 0 ? static_cast<double>(game) / static_cast<double>(minimum) : NAN);
      run.latencies_ms.push_back((repaint_time - key_time) * 1000.0);
      for (size_t k = 0; k < run.game_counts.size(); ++k) {
        run.game_counts[k] += after.counts()[k] - counts_before[k];
        run.minimum_counts[k] += first.counts[k] + second.counts[k];
      }
      // Keep as the example the press whose size is nearest the median so far.
      const double median = Percentile(std::vector<double>(run.game_bytes.begin(), run.game_bytes.end()), 0.5);
      if (run.example.empty() || std::fabs(static_cast<double>(game) - median) < std::fabs(median_so_far - median)) {
        std::string bytes;
        for (size_t k = first_chunk; k < s.chunks().size(); ++k) {
          if (k > first_chunk && s.chunks()[k].time > repaint_time && s.chunks()[k - 1].time <= repaint_time)
            bytes += "\n      <click>\n";
          bytes += Escaped(s.chunks()[k].bytes);
        }
        run.example = "press '" + std::string(1, static_cast<char>('a' + light)) + "': " + std::to_string(game) +
                      " bytes (minimum " + std::to_string(minimum) + ", " + std::to_string(first.cells + second.cells) +
                      " cells changed)\n      " + bytes;
        median_so_far = static_cast<double>(game);
      }
    }
    run.peak_rss_kb = s.StatusKb("VmHWM");
    run.unknown = s.screen().unknown();
    Leave(f, s);
  }
  RemoveDirectory(setup, dir);
  return run;
}

IdleRun RunIdle(const Setup& setup, const std::string& audio, double seconds) {
  IdleRun run;
  const Frame f = FrameOf(setup);
  const std::string dir = MakeDirectory(setup, "idle", WithFirstLevel(15));
  {
    Session s(setup.program, dir, setup.term, AudioEnvironment(dir, audio), setup.rows, setup.cols);
    if (!ToPractice(f, s, run.failure)) return run;
    // One press and its click first, so that the speaker has sounded.
    s.Send("m");
    s.WaitQuiet(300, 3000);
    // The starting figures come after the click has died away and just before the clock, so that
    // neither the press nor its sound is counted as idle work.
    const auto threads_before = s.Threads();
    const double cpu_before = s.CpuSeconds();
    const long bytes_before = s.screen().total_bytes();
    const double t0 = Now();
    s.ReadFor(seconds * 1000.0);
    // Measured rather than copied from the argument, because ReadFor returns early if the game
    // closes its terminal.
    run.seconds = Now() - t0;
    run.cpu_ms = (s.CpuSeconds() - cpu_before) * 1000.0;
    run.bytes = s.screen().total_bytes() - bytes_before;
    for (const auto& thread : s.Threads()) {
      double cpu = thread.cpu;
      long switches = thread.switches;
      for (const auto& old : threads_before) {
        // The name carries the thread's id, so threads of the same name are told apart. A thread
        // that began during the wait finds no match and keeps its whole use.
        if (old.name == thread.name) {
          cpu -= old.cpu;
          switches -= old.switches;
        }
      }
      char line[160];
      std::snprintf(line, sizeof line, "%s: %.3f ms, %ld wake-ups", thread.name.c_str(), cpu * 1000.0, switches);
      run.threads.push_back(line);
    }
    Leave(f, s);
  }
  RemoveDirectory(setup, dir);
  return run;
}

StartRun RunStarts(const Setup& setup, const std::string& audio, int runs) {
  StartRun run;
  const Frame f = FrameOf(setup);
  for (int i = 0; i < runs; ++i) {
    const std::string dir = MakeDirectory(setup, "start", kDefaults);
    Session s(setup.program, dir, setup.term, AudioEnvironment(dir, audio), setup.rows, setup.cols, setup.arguments);
    if (!s.WaitFor([&](Terminal& t) { return TitleShown(f, t); }, 3000)) {
      run.failure = Stuck(s, "title screen");
      return run;
    }
    s.WaitQuiet(300, 3000);
    if (i == 0) run.libraries = s.Libraries();
    // The first moment the screen was as it finally stands.
    Terminal replay;
    const Picture final_screen = s.screen().Snapshot();
    const int mode = static_cast<int>(ByteKind::kMode);
    const Picture reset = replay.Snapshot();
    double first_complete = -1;
    for (const Chunk& chunk : s.chunks()) {
      replay.Feed(chunk.bytes);
      bool same = true;
      for (int r = 0; r < final_screen.rows && same; ++r)
        for (int c = 0; c < final_screen.cols && same; ++c) same = LooksSame(replay.At(r, c), final_screen.At(r, c));
      if (same) {
        first_complete = chunk.time;
        break;
      }
    }
    run.ms.push_back((first_complete - s.started()) * 1000.0);
    // The terminal's modes (the alternate screen, the keypad, the mouse, the cursor) are no part
    // of the cells: left out on both sides.
    run.frame_bytes.push_back(static_cast<double>(replay.total_bytes() - replay.counts()[mode]));
    if (run.frame_minimum < 0) {
      const Minimum m = MinimalEncoding(reset, replay.Snapshot(), true);
      run.frame_minimum = m.bytes - m.counts[mode];
    }
    s.Kill(SIGTERM);
    if (s.Finish(2000) < 0) s.Kill(SIGKILL);
    s.Finish(1000);
    RemoveDirectory(setup, dir);
  }
  return run;
}

CueRun RunCues(const Setup& setup, std::optional<AudioFormat> format) {
  CueRun run;
  const Frame f = FrameOf(setup);
  const std::string dir = MakeDirectory(setup, "cues", WithFirstLevel(1));
  {
    Session s(setup.program, dir, setup.term, DiskAudio(dir, "audio.raw"), setup.rows, setup.cols);
    if (!s.WaitFor([&](Terminal& t) { return TitleShown(f, t); }, 3000)) {
      run.failure = Stuck(s, "title screen");
      return run;
    }
    s.WaitQuiet(300, 3000);
    // Enter and the menu choice together: the second cue follows the first with nothing between
    // but its own lead-in, so its length runs from the end of the first.
    s.Send("\r2");
    if (!s.WaitFor([&](Terminal& t) { return MovePrompt(f, t); }, 3000)) {
      run.failure = Stuck(s, "practice board");
      return run;
    }
    s.WaitQuiet(100, 3000);
    // Level 1 is one press deep: the hint solves it, and the hold follows.
    const char32_t hint = s.screen().At(f.Row(7), f.Col(68)).ch;
    if (hint < U'A' || hint > U'Y') {
      run.failure = "no hint letter at column 69 of row 8; the screen:\n" + ScreenText(s.screen());
      return run;
    }
    // The hint is a capital and the key a small letter: 'C' sends 'c'.
    s.Send(std::string(1, static_cast<char>(hint - U'A' + 'a')));
    // The level number is asked for along with the prompt, so that only the next board's prompt
    // ends the wait.
    if (!s.WaitForText("Success", 2000) ||
        !s.WaitFor([&](Terminal& t) { return MovePrompt(f, t) && RowHas(f, t, 0, "Level: 2"); }, 5000)) {
      run.failure = Stuck(s, "solved level and the next board");
      return run;
    }
    s.WaitQuiet(100, 3000);
    s.Send("z");
    if (!s.WaitForText("GAME OVER", 3000)) {
      run.failure = Stuck(s, "game over");
      return run;
    }
    s.WaitQuiet(100, 3000);
    s.Send("\r0");  // as above: the two-note cue straight after the three-note one
    if (!s.WaitForText("Thank you", 3000)) {
      run.failure = Stuck(s, "exit screen");
      return run;
    }
    s.WaitQuiet(300, 3000);
    s.Send("\r");
    // The sample file is read only after this wait and the end of the session, when the game can
    // write no more to it.
    s.Finish(3000);
  }
  std::ifstream in(dir + "/audio.raw", std::ios::binary);
  std::stringstream raw;
  raw << in.rdbuf();
  const std::string bytes = raw.str();
  // The samples are in memory by now, so the failures further down leave no directory behind
  // unless keep is set.
  RemoveDirectory(setup, dir);
  if (bytes.empty()) {
    run.failure = "no samples were written (the game opened no sound device)";
    return run;
  }
  // A rate of 0 means unknown: it is then worked out below by matching the samples to the pitches
  // listed here.
  AudioFormat audio = format.value_or(AudioFormat{AudioFormat::Kind::kS16, 1, 0});
  const std::vector<double> pitches = {220, 400, 300, 200, 100};
  std::vector<float> samples = LoadSamples(bytes, audio);
  if (audio.rate == 0) audio.rate = RateFromPitches(samples, pitches);
  const std::vector<Tone> tones = FindTones(samples, audio.rate);
  std::ostringstream detail;
  char line[200];
  std::snprintf(line, sizeof line, "%s, %.0f ms of samples, %zu tones:", FormatName(audio).c_str(),
                static_cast<double>(samples.size()) * 1000.0 / audio.rate, tones.size());
  detail << line;
  for (const Tone& tone : tones) {
    std::snprintf(line, sizeof line, "\n      at %8.1f ms, %6.1f ms:", tone.start_ms, tone.length_ms());
    detail << line;
    for (const Note& note : tone.notes) {
      std::snprintf(line, sizeof line, " %.0f Hz %.1f ms", note.hertz, note.end_ms - note.start_ms);
      detail << line;
    }
  }
  run.detail = detail.str();
  // Expected: three-note, three-note, click, hold's click, three-note, two-note (and the last
  // three-note cue, if the samples got that far before the program ended).
  if (tones.size() < 6) {
    run.failure = "expected at least 6 tones, found " + std::to_string(tones.size());
    return run;
  }
  // Both cues were set off by one write, so the second runs from the first one's end, its lead-in
  // included: ends at 400 ms and 650 ms make 250 ms.
  run.three_note_ms = tones[1].end_ms - tones[0].end_ms;
  run.click_ms = tones[2].length_ms();
  // From the end of the solving click to the end of the hold's click, so the length of that second
  // click is part of the figure.
  run.hold_ms = tones[3].end_ms - tones[2].end_ms;
  run.two_note_ms = tones[5].end_ms - tones[4].end_ms;
  return run;
}

namespace {

// The frames of a session that change most of the screen: chunks read less than 2 ms apart
// make one frame (a paint the terminal got in pieces).
std::vector<ScreenChange> WholeScreenChanges(const Session& s, size_t count, int rows, int cols) {
  std::vector<ScreenChange> out;
  Terminal replay(rows, cols);
  const std::vector<Chunk> chunks(s.chunks().begin(), s.chunks().begin() + static_cast<long>(count));
  for (size_t k = 0; k < chunks.size();) {
    const Picture before = replay.Snapshot();
    long bytes = 0;
    size_t next = k;
    do {
      replay.Feed(chunks[next].bytes);
      bytes += static_cast<long>(chunks[next].bytes.size());
      ++next;
    } while (next < chunks.size() && chunks[next].time - chunks[next - 1].time < 0.002);
    k = next;
    const Picture after = replay.Snapshot();
    int changed = 0;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        if (!LooksSame(before.At(r, c), after.At(r, c))) {
          ++changed;
          break;
        }
      }
    }
    if (changed * 2 < rows) continue;
    ScreenChange change;
    change.bytes = bytes;
    change.minimum = MinimalEncoding(before, after, true).bytes;
    change.rows = changed;
    for (int r = 0; r < rows && change.after.size() < 24; ++r) {
      std::string text = after.RowText(r);
      const size_t first = text.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      text = text.substr(first);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      change.after += (change.after.empty() ? "" : " / ") + text.substr(0, 24);
    }
    out.push_back(change);
  }
  return out;
}

}  // namespace

TourRun RunTour(const Setup& setup, const std::string& audio, const std::vector<std::string>& arguments) {
  TourRun run;
  const Frame f = FrameOf(setup);
  const std::string dir = MakeDirectory(setup, "tour", kDefaults);
  {
    Session s(setup.program, dir, setup.term, AudioEnvironment(dir, audio), setup.rows, setup.cols, arguments);
    if (!s.WaitFor([&](Terminal& t) { return TitleShown(f, t); }, 3000)) {
      run.failure = Stuck(s, "title screen");
      return run;
    }
    s.WaitQuiet(150, 2000);
    s.Send("\r");
    for (char choice : std::string("12345678")) {
      if (!s.WaitFor([&](Terminal& t) { return MenuShown(f, t); }, 5000)) {
        run.failure = Stuck(s, std::string("main menu before choice ") + choice);
        return run;
      }
      s.WaitQuiet(50, 2000);
      s.Send(std::string(1, choice));
      bool left_menu = false;
      // Stuck after 40 s in all, or 4.5 s of screens that ask for nothing the tour knows.
      double last_keys = Now();
      const double deadline = Now() + 40;
      for (;;) {
        if (Now() > deadline || Now() - last_keys > 4.5) {
          run.failure = Stuck(s, std::string("way back to the menu from choice ") + choice);
          return run;
        }
        if (!s.WaitQuiet(setup.settle_ms, 5000) && s.ended()) {
          run.failure = Stuck(s, std::string("game after choice ") + choice);
          return run;
        }
        const Terminal& t = s.screen();
        const bool menu = MenuShown(f, t);
        if (!menu) left_menu = true;
        if (menu && left_menu) break;
        std::string keys;
        const std::string message = GameRow(f, t, 21) + GameRow(f, t, 22);
        if (message.find("your name") != std::string::npos || message.find("oh brave one") != std::string::npos) {
          keys = "bench\r";
        } else if (message.find("filename of your board") != std::string::npos) {
          keys = choice == '3' ? "benchn\r" : "benchw\r";
        } else if (message.find("title of your board") != std::string::npos) {
          keys = "Bench board\r";
        } else if (message.find("wish to load") != std::string::npos) {
          keys = "benchn\r";
        } else if (message.find("Try Again") != std::string::npos || message.find("Try another board") != std::string::npos) {
          keys = "n";
        } else if (message.find("Save it anyway") != std::string::npos || message.find("Play it anyway") != std::string::npos) {
          keys = "y";
        } else if (RowHas(f, t, 0, "Press SPACE to change")) {
          keys = "\r";
        } else if (RowHas(f, t, 24, "to continue")) {
          keys = "\r";
        } else if (MovePrompt(f, t)) {
          keys = choice == '3' || choice == '4' ? "az" : "z";
        }
        if (keys.empty()) continue;
        last_keys = Now();
        std::vector<std::string> rows;
        for (int r = 0; r < t.rows(); ++r) rows.push_back(t.RowText(r));
        s.Send(keys);
        // Act again only once the screen has answered.
        s.WaitFor([&](Terminal& now) {
          for (int r = 0; r < now.rows(); ++r)
            if (now.RowText(r) != rows[static_cast<size_t>(r)]) return true;
          return false;
        }, 4000);
      }
    }
    if (!s.WaitFor([&](Terminal& t) { return MenuShown(f, t); }, 5000)) {
      run.failure = Stuck(s, "main menu before choice 0");
      return run;
    }
    s.WaitQuiet(50, 2000);
    s.Send("0");
    if (!s.WaitForText("Thank you", 3000)) {
      run.failure = Stuck(s, "exit screen");
      return run;
    }
    s.WaitQuiet(100, 2000);
    run.peak_rss_kb = s.StatusKb("VmHWM");
    run.libraries = s.Libraries();
    // The screens up to the farewell; what follows is the terminal given back.
    const size_t shown = s.chunks().size();
    s.Send("\r");
    run.exit_status = s.Finish(3000);
    run.screens = WholeScreenChanges(s, shown, setup.rows, setup.cols);
  }
  RemoveDirectory(setup, dir);
  return run;
}

std::vector<double> RunVersion(const std::string& program, int runs) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const double start = Now();
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      execl(program.c_str(), program.c_str(), "--version", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    ms.push_back((Now() - start) * 1000.0);
  }
  return ms;
}

}  // namespace bench
