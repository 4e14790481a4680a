// Writes a song to a WAV file so it can be heard outside the game:
//   render_song NAME SEED TEMPO SECONDS OUT.wav
// Run it from a game folder (build/run/Files/214): like the game it reads
// music/NAME.ini and the music samples relative to the current folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "tools/song_samples.h"

namespace {

// A whole decimal number and nothing else.
bool WholeNumber(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end != text && *end == 0 && out >= lo && out <= hi;
}

}  // namespace

int main(int argc, char** argv) {
  long seed = 0, tempo = 0, seconds = 0;
  if (argc != 6 || !WholeNumber(argv[2], -2147483647L - 1, 2147483647L, seed) ||
      !WholeNumber(argv[3], 2, 100000, tempo) || !WholeNumber(argv[4], 1, 3600, seconds)) {
    std::fprintf(stderr,
                 "usage: render_song NAME SEED TEMPO SECONDS OUT.wav\n"
                 "  run in a game folder; a step lasts TEMPO / 2 ms (TEMPO 2..100000),\n"
                 "  SECONDS 1..3600; the same SEED gives the same file\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  SongRender song = RenderSong(argv[1], static_cast<int>(seed), static_cast<int>(tempo), static_cast<double>(seconds));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!song.error.empty()) {
    std::fprintf(stderr, "render_song: %s (current folder %s)\n", song.error.c_str(), plat::CurrentDir().c_str());
    return 1;
  }
  if (song.samplesLoaded == 0) std::fprintf(stderr, "render_song: no music samples in music/, the song is silent\n");
  if (!plat::WriteFileAtomic(argv[5], WavBytes(song.pcm, SongRenderRate))) {
    std::fprintf(stderr, "render_song: cannot write %s\n", argv[5]);
    return 1;
  }
  std::printf("%s: %ld s of \"%s\" rendered in %.3f s, %.0f times real time\n", argv[5], seconds, argv[1], took,
              took > 0 ? static_cast<double>(seconds) / took : 0.0);
  return 0;
}
