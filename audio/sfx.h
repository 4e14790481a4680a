#pragma once
// Numbered sound effects on a pool of channels.
#include "platform/audio.h"

// Channel slots: 0..19 music voices, 20..255 the effect pool, 256 the
// start-up jingle.
extern plat::ChannelId ChannelSlots[260];
extern float SlotVolumes[260];
// Effects by number.
extern plat::SoundId SfxSounds[201];

void ResetSfxTables();

// Plays effect number effect (0..200) on the next slot of the pool.
void PlaySfx(int effect, float rate, float volume, float pan);
