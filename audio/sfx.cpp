#include "audio/sfx.h"

plat::ChannelId ChannelSlots[260];
float SlotVolumes[260];
plat::SoundId SfxSounds[201];

void ResetSfxTables() {
  for (int i = 0; i < 260; i++) {
    ChannelSlots[i] = 0;
    SlotVolumes[i] = 0;
  }
  for (plat::SoundId& s : SfxSounds) s = 0;
}

void PlaySfx(int, float, float, float) {}
