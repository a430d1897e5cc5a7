// The speaker of the terminal host: a square wave through SDL2 audio (PipeWire, PulseAudio or
// ALSA, whichever the machine has; SDL_AUDIODRIVER chooses another). Each change of tone is
// stamped with the steady clock when the game makes it and sounds a fixed latency later at
// exactly the sample that stamp falls on, so a cue keeps the lengths the game waited. With no
// sound device, or built without SDL2, the speaker is silent and the game's timing is the same.
#pragma once

// Opens the sound device on a background thread, so the first screen never waits for it; the
// tones asked for before the device is ready are not heard, and when no thread can be started
// the speaker stays silent. Whatever the audio libraries print while the device opens is kept
// off the screen.
void StartAudio();
// The speaker sounds `hertz` (0: silence) from the steady-clock moment `when` (nanoseconds, as
// std::chrono::steady_clock counts them; not in the future) until the next change. Returns at
// once.
void AudioTone(int hertz, long long when);
// Lets the tones already asked for finish (a fraction of a second at most), then closes the
// sound device.
void StopAudio();
