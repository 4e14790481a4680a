#include "audio/music.h"

plat::SoundId MusicSamples[50];
float StepTable[1300];
int InstrumentChoice[5];
int MusicSampleCount[5];
int VoiceMuted[20];
int VoiceMutedNext[20];
int VoiceLeadIn[20];
std::string SongPatterns[5000];
int SongPatternCount[5];
int SongStretch[5];

void ResetMusicTables() {
  for (plat::SoundId& s : MusicSamples) s = 0;
  for (float& f : StepTable) f = 0;
  for (int i = 0; i < 5; i++) InstrumentChoice[i] = MusicSampleCount[i] = SongPatternCount[i] = SongStretch[i] = 0;
  for (int i = 0; i < 20; i++) VoiceMuted[i] = VoiceMutedNext[i] = VoiceLeadIn[i] = 0;
  for (std::string& p : SongPatterns) p.clear();
}
