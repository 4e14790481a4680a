#pragma once
// The music system's tables: sample sets, song patterns and the sequencer.
#include <string>

#include "platform/audio.h"

extern plat::SoundId MusicSamples[50];
extern float StepTable[1300];
extern int InstrumentChoice[5];
extern int MusicSampleCount[5];
extern int VoiceMuted[20];
extern int VoiceMutedNext[20];
extern int VoiceLeadIn[20];
extern std::string SongPatterns[5000];
extern int SongPatternCount[5];
extern int SongStretch[5];

void ResetMusicTables();
