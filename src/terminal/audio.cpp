// The speaker: a square wave whose changes land on the sample their time stamps give, written to
// ALSA by a thread of its own that loads libasound2 only once there is a tone to sound.
#include "terminal/audio.h"

#ifdef QUENDARIUM_SOUND

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 32000;
// 512 frames at 32000 Hz are exactly 16 ms: the samples go to the device in pieces of this size.
constexpr int kFrames = 512;
// A change sounds this long after the game made it: more than the samples written ahead and
// their jitter, so a change is never late for the sample it belongs to.
constexpr std::int64_t kLatencyNs = 40'000'000;
// The samples are written at most this far ahead of the steady clock, so that a device that
// takes them as fast as they come (a file) is paced as a sound card paces them. A change is
// taken at most one piece (16 ms) after it was made, into samples this far ahead, which stays
// within kLatencyNs with a margin for the thread's wake-up.
constexpr std::int64_t kAheadNs = 16'000'000;
// What the device is asked to hold: more than is ever written ahead.
constexpr unsigned kBufferUs = 64'000;
// A silence longer than this lets the sample clock be matched to the steady clock afresh.
constexpr std::int64_t kReanchorNs = 2'000'000'000;
// The device is closed after this much silence, and opened again for the next tone.
constexpr std::int64_t kCloseAfterSilenceNs = 2'000'000'000;
// How long the end of the game waits for the last tones and the device's closing.
constexpr auto kStopWait = std::chrono::milliseconds(600);
constexpr std::int64_t kSecondNs = 1'000'000'000;
constexpr std::int16_t kAmplitude = 6000;

std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The calls of libasound2 the speaker makes, found when the library is loaded. They are declared
// here rather than taken from ALSA's headers, so that building the game needs no ALSA
// development files; the numbers are those of ALSA's stable interface.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
struct Alsa {
  int (*open)(void** pcm, const char* name, int stream, int mode) = nullptr;
  int (*setparams)(void* pcm, int format, int access, unsigned channels, unsigned rate,
                   int resample, unsigned latency_us) = nullptr;
  long (*writei)(void* pcm, const void* frames, unsigned long count) = nullptr;
  int (*recover)(void* pcm, int error, int silent) = nullptr;
  int (*drain)(void* pcm) = nullptr;
  int (*close)(void* pcm) = nullptr;
  int (*errorhandler)(AlsaErrorHandler handler) = nullptr;
};
constexpr int kPlayback = 0;  // SND_PCM_STREAM_PLAYBACK
constexpr int kSigned16 = std::endian::native == std::endian::little ? 2 : 3;  // SND_PCM_FORMAT_S16
constexpr int kInterleaved = 3;  // SND_PCM_ACCESS_RW_INTERLEAVED

// ALSA's own complaints (no card, a plugin that finds no server) would land on the game's screen.
void Hush(const char*, int, const char*, int, const char*, ...) {}

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  void* address = dlsym(library, name);
  std::memcpy(&function, &address, sizeof function);
  return address != nullptr;
}

bool Load(Alsa& alsa) {
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  if (!Find(library, "snd_pcm_open", alsa.open) || !Find(library, "snd_pcm_set_params", alsa.setparams) ||
      !Find(library, "snd_pcm_writei", alsa.writei) || !Find(library, "snd_pcm_recover", alsa.recover) ||
      !Find(library, "snd_pcm_drain", alsa.drain) || !Find(library, "snd_pcm_close", alsa.close) ||
      !Find(library, "snd_lib_error_set_handler", alsa.errorhandler)) {
    dlclose(library);
    return false;
  }
  alsa.errorhandler(Hush);
  return true;
}

struct Change {
  std::int64_t when;  // steady clock, ns: when the game made it
  int hertz;
};

struct Scheduled {
  std::int64_t sample;  // the sample it sounds from
  int hertz;
};

// Everything the speaker's thread touches. Made once and never destroyed: the thread may still
// be running while the program ends.
struct Speaker {
  std::mutex lock;                // guards `made`, `stopping` and `finished`
  std::condition_variable wake;   // the thread: a tone to sound, or the end
  std::condition_variable closed; // the end of the game: the thread has closed its device
  std::vector<Change> made;       // changes the thread has not taken yet
  bool stopping = false;
  bool finished = false;
  std::atomic<bool> started{false};    // the thread runs
  std::atomic<bool> listening{false};  // tones are worth making: a device may be had
  std::atomic<bool> ending{false};     // `stopping`, for the thread's writing loop
  std::atomic<int> unsounded{0};       // changes made and not yet reached by the samples

