#pragma once
// Renders a song as the game would play it: the game's own sequencer and
// mixer on the headless platform's virtual clock, with no window and no
// audio device, into 16-bit stereo samples.
#include <cstdint>
#include <string>
#include <vector>

constexpr int SongRenderRate = 44100;

struct SongRender {
  std::string error;                // empty when the song was rendered
  int samplesLoaded = 0;            // music samples found in music/
  std::vector<std::int16_t> pcm;    // stereo frames, left first
};

// Reads "music/" + name + ".ini" and the samples relative to the current
// folder and renders seconds of the song at the game's default volumes.
// The same arguments give the same samples on every run.
SongRender RenderSong(const std::string& name, int seed, int tempo, double seconds);

// A 16-bit stereo PCM WAV file holding the samples.
std::string WavBytes(const std::vector<std::int16_t>& pcm, int rate);
