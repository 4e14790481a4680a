// Audio drivers of the real back end: the project's mixer over each of
// SDL's audio outputs ("FreeAudio <output>"), OpenAL Soft when it opens a
// device, and a silent driver. Whatever fails to start leaves the silent
// driver in place, so the program always runs.
#include <atomic>
#include <cctype>
#include <string>

#include "platform/audio.h"
#include "platform/sdl/openal_driver.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/shared/mixer.h"
#include "platform/shared/sound_store.h"

namespace {

enum class Driver { Unset, Silent, Free, OpenAl };

constexpr const char* FreePrefix = "FreeAudio ";
constexpr const char* OpenAlName = "OpenAL Soft";
constexpr const char* SilentName = "Silent";
// SDL's "disk" writes a file and "dummy" discards: neither is a sound output,
// and the silent driver already covers the second.
constexpr const char* SkippedOutputs[] = {"disk", "dummy"};

Driver Current = Driver::Unset;
SDL_AudioDeviceID Device = 0;
bool AudioUp = false;
// The rate the device took, read by the audio thread.
std::atomic<int> OutRate{plat::MixOutputRate};
// Probing starts outputs and opens devices, so the list is made once per run.
bool Listed = false;
std::vector<std::string> Names;

std::string Upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool Skipped(const char* output) {
  for (const char* s : SkippedOutputs)
    if (std::string(s) == output) return true;
  return false;
}

void Render(void*, Uint8* stream, int len) {
  plat::MixerRender(OutRate, reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void Shutdown() {
  if (Device) SDL_CloseAudioDevice(Device);
  Device = 0;
  if (AudioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  AudioUp = false;
  plat::MixerReset();
  sdlplat::OpenAlStop();
  Current = Driver::Silent;
}

// The mixer on SDL's output of this name, or on SDL's own choice when empty.
bool StartFree(const std::string& output) {
  if (output.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  else SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, output.c_str(), SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  AudioUp = true;
  SDL_AudioSpec want{}, have{};
  want.freq = plat::MixOutputRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = plat::MixBufferFrames;
  want.callback = Render;
  // SDL converts format and channels for us; a different rate is mixed to.
  Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (Device == 0) return false;
  OutRate = have.freq > 0 ? have.freq : plat::MixOutputRate;
  SDL_PauseAudioDevice(Device, 0);
  Current = Driver::Free;
  return true;
}

// What each driver does with channels. The silent driver (and no driver at
// all) has none to give, so every other operation does nothing.
struct ChannelOps {
  plat::ChannelId (*alloc)();
  void (*free)(plat::ChannelId);
  void (*cue)(plat::ChannelId, plat::SoundId);
  bool (*playing)(plat::ChannelId);
  void (*stop)(plat::ChannelId);
  void (*volume)(plat::ChannelId, float);
  void (*pan)(plat::ChannelId, float);
  void (*rate)(plat::ChannelId, float);
  void (*resume)(plat::ChannelId);
};

constexpr ChannelOps SilentOps = {
    [] { return plat::ChannelId{0}; },
    [](plat::ChannelId) {},
    [](plat::ChannelId, plat::SoundId) {},
    [](plat::ChannelId) { return false; },
    [](plat::ChannelId) {},
    [](plat::ChannelId, float) {},
    [](plat::ChannelId, float) {},
    [](plat::ChannelId, float) {},
    [](plat::ChannelId) {},
};
constexpr ChannelOps MixerOps = {
    plat::MixerAlloc,
    plat::MixerFree,
    [](plat::ChannelId channel, plat::SoundId sound) { plat::MixerCue(channel, plat::FindSound(sound)); },
    plat::MixerPlaying,
    plat::MixerStop,
    plat::MixerSetVolume,
    plat::MixerSetPan,
    plat::MixerSetRate,
    plat::MixerResume,
};
constexpr ChannelOps OpenAlOps = {
    sdlplat::OpenAlAlloc,     sdlplat::OpenAlFree,      sdlplat::OpenAlCue,
    sdlplat::OpenAlPlaying,   sdlplat::OpenAlStopChannel, sdlplat::OpenAlSetVolume,
    sdlplat::OpenAlSetPan,    sdlplat::OpenAlSetRate,   sdlplat::OpenAlResume,
};

// By Driver: Unset, Silent, Free, OpenAl.
constexpr const ChannelOps* DriverOps[] = {&SilentOps, &SilentOps, &MixerOps, &OpenAlOps};

const ChannelOps& Ops() { return *DriverOps[static_cast<int>(Current)]; }

// With no driver chosen, the first channel starts the mixer on SDL's choice.
void EnsureDriver() {
  if (Current != Driver::Unset) return;
  if (!StartFree("")) Shutdown();
}

}  // namespace

namespace plat {

std::vector<std::string> AudioDriverList() {
  if (!Listed) {
    Listed = true;
    int n = SDL_GetNumAudioDrivers();
    for (int i = 0; i < n; i++) {
      const char* output = SDL_GetAudioDriver(i);
      if (!output || Skipped(output)) continue;
      // An output is offered when it starts here (its library loads, its
      // server answers). Starting one would stop a running device, so once
      // sound runs every output SDL has is offered.
      bool present = AudioUp || SDL_AudioInit(output) == 0;
      if (!AudioUp) SDL_AudioQuit();
      if (present) Names.push_back(std::string(FreePrefix) + output);
    }
    if (sdlplat::OpenAlAvailable()) Names.push_back(OpenAlName);
    Names.push_back(SilentName);
  }
  return Names;
}

bool AudioDriverExists(const std::string& name) {
  for (const std::string& d : AudioDriverList())
    if (Upper(d) == Upper(name)) return true;
  return false;
}

bool SetAudioDriver(const std::string& name) {
  if (!AudioDriverExists(name)) return false;
  Shutdown();
  std::string upper = Upper(name);
  if (upper == Upper(SilentName)) return true;
  bool ok = false;
  if (upper.rfind("OPENAL", 0) == 0) {
    ok = sdlplat::OpenAlStart();
    if (ok) Current = Driver::OpenAl;
  } else {
    std::string wanted = upper.substr(Upper(FreePrefix).size());
    for (int i = 0; i < SDL_GetNumAudioDrivers() && !ok; i++)
      if (Upper(SDL_GetAudioDriver(i)) == wanted) ok = StartFree(SDL_GetAudioDriver(i));
  }
  if (!ok) Shutdown();
  return ok;
}

bool EnableOpenAL() { return sdlplat::OpenAlStart(); }

SoundId LoadSound(const std::string& path, double maxSeconds) { return LoadSoundFile(path, maxSeconds); }

void FreeSound(SoundId sound) {
  sdlplat::OpenAlForgetSound(sound);
  DropSound(sound);
}

ChannelId AllocChannel() {
  EnsureDriver();
  return Ops().alloc();
}

void FreeChannel(ChannelId channel) { Ops().free(channel); }
void CueSound(SoundId sound, ChannelId channel) { Ops().cue(channel, sound); }
bool ChannelPlaying(ChannelId channel) { return Ops().playing(channel); }
void StopChannel(ChannelId channel) { Ops().stop(channel); }
void SetChannelVolume(ChannelId channel, float volume) { Ops().volume(channel, volume); }
void SetChannelPan(ChannelId channel, float pan) { Ops().pan(channel, pan); }
void SetChannelRate(ChannelId channel, float rate) { Ops().rate(channel, rate); }
void ResumeChannel(ChannelId channel) { Ops().resume(channel); }

}  // namespace plat
