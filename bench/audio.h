// The benchmark's ear: raw samples as ALSA's file plugin writes them, cut into tones (runs of
// sound between silences) and notes (runs of one pitch), with their lengths in milliseconds.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

struct AudioFormat {
  enum class Kind { kS16, kF32, kU8, kS32 };
  Kind kind = Kind::kS16;
  int channels = 1;
  int rate = 0;  // 0: found from the pitches of the tones
};
// "s16:1:44100", "f32:2:48000", "u8:1:0" (rate from the pitches); nullopt when malformed.
std::optional<AudioFormat> ParseAudioFormat(const std::string& text);
std::string FormatName(const AudioFormat& format);

// The first channel of a raw sample file, scaled to -1..1.
std::vector<float> LoadSamples(const std::string& bytes, const AudioFormat& format);

struct Note {
  double start_ms = 0, end_ms = 0;
  double hertz = 0;
};
struct Tone {
  double start_ms = 0, end_ms = 0;
  std::vector<Note> notes;
  double length_ms() const { return end_ms - start_ms; }
};

// Cuts samples into tones: sound is what rises above a twentieth of the loudest sample, and a
// tone ends where at least `silence_ms` of quiet follows. Notes are split where the period
// between rising zero crossings changes by more than a tenth.
std::vector<Tone> FindTones(const std::vector<float>& samples, int rate, double silence_ms = 2.0);

// The standard sample rate that makes the tones' pitches closest to the `expected` frequencies.
int RateFromPitches(const std::vector<float>& samples, const std::vector<double>& expected);

}  // namespace bench
