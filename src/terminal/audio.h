// The speaker of the terminal host: a square wave through ALSA (libasound2, which reaches
// PipeWire and PulseAudio through their ALSA plugins where the machine has them). The library is
// loaded at the first tone, not at start: a game that never sounds (--mute, or no tone yet)
// maps no sound library at all. Each change of tone is stamped with the steady clock when the
// game makes it and sounds a fixed latency later at exactly the sample that stamp falls on, so a
// cue keeps the lengths the game waited. With no sound device, no libasound2, or built with
// -DQUENDARIUM_SOUND=OFF, the speaker is silent and the game's timing is the same.
#pragma once

// Starts the speaker's thread, which waits for the first tone before it loads the sound library
// and opens the device, so no screen ever waits for either; when no thread can be started the
// speaker stays silent. Whatever the audio libraries print is kept off the screen.
void StartAudio();
// The speaker sounds `hertz` (0: silence) from the steady-clock moment `when` (nanoseconds, as
// std::chrono::steady_clock counts them; not in the future) until the next change. Returns at
// once.
void AudioTone(int hertz, long long when);
// Lets the tones already asked for finish (a fraction of a second at most), then closes the
// sound device.
void StopAudio();
