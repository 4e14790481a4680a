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
// Makes the named driver current; false when it could not be started.
bool SetAudioDriver(const std::string& name);
// Loads the OpenAL library; false when it cannot open a device.
bool EnableOpenAL();

}  // namespace plat
