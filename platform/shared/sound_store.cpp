#include "platform/shared/sound_store.h"

#include <map>
#include <utility>

#include "platform/files.h"

namespace plat {

namespace {
// Touched by the main thread only; drivers copy the references they play.
std::map<SoundId, SoundRef> Sounds;
SoundId LastSound = 0;
}  // namespace

bool DecodeSound(const std::string& bytes, SoundData& out) {
  if (bytes.compare(0, 4, "RIFF") == 0) return DecodeWav(bytes, out);
  if (bytes.compare(0, 4, "OggS") == 0) return DecodeOgg(bytes, out);
  return false;
}

SoundId LoadSoundFile(const std::string& path) {
  std::string bytes;
  if (!ReadFile(path, bytes)) return 0;
  SoundData data;
  if (!DecodeSound(bytes, data)) return 0;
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
