#include "platform/shared/mixer.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace plat {

namespace {

std::mutex Lock;
std::map<ChannelId, MixVoice> Voices;
std::atomic<int> LastChannel{0};

float Limit(float v, float lo, float hi, float nan) {
  if (v != v) return nan;
  return v < lo ? lo : v > hi ? hi : v;
}

// Runs f on the channel's voice under the lock; unknown channels are ignored.
template <typename F>
void WithVoice(ChannelId channel, F f) {
  std::lock_guard<std::mutex> hold(Lock);
  auto it = Voices.find(channel);
  if (it != Voices.end()) f(it->second);
}

}  // namespace

float LimitVolume(float v) { return Limit(v, 0.0f, 16.0f, 0.0f); }
float LimitPan(float p) { return Limit(p, -1.0f, 1.0f, 0.0f); }
float LimitRate(float r) { return Limit(r, 1.0f / 16, 16.0f, 1.0f); }

void AddVoice(MixVoice& v, int outRate, float* out, int frames) {
  if (v.paused || v.over || !v.sound || outRate <= 0) return;
  const SoundData& s = *v.sound;
  const std::size_t total = s.Frames();
  const float* in = s.samples.data();
  // Balance law: the far side fades out as the pan moves away from it while
  // the near side stays at full level, so a centred effect plays at the
  // volume asked for rather than 3 dB down.
  const float left = v.volume * (v.pan > 0 ? 1.0f - v.pan : 1.0f);
  const float right = v.volume * (v.pan < 0 ? 1.0f + v.pan : 1.0f);
  const double step = static_cast<double>(s.rate) / outRate * v.rate;
  for (int i = 0; i < frames; i++) {
    if (v.pos >= static_cast<double>(total)) {
      v.over = true;
      break;
    }
    // Linear interpolation between the two frames around the position;
    // the last frame is held rather than faded into silence.
    std::size_t a = static_cast<std::size_t>(v.pos);
    std::size_t b = a + 1 < total ? a + 1 : a;
    float t = static_cast<float>(v.pos - static_cast<double>(a));
    float l, r;
    if (s.channels == 2) {
      l = in[2 * a] + (in[2 * b] - in[2 * a]) * t;
      r = in[2 * a + 1] + (in[2 * b + 1] - in[2 * a + 1]) * t;
    } else {
      l = r = in[a] + (in[b] - in[a]) * t;
    }
    out[2 * i] += l * left;
    out[2 * i + 1] += r * right;
    v.pos += step;
  }
  if (v.pos >= static_cast<double>(total)) v.over = true;
}

void MixVoices(MixVoice* voices, std::size_t count, int outRate, float* out, int frames) {
  for (int i = 0; i < 2 * frames; i++) out[i] = 0.0f;
  for (std::size_t k = 0; k < count; k++) AddVoice(voices[k], outRate, out, frames);
  for (int i = 0; i < 2 * frames; i++) out[i] = Limit(out[i], -1.0f, 1.0f, 0.0f);
}

ChannelId NewChannelId() { return ++LastChannel; }

void MixerReset() {
  std::lock_guard<std::mutex> hold(Lock);
  Voices.clear();
}

ChannelId MixerAlloc() {
  ChannelId id = NewChannelId();
  std::lock_guard<std::mutex> hold(Lock);
  Voices[id] = MixVoice();
  return id;
}

void MixerFree(ChannelId channel) {
  SoundRef last;
  {
    std::lock_guard<std::mutex> hold(Lock);
    auto it = Voices.find(channel);
    if (it == Voices.end()) return;
    // The sound may be the last reference; release it outside the lock.
    last = std::move(it->second.sound);
    Voices.erase(it);
  }
}

void MixerCue(ChannelId channel, SoundRef sound) {
  WithVoice(channel, [&](MixVoice& v) {
    std::swap(v.sound, sound);
    v.pos = 0;
    v.paused = true;
    v.over = !v.sound;
  });
}

bool MixerPlaying(ChannelId channel) {
  bool playing = false;
  WithVoice(channel, [&](MixVoice& v) { playing = v.sound && !v.over && !v.paused; });
  return playing;
}

void MixerStop(ChannelId channel) {
  WithVoice(channel, [](MixVoice& v) { v.over = true; });
}

void MixerSetVolume(ChannelId channel, float volume) {
  WithVoice(channel, [=](MixVoice& v) { v.volume = LimitVolume(volume); });
}

void MixerSetPan(ChannelId channel, float pan) {
  WithVoice(channel, [=](MixVoice& v) { v.pan = LimitPan(pan); });
}

void MixerSetRate(ChannelId channel, float rate) {
  WithVoice(channel, [=](MixVoice& v) { v.rate = LimitRate(rate); });
}

void MixerResume(ChannelId channel) {
  WithVoice(channel, [](MixVoice& v) { v.paused = false; });
}

void MixerRender(int outRate, float* out, int frames) {
  for (int i = 0; i < 2 * frames; i++) out[i] = 0.0f;
  {
    std::lock_guard<std::mutex> hold(Lock);
    for (auto& [id, v] : Voices) AddVoice(v, outRate, out, frames);
  }
  for (int i = 0; i < 2 * frames; i++) out[i] = Limit(out[i], -1.0f, 1.0f, 0.0f);
}

}  // namespace plat
