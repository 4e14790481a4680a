#include "tools/song_samples.h"

#include <cmath>

#include "audio/music.h"
#include "audio/sequencer.h"
#include "audio/sfx.h"
#include "config/setup_file.h"
#include "platform/headless.h"

namespace {

void PutLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Frames of output up to millisecond ms; whole numbers, so no drift builds
// up over a long song.
std::size_t FramesUpTo(std::int64_t ms) { return static_cast<std::size_t>(ms * SongRenderRate / 1000); }

}  // namespace

SongRender RenderSong(const std::string& name, int seed, int tempo, double seconds) {
  SongRender out;
  headless::Reset();
  StoreDefaultSettings();
  ResetSfxTables();
  ResetMusicTables();
  LoadMusicSamples();
  for (plat::SoundId s : MusicSamples) out.samplesLoaded += s != 0 ? 1 : 0;
  const SongFileRead read = StartSong(name, seed, tempo);
  if (read != SongFileRead::Read) {
    out.error = SongFileProblem(read, "music/" + name + ".ini");
    return out;
  }
  const std::int64_t totalMs = static_cast<std::int64_t>(std::llround(seconds * 1000));
  out.pcm.resize(2 * FramesUpTo(totalMs));
  std::vector<float> mix;
  // The sequencer looks at the clock once per millisecond, where the game
  // looks once per frame: steps then land on the millisecond they are due.
  for (std::int64_t ms = 0; ms < totalMs; ms++) {
    headless::SetClockMs(static_cast<std::uint32_t>(ms));
    UpdateMusic();
    const std::size_t from = FramesUpTo(ms), to = FramesUpTo(ms + 1);
    mix.resize(2 * (to - from));
    headless::MixAudio(SongRenderRate, mix.data(), static_cast<int>(to - from));
    for (std::size_t i = 0; i < mix.size(); i++)
      out.pcm[2 * from + i] = static_cast<std::int16_t>(std::lrint(mix[i] * 32767.0f));
    // The recording is of no use here and would only grow.
    headless::ClearAudioOps();
  }
  StopSong();
  return out;
}

std::string WavBytes(const std::vector<std::int16_t>& pcm, int rate) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::string w;
  w.reserve(44 + dataBytes);
  w += "RIFF";
  PutLe(w, 36 + dataBytes, 4);
  w += "WAVEfmt ";
  PutLe(w, 16, 4);
  PutLe(w, 1, 2);  // PCM
  PutLe(w, 2, 2);  // stereo
  PutLe(w, static_cast<std::uint32_t>(rate), 4);
  PutLe(w, static_cast<std::uint32_t>(rate) * 4, 4);
  PutLe(w, 4, 2);
  PutLe(w, 16, 2);
  w += "data";
  PutLe(w, dataBytes, 4);
  for (std::int16_t s : pcm) PutLe(w, static_cast<std::uint16_t>(s), 2);
  return w;
}