  // The thread's own.
  Alsa alsa;
  bool loaded = false;
  void* pcm = nullptr;
  std::deque<Scheduled> queue;
  std::vector<Change> taking;
  std::int64_t position = 0;    // samples produced so far
  bool anchored = false;
  std::int64_t anchortime = 0;  // a steady-clock time and the sample it falls on
  std::int64_t anchorsample = 0;
  std::int64_t lastchange = 0;
  std::int64_t silentframes = 0;  // silence produced since the last sound
  int hertz = 0;
  std::uint32_t phase = 0;      // of the square wave, in 1/2^32 of a period
};

Speaker& speaker = *new Speaker;

std::int64_t SamplesIn(std::int64_t ns) { return ns * kRate / kSecondNs; }

// The sample a change sounds from. The changes of one cue share an anchor, so the distance
// between two of them is exactly the time the game waited between them.
std::int64_t Place(Speaker& s, const Change& change, std::int64_t now) {
  auto anchor = [&] {
    s.anchortime = change.when;
    s.anchorsample = s.position + SamplesIn(change.when + kLatencyNs - now);
    s.anchored = true;
  };
  bool idle = s.queue.empty() && s.hertz == 0;
  if (!s.anchored || (idle && change.when - s.lastchange > kReanchorNs)) anchor();
  std::int64_t sample = s.anchorsample + SamplesIn(change.when - s.anchortime);
  // A device that runs fast or slow against the steady clock is caught up with.
  if (sample < s.position || sample > s.position + SamplesIn(kLatencyNs + kSecondNs)) {
    anchor();
    sample = s.anchorsample;
    if (sample < s.position) {
      s.anchorsample = s.position;
      sample = s.position;
    }
  }
  s.lastchange = change.when;
  return sample;
}

// The next `frames` samples of the square wave.
void Fill(std::int16_t* out, int frames) {
  Speaker& s = speaker;
  std::int64_t now = SteadyNs();
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.taking.swap(s.made);
  }
  for (const Change& change : s.taking) s.queue.push_back({Place(s, change, now), change.hertz});
  s.taking.clear();

  auto stepfor = [](int hertz) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(hertz) << 32) / kRate);
  };
  std::uint32_t step = stepfor(s.hertz);
  for (int i = 0; i < frames; ++i) {
    while (!s.queue.empty() && s.queue.front().sample <= s.position + i) {
      int hertz = s.queue.front().hertz;
      // A new note starts on a fresh half-period of the other sign, so the wave turns over at
      // the very sample the note begins.
      if (hertz != s.hertz && s.hertz != 0) s.phase = s.phase < 0x80000000u ? 0x80000000u : 0;
      s.hertz = hertz;
      step = stepfor(s.hertz);
      s.queue.pop_front();
      s.unsounded.fetch_sub(1);
    }
    if (s.hertz == 0) {
      out[i] = 0;
      s.phase = 0;
    } else {
      out[i] = s.phase < 0x80000000u ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
      s.phase += step;
    }
  }
  s.position += frames;
  if (s.queue.empty() && s.hertz == 0) {
    s.silentframes += frames;
  } else {
    s.silentframes = 0;
  }
}

// Runs `body` with the standard error pointed at /dev/null: the audio libraries and their
// plugins print their probing there, and it would land on the game's screen.
template <typename Body>
void Quietly(Body body) {
  int saved = dup(STDERR_FILENO);
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  body();
  if (saved >= 0 && null >= 0) dup2(saved, STDERR_FILENO);
  if (null >= 0) close(null);
  if (saved >= 0) close(saved);
}

// The largest configuration file ALSA is let read: a real one is a few kilobytes.
constexpr off_t kMostConfigurationBytes = 1 << 20;

// A file ALSA would read is fit to be read: a regular file (its links followed) of a sane size,
// or nothing at all there. A device (/dev/zero), a pipe or a huge file is not: ALSA would read
// it for good, its memory growing all the while.
bool SaneFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR;
  return S_ISREG(info.st_mode) && info.st_size <= kMostConfigurationBytes;
}

