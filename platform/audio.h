#pragma once
// Sound: drivers, sounds loaded from WAV or OGG, and channels that play them.
#include <string>
#include <vector>

namespace plat {

// Handles of loaded sounds and of channels; 0 is the empty handle.
using SoundId = int;
using ChannelId = int;

// Driver names in the platform's order.
std::vector<std::string> AudioDriverList();
// Whether a driver of this name exists (compared without regard to case).
bool AudioDriverExists(const std::string& name);
// Makes the named driver current; false when it could not be started, and
// sound then goes to the silent driver so the program runs on.
bool SetAudioDriver(const std::string& name);
// Loads the OpenAL library; false when it cannot open a device.
bool EnableOpenAL();

// Loads a WAV or OGG Vorbis sound (played once, no looping); 0 when the
// file is missing, unreadable or in a format not understood. A sound longer
// than maxSeconds (when above 0) is cut there as it is decoded, so a small
// file claiming hours of audio costs no more memory than that.
SoundId LoadSound(const std::string& path, double maxSeconds = 0);
void FreeSound(SoundId sound);

// A new channel of the current driver; 0 when none can be had.
ChannelId AllocChannel();
// Gives a channel back to the driver; its handle means nothing afterwards.
void FreeChannel(ChannelId channel);
// Prepares the sound to play from its start on the channel, paused.
void CueSound(SoundId sound, ChannelId channel);
// True while a resumed channel has sound left to play.
bool ChannelPlaying(ChannelId channel);
void StopChannel(ChannelId channel);
// volume 0..1 (more amplifies), pan -1 (left)..1 (right), rate a speed
// factor (1 as recorded). They keep their values from one cue to the next.
void SetChannelVolume(ChannelId channel, float volume);
void SetChannelPan(ChannelId channel, float pan);
void SetChannelRate(ChannelId channel, float rate);
void ResumeChannel(ChannelId channel);

}  // namespace plat
