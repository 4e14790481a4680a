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

// Decoders: true with out filled when the bytes hold a sound they accept,
// with at least one frame.
bool DecodeWav(const std::string& bytes, SoundData& out);
bool DecodeOgg(const std::string& bytes, SoundData& out);
// Picks the decoder by the file's signature.
bool DecodeSound(const std::string& bytes, SoundData& out);

// Reads and decodes a file into the store; 0 when that fails.
SoundId LoadSoundFile(const std::string& path);
SoundId StoreSound(SoundData data);
SoundRef FindSound(SoundId sound);
void DropSound(SoundId sound);
void ResetSounds();

}  // namespace plat
