// The speaker: a square wave whose changes land on the sample their time stamps give.
#include "host/audio.h"

#ifdef QUENDARIUM_HAVE_SDL2

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <condition_variable>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 32000;
// 512 frames at 32000 Hz are exactly 16 ms, so even a device paced by whole milliseconds (SDL's
// disk writer) keeps the pace of the samples.
constexpr int kFrames = 512;
// A change sounds this long after the game made it: more than one buffer and its jitter, so a
// change is never late for the sample it belongs to.
constexpr std::int64_t kLatencyNs = 40'000'000;
// A silence longer than this lets the sample clock be matched to the steady clock afresh.
constexpr std::int64_t kReanchorNs = 2'000'000'000;
// The device is closed after this much silence, and opened again for the next tone.
constexpr std::int64_t kCloseAfterSilenceNs = 2'000'000'000;
constexpr std::int64_t kSecondNs = 1'000'000'000;
constexpr std::int16_t kAmplitude = 6000;

std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Change {
  std::int64_t when;  // steady clock, ns: when the game made it
  int hertz;
};

struct Scheduled {
  std::int64_t sample;  // the sample it sounds from
  int hertz;
};

// Everything the device thread touches. Made once and never destroyed: the device's thread may
// still be running while the program ends.
struct Speaker {
  std::mutex opening;  // held while the device is opened or closed
  SDL_AudioDeviceID device = 0;
  std::atomic<bool> ready{false};     // a device was opened once: tones are worth making
  std::atomic<bool> open{false};      // the device is open now
  std::atomic<bool> wantclose{false}; // the samples have been silent long enough
  std::mutex keeping;
  std::condition_variable wake;       // the keeper thread: open or close
  std::int64_t silentframes = 0;      // device thread: silence produced since the last sound
  std::atomic<int> unsounded{0};  // changes made and not yet reached by the samples

  std::mutex lock;              // guards `made`
  std::vector<Change> made;     // changes the device thread has not taken yet

  // The device thread's own.
  std::deque<Scheduled> queue;
  std::vector<Change> taking;
  std::int64_t position = 0;    // samples produced so far
  bool anchored = false;
  std::int64_t anchortime = 0;  // a steady-clock time and the sample it falls on
  std::int64_t anchorsample = 0;
  std::int64_t lastchange = 0;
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

void Fill(void*, Uint8* stream, int length) {
  Speaker& s = speaker;
  std::int64_t now = SteadyNs();
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.taking.swap(s.made);
  }
  for (const Change& change : s.taking) s.queue.push_back({Place(s, change, now), change.hertz});
  s.taking.clear();

  auto* out = reinterpret_cast<std::int16_t*>(stream);
  int frames = length / static_cast<int>(sizeof(std::int16_t));
  std::uint32_t step = 0;
  auto stepfor = [](int hertz) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(hertz) << 32) / kRate);
  };
  step = stepfor(s.hertz);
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
    if (s.silentframes >= SamplesIn(kCloseAfterSilenceNs) && !s.wantclose.exchange(true))
      s.wake.notify_one();
  } else {
    s.silentframes = 0;
  }
}

// Runs `body` with the standard error pointed at /dev/null: the audio libraries print their
// probing there, and it would land on the game's screen.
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

bool OpenDevice() {
  bool ok = false;
  Quietly([&] {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "QUENDARIUM");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kFrames;
    want.callback = Fill;
    SDL_AudioSpec have{};
    speaker.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (speaker.device == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    speaker.silentframes = 0;
    speaker.anchored = false;
    speaker.wantclose = false;
    SDL_PauseAudioDevice(speaker.device, 0);
    ok = true;
  });
  return ok;
}

