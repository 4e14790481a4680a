#include "audio/music.h"

#include <string>

#include "audio/sfx.h"
#include "platform/files.h"

plat::SoundId MusicSamples[50];
int MusicSampleCount[5];

namespace {

// Where each kind of instrument starts in MusicSamples, and its file name.
struct InstrumentFiles {
  int kind;
  int firstEntry;
  const char* name;
};
constexpr InstrumentFiles Instruments[] = {
    {BassKind, 20, "bass"},
    {LeadKind, 30, "lead"},
    {AccompanyKind, 40, "accompany"},
};

// The old sound goes first: entries are reloaded at every opening of the
// display, and keeping the previous copies would grow the store each time.
void Reload(int entry, const std::string& path) {
  if (MusicSamples[entry] != 0) plat::FreeSound(MusicSamples[entry]);
  MusicSamples[entry] = plat::LoadSound(path, MaxSoundSeconds);
}

}  // namespace

void LoadMusicSamples() {
  for (int i = 1; i <= 8; i++) {
    const std::string digit = std::to_string(i);
    Reload(i, "music/d1-" + digit + ".wav");
    Reload(10 + i, "music/d2-" + digit + ".wav");
    for (const InstrumentFiles& kind : Instruments) {
      const std::string path = std::string("music/") + kind.name + digit + ".wav";
      if (plat::FileType(path) != 1) continue;
      MusicSampleCount[kind.kind] = i;
      Reload(kind.firstEntry + i, path);
    }
  }
}

void ResetMusicSamples() {
  for (plat::SoundId& s : MusicSamples) s = 0;
  for (int& c : MusicSampleCount) c = 0;
}
