/*
 * Keeps decoded sounds in a map keyed by a counting handle. LoadSoundFile reads a file,
 * DecodeSound picks the decoder by its first four bytes, and StoreSound checks the result and
 * wraps it in a shared reference. FindSound hands that reference to players, and ResetSounds
 * empties the map and restarts the numbering.
 */
#include "platform/shared/sound_store.h"

#include <map>
#include <utility>

#include "platform/files.h"

namespace plat {

namespace {
// Touched by the main thread only; drivers copy the references they play.
std::map<SoundId, SoundRef> Sounds;
// Pre-incremented in StoreSound, so 0 is never a handle and can mean failure.
SoundId LastSound = 0;
}  // namespace

std::size_t SampleCap(std::size_t maxSamples, double maxSeconds, int rate, int channels) {
  if (maxSeconds <= 0 || rate <= 0 || channels <= 0) return maxSamples;
  double frames = maxSeconds * rate;
  // Checked before multiplying by channels, so huge durations never overflow the cast; e.g. 2 s at
  // 44100 Hz stereo gives 88200 frames, 176400 samples.
  if (frames >= static_cast<double>(maxSamples)) return maxSamples;
  std::size_t samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  return samples < maxSamples ? samples : maxSamples;
}

bool DecodeSound(const std::string& bytes, SoundData& out, double maxSeconds) {
  // A file shorter than four bytes matches neither signature and is refused.
  if (bytes.compare(0, 4, "RIFF") == 0) return DecodeWav(bytes, out, MaxSoundSamples, maxSeconds);
  if (bytes.compare(0, 4, "OggS") == 0) return DecodeOgg(bytes, out, MaxSoundSamples, maxSeconds);
  return false;
}

SoundId LoadSoundFile(const std::string& path, double maxSeconds) {
  std::string bytes;
  if (!ReadFile(path, bytes)) return 0;
  SoundData data;
  if (!DecodeSound(bytes, data, maxSeconds)) return 0;
  return StoreSound(std::move(data));
}

SoundId StoreSound(SoundData data) {
  if (data.rate <= 0 || data.channels < 1 || data.channels > 2 || data.Frames() == 0) return 0;
  Sounds[++LastSound] = std::make_shared<const SoundData>(std::move(data));
  return LastSound;
}

SoundRef FindSound(SoundId sound) {
  auto it = Sounds.find(sound);
  return it == Sounds.end() ? nullptr : it->second;
}

void DropSound(SoundId sound) { Sounds.erase(sound); }

void ResetSounds() {
  Sounds.clear();
  LastSound = 0;
}

}  // namespace plat
