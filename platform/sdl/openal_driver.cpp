/*
 * Plays channels through OpenAL Soft opened with dlopen: LoadLibrary binds each entry point into
 * Al, OpenAlStart opens the default device and a current context, and each channel then owns one
 * OpenAL source in Sources. A sound becomes a 16-bit buffer in Buffers on its first cue and is
 * shared by every source that cues it. Channel calls look their source up through Find, which
 * finds nothing while no context exists, so calls before start or after stop do nothing. A channel
 * plays only after a cue and then a resume, and OpenAlStop deletes sources and buffers before the
 * context and device.
 */
#include "platform/sdl/openal_driver.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/shared/mixer.h"
#include "platform/shared/sound_store.h"

namespace sdlplat {

namespace {

// The library's entry points, looked up by name.
struct Api {
  // Each pointer is set by Bind; all are non-null only after LoadLibrary returned true.
  LPALCOPENDEVICE alcOpenDevice;
  LPALCCLOSEDEVICE alcCloseDevice;
  LPALCCREATECONTEXT alcCreateContext;
  LPALCDESTROYCONTEXT alcDestroyContext;
  LPALCMAKECONTEXTCURRENT alcMakeContextCurrent;
  LPALGENSOURCES alGenSources;
  LPALDELETESOURCES alDeleteSources;
  LPALGENBUFFERS alGenBuffers;
  LPALDELETEBUFFERS alDeleteBuffers;
  LPALBUFFERDATA alBufferData;
  LPALSOURCEI alSourcei;
  LPALSOURCEF alSourcef;
  LPALSOURCE3F alSource3f;
  LPALGETSOURCEI alGetSourcei;
  LPALSOURCEPLAY alSourcePlay;
  LPALSOURCESTOP alSourceStop;
  LPALSOURCEREWIND alSourceRewind;
  LPALGETERROR alGetError;
};

void* Library = nullptr;
Api Al{};
ALCdevice* Device = nullptr;
ALCcontext* Context = nullptr;

// sound 0 means no buffer is attached. resumed is set by OpenAlResume and cleared by a cue or
// stop, so a cued but never resumed channel is not reported playing.
struct Source {
  ALuint id = 0;
  plat::SoundId sound = 0;
  bool resumed = false;
};
std::map<plat::ChannelId, Source> Sources;
std::map<plat::SoundId, ALuint> Buffers;

template <typename T>
bool Bind(T& fn, const char* name) {
  // dlsym gives null for a name the library lacks, which fails the load.
  fn = reinterpret_cast<T>(dlsym(Library, name));
  return fn != nullptr;
}

bool LoadLibrary() {
  if (Library) return true;
  Library = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!Library) return false;
  // The && chain stops at the first missing name; the library is then closed so a later call tries
  // the load again.
  bool ok = Bind(Al.alcOpenDevice, "alcOpenDevice") && Bind(Al.alcCloseDevice, "alcCloseDevice") &&
            Bind(Al.alcCreateContext, "alcCreateContext") && Bind(Al.alcDestroyContext, "alcDestroyContext") &&
            Bind(Al.alcMakeContextCurrent, "alcMakeContextCurrent") && Bind(Al.alGenSources, "alGenSources") &&
            Bind(Al.alDeleteSources, "alDeleteSources") && Bind(Al.alGenBuffers, "alGenBuffers") &&
            Bind(Al.alDeleteBuffers, "alDeleteBuffers") && Bind(Al.alBufferData, "alBufferData") &&
            Bind(Al.alSourcei, "alSourcei") && Bind(Al.alSourcef, "alSourcef") &&
            Bind(Al.alSource3f, "alSource3f") && Bind(Al.alGetSourcei, "alGetSourcei") &&
            Bind(Al.alSourcePlay, "alSourcePlay") && Bind(Al.alSourceStop, "alSourceStop") &&
            Bind(Al.alSourceRewind, "alSourceRewind") && Bind(Al.alGetError, "alGetError");
  if (!ok) {
    dlclose(Library);
    Library = nullptr;
  }
  return ok;
}

Source* Find(plat::ChannelId channel) {
  if (!Context) return nullptr;
  auto it = Sources.find(channel);
  return it == Sources.end() ? nullptr : &it->second;
}

// The sound as a 16-bit buffer, made on its first cue and kept.
ALuint BufferOf(plat::SoundId sound) {
  auto it = Buffers.find(sound);
  if (it != Buffers.end()) return it->second;
  plat::SoundRef s = plat::FindSound(sound);
  if (!s) return 0;
  // Samples are clamped to -1..1 and scaled by 32767: 1.2 becomes 32767, 0.5 becomes 16384, and -1
  // becomes -32767.
  std::vector<std::int16_t> pcm(s->samples.size());
  for (std::size_t i = 0; i < pcm.size(); i++) {
    float v = s->samples[i];
    v = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
    pcm[i] = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
  }
  // Clears any earlier error so the checks below see only this buffer's calls.
  Al.alGetError();
  ALuint buffer = 0;
  Al.alGenBuffers(1, &buffer);
  if (Al.alGetError() != AL_NO_ERROR) return 0;
  Al.alBufferData(buffer, s->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                  static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), s->rate);
  // A failed buffer is deleted and not cached, so the next cue of the sound tries again.
  if (Al.alGetError() != AL_NO_ERROR) {
    Al.alDeleteBuffers(1, &buffer);
    return 0;
  }
  Buffers[sound] = buffer;
  return buffer;
}

}  // namespace

