// The song file and the sequencer behind it: any bytes read without harm,
// every kept pattern is its line without quotes, and a few bars play from
// whatever was read without reading past a text or touching other slots.
#include <string>

#include "audio/music.h"
#include "audio/sequencer.h"
#include "audio/sfx.h"
#include "audio/song.h"
#include "config/setup_file.h"
#include "fuzz_check.h"
#include "platform/headless.h"

namespace {

// Every sample present, as short silent sounds.
bool Prepare() {
  headless::Reset();
  StoreDefaultSettings();
  ResetSfxTables();
  ResetMusicTables();
  for (int i = 1; i <= 48; i++)
    if (i % 10 != 0 && i % 10 != 9) MusicSamples[i] = headless::MakeSound(40);
  for (int kind = 1; kind <= 3; kind++) MusicSampleCount[kind] = 8;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Prepare();
  FUZZ_CHECK(ready);
  ReadSongText(FuzzBytes(data, size));
  for (int p = 0; p < 5; p++) {
    FUZZ_CHECK(SongPatternCount[p] >= 0);
    const int kept = SongPatternCount[p] < MaxStoredPatterns ? SongPatternCount[p] : MaxStoredPatterns;
    for (int k = 1; k <= kept; k++) FUZZ_CHECK(SongPatterns[p][k].find('"') == std::string::npos);
  }
  headless::SetClockMs(0);
  StartReadSong(static_cast<int>(size) - 1, 2);
  FUZZ_CHECK(SongPlaying == 1);
  // The clock moves to each step as it falls due: four whole bars and the
  // first step of the fifth.
  for (int step = 0; step <= 4 * 64; step++) {
    headless::SetClockMs(NextStepMs + 1);
    headless::ClearAudioOps();
    UpdateMusic();
    FUZZ_CHECK(StepIndex >= -1 && StepIndex < 64);
    FUZZ_CHECK(BarInLine >= 1);
    for (const headless::AudioOp& op : headless::AudioOps())
      if (op.what == "Cue") FUZZ_CHECK(op.sound != 0);
  }
  FUZZ_CHECK(BarCount == 4);
  for (int v = 5; v < 20; v++) FUZZ_CHECK(ChannelSlots[v] == 0);
  StopSong();
  return 0;
}
