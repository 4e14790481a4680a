// Audio drivers over SDL's audio output.
#include <cctype>

#include "platform/audio.h"
#include "platform/sdl/sdl_internal.h"

namespace plat {

std::vector<std::string> AudioDriverList() {
  std::vector<std::string> names;
  int n = SDL_GetNumAudioDrivers();
  for (int i = 0; i < n; i++) names.push_back(std::string("FreeAudio ") + SDL_GetAudioDriver(i));
  return names;
}

bool AudioDriverExists(const std::string& name) {
  for (const std::string& d : AudioDriverList()) {
    if (d.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < d.size() && same; i++)
      same = std::toupper(static_cast<unsigned char>(d[i])) == std::toupper(static_cast<unsigned char>(name[i]));
    if (same) return true;
  }
  return false;
}

bool SetAudioDriver(const std::string& name) { return AudioDriverExists(name); }

bool EnableOpenAL() { return false; }

// Channels are not built yet: nothing loads and nothing plays.
SoundId LoadSound(const std::string&) { return 0; }
void FreeSound(SoundId) {}
ChannelId AllocChannel() { return 0; }
void CueSound(SoundId, ChannelId) {}
bool ChannelPlaying(ChannelId) { return false; }
void StopChannel(ChannelId) {}
void SetChannelVolume(ChannelId, float) {}
void SetChannelPan(ChannelId, float) {}
void SetChannelRate(ChannelId, float) {}
void ResumeChannel(ChannelId) {}

}  // namespace plat
