#pragma once
// The music system's sample sets: two drum kits and up to eight instruments
// for each melodic voice, loaded from the game folder's music/ folder.
#include "platform/audio.h"

// Entries 1..8 drum kit 1, 11..18 drum kit 2, 21..28 bass, 31..38 lead,
// 41..48 accompaniment instruments; every other entry stays empty.
extern plat::SoundId MusicSamples[50];
// Entry 1 bass, 2 lead, 3 accompaniment: the highest instrument number
// found, which is not always how many files there are.
extern int MusicSampleCount[5];

// Kinds of instrument, as MusicSampleCount and InstrumentChoice number them.
constexpr int BassKind = 1;
constexpr int LeadKind = 2;
constexpr int AccompanyKind = 3;

// Loads the samples into MusicSamples, replacing the entries it loads, and
// counts the instruments. Run at every opening of the display; safe to
// call again.
void LoadMusicSamples();

// Empties the sample table and the counts, without freeing anything.
void ResetMusicSamples();