void CloseDevice() {
  Quietly([] {
    SDL_CloseAudioDevice(speaker.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  });
  speaker.device = 0;
}

// The tones asked for while the device could not be opened: dropped, as they were not heard.
void DropUnsounded() {
  std::lock_guard<std::mutex> hold(speaker.lock);
  speaker.unsounded.fetch_sub(static_cast<int>(speaker.made.size()));
  speaker.made.clear();
}

bool Pending() {
  std::lock_guard<std::mutex> hold(speaker.lock);
  return !speaker.made.empty();
}

void Open() {
  {
    std::lock_guard<std::mutex> hold(speaker.opening);
    if (!OpenDevice()) return;
    speaker.open = true;
    speaker.ready = true;
  }
  // A device that worked and cannot be opened again (unplugged, its server restarted) is tried
  // again only after a pause that doubles from kFirstBackOff up to kLastBackOff, and only for a
  // tone asked for meanwhile; the game's own timing never waits for it.
  constexpr auto kFirstBackOff = std::chrono::milliseconds(50);
  constexpr auto kLastBackOff = std::chrono::milliseconds(3200);
  std::chrono::milliseconds backoff{0};
  std::chrono::steady_clock::time_point retry{};
  // The keeper: closes the device after two seconds of silence, opens it again for the next tone.
  for (;;) {
    std::unique_lock<std::mutex> wait(speaker.keeping);
    if (backoff.count() > 0) speaker.wake.wait_until(wait, retry, [] { return !speaker.ready; });
    speaker.wake.wait(wait, [] {
      return (speaker.open && speaker.wantclose) || (!speaker.open && Pending()) || !speaker.ready;
    });
    wait.unlock();
    std::lock_guard<std::mutex> hold(speaker.opening);
    if (!speaker.ready) return;
    if (speaker.open && speaker.wantclose) {
      CloseDevice();
      speaker.open = false;
    }
    if (!speaker.open && Pending()) {
      speaker.open = OpenDevice();
      if (speaker.open) {
        backoff = std::chrono::milliseconds(0);
      } else {
        DropUnsounded();
        backoff = backoff.count() == 0 ? kFirstBackOff : std::min(backoff * 2, kLastBackOff);
        retry = std::chrono::steady_clock::now() + backoff;
      }
    }
  }
}

}  // namespace

void StartAudio() {
  // The signals meant for the game are kept off the audio threads.
  sigset_t all, previous;
  sigfillset(&all);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) sigdelset(&all, sig);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    std::thread(Open).detach();
  } catch (const std::system_error&) {
    // No thread to be had (memory or thread limits): the speaker stays silent, the game's
    // timing is its own and does not change.
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void AudioTone(int hertz, long long when) {
  if (!speaker.ready) return;
  if (hertz < 0) hertz = 0;
  if (hertz > kRate / 2) hertz = kRate / 2;
  speaker.unsounded.fetch_add(1);
  {
    std::lock_guard<std::mutex> hold(speaker.lock);
    speaker.made.push_back({when, hertz});
  }
  if (!speaker.open) {
    std::lock_guard<std::mutex> k(speaker.keeping);
    speaker.wake.notify_one();
  }
}

void StopAudio() {
  std::unique_lock<std::mutex> hold(speaker.opening, std::try_to_lock);
  if (!hold.owns_lock() || !speaker.ready) return;  // still opening, or nothing to close
  if (!speaker.open) {
    speaker.ready = false;
    std::lock_guard<std::mutex> k(speaker.keeping);
    speaker.wake.notify_one();
    return;
  }
  std::int64_t give_up = SteadyNs() + 400'000'000;
  while (speaker.unsounded.load() > 0 && SteadyNs() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  speaker.ready = false;
  Quietly([] { SDL_CloseAudioDevice(speaker.device); });
  speaker.device = 0;
}

// Under LeakSanitizer: what the audio libraries keep until the process ends is theirs, not the
// game's, and would be reported at every exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\nleak:libasound\nleak:libpulse\nleak:libpipewire\n";
}

#else  // built without SDL2: a silent speaker

void StartAudio() {}
void AudioTone(int, long long) {}
void StopAudio() {}

#endif