// A folder of configuration files (ALSA reads each of its .conf files), or a single file there.
bool SaneFolder(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return SaneFile(path);
  DIR* folder = opendir(path.c_str());
  if (folder == nullptr) return true;  // ALSA cannot read it either
  bool sane = true;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".conf") != 0) continue;
    std::string file = path;
    file += '/';
    file += name;
    sane = sane && SaneFile(file);
  }
  closedir(folder);
  return sane;
}

// Whether every configuration file ALSA reads to open the default device is fit to be read: the
// files ALSA_CONFIG_PATH names (or alsa.conf of ALSA_CONFIG_DIR), and those the machine's
// alsa.conf loads (the system's and the player's own). Otherwise the game stays silent.
bool SaneConfiguration() {
  const char* named = getenv("ALSA_CONFIG_PATH");
  if (named != nullptr && *named != '\0') {
    std::string paths = named;
    for (size_t at = 0; at <= paths.size();) {
      size_t end = paths.find(':', at);
      if (end == std::string::npos) end = paths.size();
      if (end > at && !SaneFile(paths.substr(at, end - at))) return false;
      at = end + 1;
    }
  }
  const char* datadir = getenv("ALSA_CONFIG_DIR");
  if (datadir != nullptr && *datadir != '\0' && !SaneFile(std::string(datadir) + "/alsa.conf")) return false;
  for (const char* folder : {"/var/lib/alsa/conf.d", "/usr/etc/alsa/conf.d", "/etc/alsa/conf.d"})
    if (!SaneFolder(folder)) return false;
  if (!SaneFile("/etc/asound.conf") || !SaneFile("/usr/etc/asound.conf")) return false;
  std::string home;
  if (const char* value = getenv("HOME"); value != nullptr && *value != '\0') {
    home = value;
  } else if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
    home = user->pw_dir;
  }
  std::string config = home + "/.config";
  if (const char* value = getenv("XDG_CONFIG_HOME"); value != nullptr && *value != '\0') config = value;
  return (home.empty() || SaneFile(home + "/.asoundrc")) && SaneFile(config + "/alsa/asoundrc");
}

// Loads the library (the first time) and opens the machine's default sound device, where its
// configuration is fit to be read.
bool OpenDevice() {
  Speaker& s = speaker;
  if (!SaneConfiguration()) return false;
  bool ok = false;
  Quietly([&] {
    if (!s.loaded) s.loaded = Load(s.alsa);
    if (!s.loaded) return;
    void* pcm = nullptr;
    if (s.alsa.open(&pcm, "default", kPlayback, 0) < 0) return;
    if (s.alsa.setparams(pcm, kSigned16, kInterleaved, 1, kRate, 1, kBufferUs) < 0) {
      s.alsa.close(pcm);
      return;
    }
    s.pcm = pcm;
    ok = true;
  });
  return ok;
}

// Closes the device, after the samples written have sounded when `drain`. What was still to
// sound is dropped.
void CloseDevice(bool drain) {
  Speaker& s = speaker;
  Quietly([&] {
    if (drain) s.alsa.drain(s.pcm);
    s.alsa.close(s.pcm);
  });
  s.pcm = nullptr;
  s.unsounded.fetch_sub(static_cast<int>(s.queue.size()));
  s.queue.clear();
  s.hertz = 0;
  s.phase = 0;
}

// The tones asked for while no device was open and none could be: dropped, as they were not
// heard.
void DropUnsounded() {
  std::lock_guard<std::mutex> hold(speaker.lock);
  speaker.unsounded.fetch_sub(static_cast<int>(speaker.made.size()));
  speaker.made.clear();
}

