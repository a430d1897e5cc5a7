// Tones and notes in raw samples: silence by level, pitch by rising zero crossings.
#include "audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>

namespace bench {

std::optional<AudioFormat> ParseAudioFormat(const std::string& text) {
  AudioFormat format;
  std::istringstream in(text);
  std::string kind, channels, rate;
  if (!std::getline(in, kind, ':') || !std::getline(in, channels, ':') || !std::getline(in, rate))
    return std::nullopt;
  if (kind == "s16") format.kind = AudioFormat::Kind::kS16;
  else if (kind == "f32") format.kind = AudioFormat::Kind::kF32;
  else if (kind == "u8") format.kind = AudioFormat::Kind::kU8;
  else if (kind == "s32") format.kind = AudioFormat::Kind::kS32;
  else return std::nullopt;
  try {
    format.channels = std::stoi(channels);
    format.rate = std::stoi(rate);
  } catch (...) {
    return std::nullopt;
  }
  if (format.channels < 1 || format.channels > 8 || format.rate < 0) return std::nullopt;
  return format;
}

std::string FormatName(const AudioFormat& format) {
  const char* kind = format.kind == AudioFormat::Kind::kS16   ? "s16"
                     : format.kind == AudioFormat::Kind::kF32 ? "f32"
                     : format.kind == AudioFormat::Kind::kU8  ? "u8"
                                                              : "s32";
  return std::string(kind) + ":" + std::to_string(format.channels) + ":" + std::to_string(format.rate);
}

std::vector<float> LoadSamples(const std::string& bytes, const AudioFormat& format) {
  const size_t width = format.kind == AudioFormat::Kind::kS16 ? 2 : format.kind == AudioFormat::Kind::kU8 ? 1 : 4;
  const size_t frame = width * static_cast<size_t>(format.channels);
  std::vector<float> out;
  out.reserve(bytes.size() / frame);
  for (size_t at = 0; at + frame <= bytes.size(); at += frame) {
    const char* p = bytes.data() + at;
    float v = 0;
    switch (format.kind) {
      case AudioFormat::Kind::kS16: {
        int16_t s;
        std::memcpy(&s, p, 2);
        v = static_cast<float>(s) / 32768.0f;
        break;
      }
      case AudioFormat::Kind::kS32: {
        int32_t s;
        std::memcpy(&s, p, 4);
        v = static_cast<float>(s / 2147483648.0);
        break;
      }
      case AudioFormat::Kind::kF32:
        std::memcpy(&v, p, 4);
        if (!std::isfinite(v)) v = 0;
        break;
      case AudioFormat::Kind::kU8:
        v = (static_cast<unsigned char>(*p) - 128) / 128.0f;
        break;
    }
    out.push_back(v);
  }
  return out;
}

namespace {

// Rising zero crossings, in fractional samples, between first and last.
std::vector<double> RisingCrossings(const std::vector<float>& s, size_t first, size_t last) {
  std::vector<double> out;
  for (size_t i = std::max<size_t>(first, 1); i < last; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double a = s[i - 1], b = s[i];
      out.push_back(static_cast<double>(i - 1) + (-a) / (b - a));
    }
  }
  return out;
}

struct Span {
  size_t first, last;  // samples [first, last)
};

std::vector<Span> SoundSpans(const std::vector<float>& s, size_t quiet_samples) {
  float loudest = 0;
  for (float v : s) loudest = std::max(loudest, std::fabs(v));
  std::vector<Span> spans;
  if (loudest <= 0) return spans;
  const float threshold = loudest / 20;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::fabs(s[i]) < threshold) ++i;
    if (i == s.size()) break;
    const size_t first = i;
    size_t last_loud = i;
    while (i < s.size() && i - last_loud <= quiet_samples) {
      if (std::fabs(s[i]) >= threshold) last_loud = i;
      ++i;
    }
    spans.push_back({first, last_loud + 1});
  }
  return spans;
}

// Groups the periods between crossings into runs of one pitch: (first crossing, last crossing,
// mean period) in samples.
struct PitchRun {
  double from, to, period;
};
std::vector<PitchRun> PitchRuns(const std::vector<double>& crossings) {
  std::vector<PitchRun> runs;
  if (crossings.size() < 2) return runs;
  auto close = [](double a, double b) { return std::fabs(a - b) <= 0.1 * b; };
  size_t start = 0;  // the crossing the current run starts at
  for (size_t i = 1; i + 1 < crossings.size(); ++i) {
    const double mean = (crossings[i] - crossings[start]) / static_cast<double>(i - start);
    const double next = crossings[i + 1] - crossings[i];
    if (close(next, mean)) continue;
    // A period of another length: a new note if the period after it agrees, else the period
    // that straddles the change, given to neither note.
    runs.push_back({crossings[start], crossings[i], mean});
    const bool settled = i + 2 < crossings.size() && close(crossings[i + 2] - crossings[i + 1], next);
    start = settled || i + 2 >= crossings.size() ? i : i + 1;
    if (!settled) ++i;
  }
  const size_t last = crossings.size() - 1;
  if (last > start)
    runs.push_back({crossings[start], crossings[last], (crossings[last] - crossings[start]) / static_cast<double>(last - start)});
  return runs;
}

}  // namespace

std::vector<Tone> FindTones(const std::vector<float>& samples, int rate, double silence_ms) {
  std::vector<Tone> tones;
  if (rate <= 0) return tones;
  const auto quiet = static_cast<size_t>(silence_ms * rate / 1000.0);
  const double ms = 1000.0 / rate;
  for (const Span& span : SoundSpans(samples, quiet)) {
    Tone tone;
    tone.start_ms = static_cast<double>(span.first) * ms;
    tone.end_ms = static_cast<double>(span.last) * ms;
    const auto runs = PitchRuns(RisingCrossings(samples, span.first, span.last));
    for (size_t k = 0; k < runs.size(); ++k) {
      Note note;
      // A note runs from where the previous one handed over (or the tone began) to where the
      // next one takes over (or the tone ends).
      note.start_ms = k == 0 ? tone.start_ms : runs[k].from * ms;
      note.end_ms = k + 1 == runs.size() ? tone.end_ms : runs[k + 1].from * ms;
      note.hertz = runs[k].period > 0 ? rate / runs[k].period : 0;
      tone.notes.push_back(note);
    }
    tones.push_back(tone);
  }
  return tones;
}

int RateFromPitches(const std::vector<float>& samples, const std::vector<double>& expected) {
  static const int kRates[] = {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000, 88200, 96000};
  // Pitches in cycles per sample, weighted by their length.
  std::vector<std::pair<double, double>> pitches;
  for (const Span& span : SoundSpans(samples, 64)) {
    for (const PitchRun& run : PitchRuns(RisingCrossings(samples, span.first, span.last)))
      if (run.period > 0) pitches.emplace_back(1.0 / run.period, run.to - run.from);
  }
  int best = 0;
  double best_error = std::numeric_limits<double>::max();
  for (int rate : kRates) {
    double error = 0;
    for (auto [cycles, weight] : pitches) {
      double nearest = std::numeric_limits<double>::max();
      for (double hz : expected) nearest = std::min(nearest, std::fabs(cycles * rate - hz) / hz);
      error += nearest * weight;
    }
    if (error < best_error) {
      best_error = error;
      best = rate;
    }
  }
  return best;
}

}  // namespace bench
