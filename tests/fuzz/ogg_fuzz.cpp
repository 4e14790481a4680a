// OGG Vorbis decoding: any bytes are refused or give a bounded sound of
// whole frames with finite samples.
#include "sound_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::SoundData sound;
  // Vorbis may overshoot full scale a little; a sample far past it is wrong.
  if (plat::DecodeOgg(FuzzBytes(data, size), sound)) CheckSound(sound, 64.0f);
  return 0;
}
