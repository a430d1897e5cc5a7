// The scripted runs of the benchmark, one function each, and the figures they bring back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio.h"
#include "vt.h"

namespace bench {

// The value below which the fraction p (0..1) of the values lies, linearly between neighbours.
double Percentile(std::vector<double> values, double p);

struct Setup {
  std::string program;     // the game
  std::string rules_file;  // copied beside it, for the instructions
  std::string term;
  int rows = 25, cols = 80;  // the terminal's size
  bool keep = false;        // leave the run directories behind
  std::vector<std::string>* directories = nullptr;  // every directory made, for the report
  std::vector<std::string> arguments;  // for the game after "--dir ." (the starts only)
  double settle_ms = 150;  // the quiet after which the tour takes a screen as drawn
};

// Presses in the practice game: bytes, their minimum and the time to the repaint.
struct PressRun {
  std::string failure;  // empty when the run went through
  std::vector<double> ratios;
  std::vector<long> game_bytes, minimum_bytes;
  std::vector<double> latencies_ms;
  ByteCounts game_counts{}, minimum_counts{};  // summed over the measured presses
  long skipped = 0;                            // presses that solved the board, left out
  std::string example;                         // the bytes of one press, escaped
  std::vector<std::string> unknown;            // sequences the model did not know
  long peak_rss_kb = -1;
};
// `colours`: the number of ON colours of the practice game (1 to 3).
PressRun RunPresses(const Setup& setup, int warmup, int presses, int colours = 1);

// The game waiting at the practice board's move prompt; `audio` as for RunStarts.
struct IdleRun {
  std::string failure;
  double cpu_ms = -1;
  double seconds = 0;
  long bytes = 0;
  std::vector<std::string> threads;  // "name/tid: x ms, n wake-ups"
};
IdleRun RunIdle(const Setup& setup, const std::string& audio, double seconds);

// Exec to the first complete title screen, once per run; `audio` "disk" or "none" (the machine's
// own choice, which finds no device here).
struct StartRun {
  std::string failure;
  std::vector<double> ms;
  // The bytes sent up to the complete title (the first frame), and the fewest that make its
  // cells with the terminal's erasures (from a terminal just reset); on both sides without the
  // bytes that set the terminal's modes.
  std::vector<double> frame_bytes;
  long frame_minimum = -1;
  std::vector<std::string> libraries;  // mapped at the complete title of the first run
};
StartRun RunStarts(const Setup& setup, const std::string& audio, int runs);

// The cues and the hold, from the samples written to a file in place of a sound card.
struct CueRun {
  std::string failure;
  std::optional<double> click_ms, three_note_ms, two_note_ms, hold_ms;
  std::string detail;  // the tones found, with their notes
};
CueRun RunCues(const Setup& setup, std::optional<AudioFormat> format);

// Every menu choice in turn; the peak resident memory before the last key; each frame that
// changes most of the screen (half its rows or more) against the fewest bytes that make the same
// change with the terminal's erasures. `audio` as for RunStarts; `arguments` for the game.
struct ScreenChange {
  long bytes = 0, minimum = 0;
  int rows = 0;          // rows changed
  std::string after;     // the first words of the screen after
};
struct TourRun {
  std::string failure;
  long peak_rss_kb = -1;
  int exit_status = -1;
  std::vector<std::string> libraries;  // mapped at the farewell, every tone sounded
  std::vector<ScreenChange> screens;
};
TourRun RunTour(const Setup& setup, const std::string& audio = "disk", const std::vector<std::string>& arguments = {});

// `--version`, the whole process (exec to exit), in milliseconds, once per run.
std::vector<double> RunVersion(const std::string& program, int runs);

}  // namespace bench
