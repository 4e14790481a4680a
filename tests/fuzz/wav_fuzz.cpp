// WAV decoding: any bytes are refused or give a sound of whole frames with
// samples in -1..1, as the drivers expect.
#include "sound_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::SoundData sound;
  if (plat::DecodeWav(FuzzBytes(data, size), sound)) CheckSound(sound, 1.0f);
  return 0;
}
