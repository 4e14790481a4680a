#pragma once
// What every decoded sound must hold, whatever file it came from.
#include <cmath>

#include "fuzz_check.h"
#include "platform/shared/sound_store.h"

inline void CheckSound(const plat::SoundData& s, float limit) {
  FUZZ_CHECK(s.rate > 0);
  FUZZ_CHECK(s.channels == 1 || s.channels == 2);
  FUZZ_CHECK(s.Frames() > 0);
  FUZZ_CHECK(s.samples.size() % static_cast<std::size_t>(s.channels) == 0);
  FUZZ_CHECK(s.samples.size() <= plat::MaxSoundSamples);
  for (float v : s.samples) FUZZ_CHECK(std::isfinite(v) && std::fabs(v) <= limit);
}