// Writes samples to the open device until it has been silent for a while, the game ends and
// its tones have sounded, or the device fails. Returns whether any samples went out.
bool Play() {
  Speaker& s = speaker;
  s.silentframes = 0;
  s.anchored = false;
  // The steady-clock time sample `startsample` is due at; samples go out at most kAheadNs early.
  std::int64_t startns = SteadyNs(), startsample = s.position;
  std::int64_t giveup = 0;  // once the game ends: the last moment its tones are waited for
  bool wrote = false;
  int failures = 0;
  std::int16_t samples[kFrames];
  for (;;) {
    const std::int64_t due = startns + (s.position - startsample) * kSecondNs / kRate - kAheadNs;
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(due)));
    Fill(samples, kFrames);
    const std::int16_t* at = samples;
    long left = kFrames;
    while (left > 0) {
      const long done = s.alsa.writei(s.pcm, at, static_cast<unsigned long>(left));
      if (done < 0) {
        // An underrun or a suspension is recovered from; anything else means the device is gone.
        if (++failures > 4 || s.alsa.recover(s.pcm, static_cast<int>(done), 1) < 0) return wrote;
        startns = SteadyNs();
        startsample = s.position;
        continue;
      }
      failures = 0;
      at += done;
      left -= done;
    }
    wrote = true;
    if (s.silentframes >= SamplesIn(kCloseAfterSilenceNs)) return true;
    if (s.ending) {
      if (giveup == 0) giveup = SteadyNs() + 400'000'000;
      if (s.unsounded.load() <= 0 || SteadyNs() > giveup) return true;
    }
  }
}

// The speaker's thread: waits for a tone, opens the device, plays until a silence, and again.
void Run() {
  Speaker& s = speaker;
  // A device that worked and cannot be opened again (unplugged, its server restarted) is tried
  // again only after a pause that doubles from kFirstBackOff up to kLastBackOff, and only for a
  // tone asked for after it; the game's own timing never waits for it.
  constexpr auto kFirstBackOff = std::chrono::milliseconds(50);
  constexpr auto kLastBackOff = std::chrono::milliseconds(3200);
  std::chrono::milliseconds backoff{0};
  bool worked = false;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(s.lock);
      if (backoff.count() > 0) {
        s.wake.wait_for(hold, backoff, [&] { return s.stopping; });
        s.unsounded.fetch_sub(static_cast<int>(s.made.size()));
        s.made.clear();
      }
      s.wake.wait(hold, [&] { return s.stopping || !s.made.empty(); });
      if (s.stopping) break;
    }
    const bool played = OpenDevice() && Play();
    if (s.pcm != nullptr) CloseDevice(s.ending);
    if (played) {
      worked = true;
      backoff = std::chrono::milliseconds(0);
      continue;
    }
    DropUnsounded();
    if (!worked) {
      // No sound device here: the game goes on silent, and nothing is tried again.
      s.listening = false;
      DropUnsounded();
      break;
    }
    backoff = backoff.count() == 0 ? kFirstBackOff : std::min(backoff * 2, kLastBackOff);
  }
  std::lock_guard<std::mutex> hold(s.lock);
  s.finished = true;
  s.closed.notify_all();
}

}  // namespace

void StartAudio() {
  if (speaker.started) return;
  // The signals meant for the game are kept off the speaker's thread and any the audio
  // libraries start from it.
  sigset_t all, previous;
  sigfillset(&all);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) sigdelset(&all, sig);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    std::thread(Run).detach();
    speaker.started = true;
    speaker.listening = true;
  } catch (const std::system_error&) {
    // No thread to be had (memory or thread limits): the speaker stays silent, the game's
    // timing is its own and does not change.
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void AudioTone(int hertz, long long when) {
  if (!speaker.listening) return;
  if (hertz < 0) hertz = 0;
  if (hertz > kRate / 2) hertz = kRate / 2;
  speaker.unsounded.fetch_add(1);
  std::lock_guard<std::mutex> hold(speaker.lock);
  speaker.made.push_back({when, hertz});
  speaker.wake.notify_one();
}

void StopAudio() {
  if (!speaker.started) return;
  std::unique_lock<std::mutex> hold(speaker.lock);
  speaker.stopping = true;
  speaker.ending = true;
  speaker.listening = false;
  speaker.wake.notify_one();
  speaker.closed.wait_for(hold, kStopWait, [] { return speaker.finished; });
}

// Under LeakSanitizer: what the audio libraries keep until the process ends is theirs, not the
// game's, and would be reported at every exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libasound\nleak:libpulse\nleak:libpipewire\n";
}

#else  // built without sound: a silent speaker

void StartAudio() {}
void AudioTone(int, long long) {}
void StopAudio() {}

#endif
