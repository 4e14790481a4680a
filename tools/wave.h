#pragma once
// Mono sample buffers for the synthesised sounds, and their WAV and OGG
// files. Everything is computed from fixed seeds so a rebuild gives the
// same bytes.
#include <cstdint>
#include <string>
#include <vector>

constexpr int SampleRate = 22050;

struct Wave {
  std::vector<float> s;  // -1.0 to 1.0
};

Wave NewWave(float seconds);
float Seconds(const Wave& w);

// A small deterministic random source (the standard library's
// distributions differ between library versions).
struct Dice {
  std::uint32_t state;
};
Dice NewDice(std::uint32_t seed);
std::uint32_t RollBits(Dice& d);
float RollFloat(Dice& d, float lo, float hi);  // [lo, hi)
int RollInt(Dice& d, int lo, int hi);          // lo..hi inclusive

// Adds other into w from sample offset at, times gain.
void MixInto(Wave& w, const Wave& other, int at, float gain);
// Scales the wave so its loudest sample reaches peak.
void Normalise(Wave& w, float peak);
// Short fades at both ends, so no sound starts or stops with a click.
void FadeEnds(Wave& w, float inSeconds, float outSeconds);
// One-pole low-pass over the whole wave; cutoff in Hz.
void LowPass(Wave& w, float cutoff);

// Oscillators: phase in cycles.
float SineAt(float phase);
float SquareAt(float phase, float duty);
float SawAt(float phase);
float TriangleAt(float phase);

// 16-bit mono PCM WAV.
bool WriteWav(const std::string& path, const Wave& w);
// Ogg Vorbis of interleaved samples (-1.0 to 1.0) at a quality of -0.1 to
// 1.0 and a stream serial number; empty when the encoder refuses the format.
std::string EncodeOgg(const std::vector<float>& samples, int channels, int rate, float quality, int serial);
// Mono Ogg Vorbis at a fixed quality and stream serial number.
bool WriteOgg(const std::string& path, const Wave& w);
