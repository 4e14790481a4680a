// The headless audio: a configurable list of drivers, a record of the driver
// chosen, and the recording driver behind every channel. No device is opened:
// the channels play into the project's mixer, which MixAudio renders on demand.
#include <cctype>
#include <map>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/headless/headless_internal.h"
#include "platform/shared/mixer.h"
#include "platform/shared/sound_store.h"

namespace headless {
namespace {
// The driver names on offer; SetAudioDrivers replaces them and ResetAudio puts back this single
// entry.
std::vector<std::string> Drivers = {"FreeAudio headless"};
bool OpenAlWorks = false;
// The name given to the last SetAudioDriver that succeeded, spelled as the caller spelled it,
// which may differ in case from the listed name.
std::string Current;

// What ChannelPlaying needs to judge a channel: the cued sound, its length in milliseconds at rate
// 1, the limited rate, and when it was first resumed on the virtual clock.
struct RecordedChannel {
  int sound = 0;
  double lengthMs = 0;
  float rate = 1.0f;
  bool resumed = false;
  bool stopped = false;
  std::uint32_t startMs = 0;
};
// Keyed by the mixer's channel id. A channel missing here is ignored by every channel operation
// below, so nothing is recorded or passed to the mixer for it.
std::map<int, RecordedChannel> Channels;
std::vector<AudioOp> Ops;
bool FailAllocs = false;

// Compares byte by byte ignoring case, so "freeaudio headless" matches "FreeAudio headless". The
// cast to unsigned char keeps toupper defined for bytes above 127.
bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

void Record(const char* what, int channel, int sound = 0, float value = 0) {
  Ops.push_back(AudioOp{what, channel, sound, value});
}

RecordedChannel* Find(int channel) {
  auto it = Channels.find(channel);
  return it == Channels.end() ? nullptr : &it->second;
}
}  // namespace

// Also empties the mixer and the sound store, so no sound handle from before a Reset is found
// again.
void ResetAudio() {
  Drivers = {"FreeAudio headless"};
  OpenAlWorks = false;
  Current.clear();
  Channels.clear();
  Ops.clear();
  FailAllocs = false;
  plat::MixerReset();
  plat::ResetSounds();
}

void SetAudioDrivers(const std::vector<std::string>& names, bool openAlWorks) {
  Drivers = names;
  OpenAlWorks = openAlWorks;
}

std::string CurrentAudioDriver() { return Current; }

const std::vector<AudioOp>& AudioOps() { return Ops; }
void ClearAudioOps() { Ops.clear(); }
void FailChannelAllocs(bool fail) { FailAllocs = fail; }

void MixAudio(int outRate, float* out, int frames) { plat::MixerRender(outRate, out, frames); }

// A rate of 1000 makes one sample last one millisecond: MakeSound(250) stores 250 zero samples,
// which play for 250 ms at rate 1. Zero or negative ms still gives one sample.
int MakeSound(int ms) {
  plat::SoundData data;
  data.rate = 1000;
  data.channels = 1;
  data.samples.assign(static_cast<std::size_t>(ms > 0 ? ms : 1), 0.0f);
  return plat::StoreSound(std::move(data));
}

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

SoundId LoadSound(const std::string& path, double maxSeconds) { return LoadSoundFile(path, maxSeconds); }
void FreeSound(SoundId sound) { DropSound(sound); }

ChannelId AllocChannel() {
  // A forced failure returns the empty channel without asking the mixer or recording an op.
  if (headless::FailAllocs) return 0;
  ChannelId id = MixerAlloc();
  // Any earlier record under the same id is replaced by a fresh one.
  headless::Channels[id] = headless::RecordedChannel();
  headless::Record("Alloc", id);
  return id;
}

void FreeChannel(ChannelId channel) {
  // erase gives 0 for an unknown channel, so a second free records nothing and leaves the mixer
  // alone.
  if (!headless::Channels.erase(channel)) return;
  headless::Record("Free", channel);
  MixerFree(channel);
}

void CueSound(SoundId sound, ChannelId channel) {
  headless::RecordedChannel* c = headless::Find(channel);
  if (!c) return;
  headless::Record("Cue", channel, sound);
  // An unknown sound still records the Cue, but the channel keeps sound 0 and length 0, so it
  // never counts as playing.
  SoundRef s = FindSound(sound);
  c->sound = s ? sound : 0;
  // The length is frames over rate: 22050 frames at 44100 Hz gives 500 ms.
  c->lengthMs = s ? 1000.0 * static_cast<double>(s->Frames()) / s->rate : 0;
  // Cueing starts the channel over, so the next Resume takes a new start time.
  c->resumed = c->stopped = false;
  MixerCue(channel, s);
}

bool ChannelPlaying(ChannelId channel) {
  const headless::RecordedChannel* c = headless::Find(channel);
  if (!c || !c->resumed || c->stopped || c->sound == 0) return false;
  // Clock time is scaled by the rate: at rate 2, 300 ms on the clock count as 600 ms of sound, so
  // a 500 ms sound stops counting after 250 ms. The unsigned subtraction stays right when the
  // clock wraps.
  double elapsed = static_cast<double>(Millisecs() - c->startMs) * c->rate;
  return elapsed < c->lengthMs;
}

void StopChannel(ChannelId channel) {
  headless::RecordedChannel* c = headless::Find(channel);
  if (!c) return;
  headless::Record("Stop", channel);
  c->stopped = true;
  MixerStop(channel);
}

void SetChannelVolume(ChannelId channel, float volume) {
  if (!headless::Find(channel)) return;
  headless::Record("Volume", channel, 0, volume);
  MixerSetVolume(channel, volume);
}

void SetChannelPan(ChannelId channel, float pan) {
  if (!headless::Find(channel)) return;
  headless::Record("Pan", channel, 0, pan);
  MixerSetPan(channel, pan);
}

void SetChannelRate(ChannelId channel, float rate) {
  headless::RecordedChannel* c = headless::Find(channel);
  if (!c) return;
  headless::Record("Rate", channel, 0, rate);
  // The limited rate is kept for ChannelPlaying, while the op and the mixer get the rate as given.
  c->rate = LimitRate(rate);
  MixerSetRate(channel, rate);
}

void ResumeChannel(ChannelId channel) {
  headless::RecordedChannel* c = headless::Find(channel);
  if (!c) return;
  headless::Record("Resume", channel);
  // A Resume that is not the first one since the cue keeps the first start time.
  if (!c->resumed) c->startMs = Millisecs();
  c->resumed = true;
  MixerResume(channel);
}

}  // namespace plat