bool OpenAlAvailable() {
  if (Context) return true;
  if (!LoadLibrary()) return false;
  // Only probes: no context is made and the device is closed at once, but the library stays
  // loaded.
  ALCdevice* d = Al.alcOpenDevice(nullptr);
  if (!d) return false;
  Al.alcCloseDevice(d);
  return true;
}

bool OpenAlStart() {
  if (Context) return true;
  if (!LoadLibrary()) return false;
  Device = Al.alcOpenDevice(nullptr);
  if (!Device) return false;
  // The library complains about a device left open at exit.
  static bool closeAtExit = false;
  if (!closeAtExit) std::atexit(OpenAlStop);
  closeAtExit = true;
  Context = Al.alcCreateContext(Device, nullptr);
  if (!Context || !Al.alcMakeContextCurrent(Context)) {
    if (Context) Al.alcDestroyContext(Context);
    Al.alcCloseDevice(Device);
    Context = nullptr;
    Device = nullptr;
    return false;
  }
  return true;
}

void OpenAlStop() {
  if (!Context) return;
  // Sources go before the buffers attached to them, and the context is made non-current before it
  // is destroyed.
  for (auto& [id, s] : Sources) Al.alDeleteSources(1, &s.id);
  for (auto& [id, b] : Buffers) Al.alDeleteBuffers(1, &b);
  Sources.clear();
  Buffers.clear();
  Al.alcMakeContextCurrent(nullptr);
  Al.alcDestroyContext(Context);
  Al.alcCloseDevice(Device);
  Context = nullptr;
  Device = nullptr;
}

bool OpenAlRunning() { return Context != nullptr; }

plat::ChannelId OpenAlAlloc() {
  if (!Context) return 0;
  Al.alGetError();
  ALuint id = 0;
  Al.alGenSources(1, &id);
  // The library runs out of sources at its own limit.
  if (Al.alGetError() != AL_NO_ERROR) return 0;
  // Positions relative to the listener: pan places the source on a half
  // circle in front, so both ears keep some level until the extremes.
  Al.alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  // Straight ahead at distance 1, the centre of the half circle OpenAlSetPan moves along.
  Al.alSource3f(id, AL_POSITION, 0.0f, 0.0f, -1.0f);
  plat::ChannelId channel = plat::NewChannelId();
  Sources[channel] = Source{id, 0, false};
  return channel;
}

void OpenAlFree(plat::ChannelId channel) {
  Source* s = Find(channel);
  if (!s) return;
  Al.alSourceStop(s->id);
  Al.alDeleteSources(1, &s->id);
  Sources.erase(channel);
}

void OpenAlCue(plat::ChannelId channel, plat::SoundId sound) {
  Source* s = Find(channel);
  if (!s) return;
  Al.alSourceStop(s->id);
  // The old buffer is detached first, so a sound that fails to load leaves the channel empty with
  // sound 0, and OpenAlResume then does nothing.
  Al.alSourcei(s->id, AL_BUFFER, 0);
  ALuint buffer = BufferOf(sound);
  s->sound = buffer ? sound : 0;
  s->resumed = false;
  if (!buffer) return;
  Al.alSourcei(s->id, AL_BUFFER, static_cast<ALint>(buffer));
  Al.alSourceRewind(s->id);
}

bool OpenAlPlaying(plat::ChannelId channel) {
  Source* s = Find(channel);
  if (!s || !s->resumed || s->sound == 0) return false;
  ALint state = 0;
  Al.alGetSourcei(s->id, AL_SOURCE_STATE, &state);
  // A source that ran to its end is no longer AL_PLAYING, so a finished sound reports false.
  return state == AL_PLAYING;
}

void OpenAlStopChannel(plat::ChannelId channel) {
  Source* s = Find(channel);
  if (!s) return;
  Al.alSourceStop(s->id);
  s->resumed = false;
}

void OpenAlSetVolume(plat::ChannelId channel, float volume) {
  if (Source* s = Find(channel)) Al.alSourcef(s->id, AL_GAIN, plat::LimitVolume(volume));
}

void OpenAlSetPan(plat::ChannelId channel, float pan) {
  Source* s = Find(channel);
  if (!s) return;
  float p = plat::LimitPan(pan);
  // The position stays at distance 1 and only its direction changes: pan 0.6 gives (0.6, 0, -0.8),
  // and pan 1 gives (1, 0, 0), fully to the right.
  Al.alSource3f(s->id, AL_POSITION, p, 0.0f, -std::sqrt(1.0f - p * p));
}

void OpenAlSetRate(plat::ChannelId channel, float rate) {
  if (Source* s = Find(channel)) Al.alSourcef(s->id, AL_PITCH, plat::LimitRate(rate));
}

void OpenAlResume(plat::ChannelId channel) {
  Source* s = Find(channel);
  if (!s || s->sound == 0) return;
  Al.alSourcePlay(s->id);
  s->resumed = true;
}

void OpenAlForgetSound(plat::SoundId sound) {
  auto it = Buffers.find(sound);
  // Every source using the buffer is stopped and detached before the buffer is deleted, and their
  // sound is cleared so OpenAlResume skips them.
  if (it == Buffers.end() || !Context) return;
  for (auto& [id, s] : Sources) {
    if (s.sound != sound) continue;
    Al.alSourceStop(s.id);
    Al.alSourcei(s.id, AL_BUFFER, 0);
    s.sound = 0;
  }
  Al.alDeleteBuffers(1, &it->second);
  Buffers.erase(it);
}

}  // namespace sdlplat
