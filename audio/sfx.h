#pragma once
// Numbered sound effects on a pool of channels.
#include "platform/audio.h"

// Channel slots: 0..19 music voices, 20..255 the effect pool, 256 the
// start-up jingle.
extern plat::ChannelId ChannelSlots[260];
extern float SlotVolumes[260];
// Effects by number.
extern plat::SoundId SfxSounds[201];
// The longest sound the game keeps, effects, jingle and music samples
// alike: none it plays lasts near a minute, and a longer one is cut there
// as it is decoded, so no file can make it cost much memory.
constexpr double MaxSoundSeconds = 60;
// The effect-pool slot used last; 20 at start-up, so the first effect uses 21.
extern int NextSfxSlot;
// The channel of PlayTrack, kept apart from the slots.
extern plat::ChannelId TrackChannel;

void ResetSfxTables();

// The user's volume for a part (setting::Sound or setting::Music): master x
// part / 100 / 100, in double precision, so that small settings keep their
// share and no pair of setting values can overflow.
float UserVolume(int part);

// Plays effect number effect (0..200) on the next slot of the pool, cutting
// off what still sounds there. rate is a speed factor (0.25..4), volume
// 0..1 of the user's sound volume, pan -1 (left)..1 (right).
void PlaySfx(int effect, float rate, float volume, float pan);

// Plays a whole sound on TrackChannel, replacing the track played before.
void PlayTrack(plat::SoundId sound);
