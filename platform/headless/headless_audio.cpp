// The headless audio: a configurable list of drivers and a record of the
// driver chosen.
#include <cctype>

#include "platform/audio.h"
#include "platform/headless.h"
#include "platform/headless/headless_internal.h"

namespace headless {
namespace {
std::vector<std::string> Drivers = {"FreeAudio headless"};
bool OpenAlWorks = false;
std::string Current;

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

void ResetAudio() {
  Drivers = {"FreeAudio headless"};
  OpenAlWorks = false;
  Current.clear();
}

void SetAudioDrivers(const std::vector<std::string>& names, bool openAlWorks) {
  Drivers = names;
  OpenAlWorks = openAlWorks;
}

std::string CurrentAudioDriver() { return Current; }

}  // namespace headless

namespace plat {

std::vector<std::string> AudioDriverList() { return headless::Drivers; }

bool AudioDriverExists(const std::string& name) {
  for (const std::string& d : headless::Drivers)
    if (headless::SameNoCase(d, name)) return true;
  return false;
}

bool SetAudioDriver(const std::string& name) {
  if (!AudioDriverExists(name)) return false;
  headless::Current = name;
  return true;
}

bool EnableOpenAL() { return headless::OpenAlWorks; }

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
