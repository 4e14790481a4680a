// The music's cost: how many times faster than real time the song renderer
// plays 60 seconds of a song (the same mixer runs inside the game's frame),
// and what UpdateMusic costs a frame while no song plays.
//
//   song_bench [GAME_FOLDER] [ROUNDS]
//
// GAME_FOLDER defaults to the data tree's game folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "audio/sequencer.h"
#include "platform/files.h"
#include "tools/song_samples.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = argc > 1 ? argv[1] : SONG_BENCH_GAME_FOLDER;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  if (!plat::ChangeDir(folder)) {
    std::fprintf(stderr, "song_bench: no folder %s\n", folder);
    return 1;
  }
  std::vector<double> ratios;
  for (int r = 0; r < rounds; r++) {
    auto start = std::chrono::steady_clock::now();
    SongRender song = RenderSong("keep", 5, 250, 60.0);
    double took = Seconds(start);
    if (!song.error.empty()) {
      std::fprintf(stderr, "song_bench: %s\n", song.error.c_str());
      return 1;
    }
    ratios.push_back(60.0 / took);
    std::printf("round %d: 60 s of \"keep\" in %.3f s, %.0f times real time\n", r + 1, took, 60.0 / took);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("median: %.0f times real time\n", ratios[ratios.size() / 2]);

  // No song: the call the game makes every frame.
  StopSong();
  constexpr int Calls = 100000000;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < Calls; i++) UpdateMusic();
  std::printf("UpdateMusic without a song: %.2f ns a call\n", Seconds(start) * 1e9 / Calls);
  return 0;
}
