#pragma once
// Decoded sounds shared by every audio driver: samples as floats -1..1,
// interleaved by channel, kept by handle. Drivers hold references, so a
// sound freed while it plays stays alive until its channel lets go.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace plat {

struct SoundData {
  int rate = 0;      // frames per second
  int channels = 0;  // 1 mono, 2 stereo (left first)
  std::vector<float> samples;
  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};
using SoundRef = std::shared_ptr<const SoundData>;

// The most samples a sound may hold: over six minutes of 44.1 kHz stereo,
// far past any sound the game plays. Longer sounds are cut there, so no
// file can make a decoder exhaust memory.
constexpr std::size_t MaxSoundSamples = std::size_t(1) << 25;

// Decoders: true with out filled when the bytes hold a sound they accept,
// with at least one frame; a sound longer than maxSamples, or than
// maxSeconds when that is above 0, is cut there. Both limits are applied
// as soon as the header gives the rate, before the samples grow.
bool DecodeWav(const std::string& bytes, SoundData& out, std::size_t maxSamples = MaxSoundSamples,
               double maxSeconds = 0);
bool DecodeOgg(const std::string& bytes, SoundData& out, std::size_t maxSamples = MaxSoundSamples,
               double maxSeconds = 0);
// Picks the decoder by the file's signature.
bool DecodeSound(const std::string& bytes, SoundData& out, double maxSeconds = 0);
// The samples a sound of this layout may hold under both limits.
std::size_t SampleCap(std::size_t maxSamples, double maxSeconds, int rate, int channels);

// Reads and decodes a file into the store; 0 when that fails.
SoundId LoadSoundFile(const std::string& path, double maxSeconds = 0);
SoundId StoreSound(SoundData data);
SoundRef FindSound(SoundId sound);
void DropSound(SoundId sound);
void ResetSounds();

}  // namespace plat
