#pragma once
// The software mixer: voices that play decoded sounds at a volume, pan and
// rate into a stereo float buffer, and the live set of channels the
// FreeAudio drivers render from their audio thread.
#include <cstddef>

#include "platform/audio.h"
#include "platform/shared/sound_store.h"

namespace plat {

// Output buffer of the audio device, in frames: short enough that an effect
// starts within about 20 ms, long enough not to starve at 44.1 kHz.
constexpr int MixBufferFrames = 1024;
constexpr int MixOutputRate = 44100;

struct MixVoice {
  SoundRef sound;
  double pos = 0;  // in frames of the sound
  float volume = 1.0f;
  float pan = 0.0f;
  float rate = 1.0f;
  bool paused = true;
  bool over = true;  // stopped, or played to its end
};

// Channel settings as every driver accepts them: volume 0..16 (above 1
// amplifies), pan -1..1, rate 1/16..16; not-a-number gives silence, centre,
// and the recorded speed.
float LimitVolume(float v);
float LimitPan(float p);
float LimitRate(float r);

// Adds one voice into out (frames stereo frames, left first, at outRate)
// and advances it, marking it over at the end of its sound.
void AddVoice(MixVoice& voice, int outRate, float* out, int frames);
// Clears out, adds every voice and limits the sum to -1..1.
void MixVoices(MixVoice* voices, std::size_t count, int outRate, float* out, int frames);

// Channel handles, unique across every driver of the run.
ChannelId NewChannelId();

// The live mixer. Commands come from the main thread; MixerRender runs on
// the audio thread. Each takes the mixer's lock only for its own moment.
void MixerReset();
ChannelId MixerAlloc();
void MixerFree(ChannelId channel);
void MixerCue(ChannelId channel, SoundRef sound);
bool MixerPlaying(ChannelId channel);
void MixerStop(ChannelId channel);
void MixerSetVolume(ChannelId channel, float volume);
void MixerSetPan(ChannelId channel, float pan);
void MixerSetRate(ChannelId channel, float rate);
void MixerResume(ChannelId channel);
void MixerRender(int outRate, float* out, int frames);

}  // namespace plat
