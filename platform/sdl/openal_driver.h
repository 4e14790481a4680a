#pragma once
// The OpenAL driver: OpenAL Soft loaded at run time, so the program needs no
// link to it and runs on machines without it.
#include "platform/audio.h"

namespace sdlplat {

// Whether the library loads and opens a device; the device is closed again.
bool OpenAlAvailable();
// Opens the device and its context for playing; false when either fails.
bool OpenAlStart();
void OpenAlStop();
bool OpenAlRunning();

plat::ChannelId OpenAlAlloc();
void OpenAlFree(plat::ChannelId channel);
void OpenAlCue(plat::ChannelId channel, plat::SoundId sound);
bool OpenAlPlaying(plat::ChannelId channel);
void OpenAlStopChannel(plat::ChannelId channel);
void OpenAlSetVolume(plat::ChannelId channel, float volume);
void OpenAlSetPan(plat::ChannelId channel, float pan);
void OpenAlSetRate(plat::ChannelId channel, float rate);
void OpenAlResume(plat::ChannelId channel);
// Lets go of the sound's buffer, detaching it from any source first.
void OpenAlForgetSound(plat::SoundId sound);

}  // namespace sdlplat
