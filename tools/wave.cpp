/*
 * Holds mono float sample buffers at SampleRate and gives them a seeded xorshift random source,
 * mixing, gain, fades, a one-pole low-pass, phase-driven oscillators and two file writers.
 * WriteWav packs 16-bit PCM behind a hand-built RIFF header. EncodeOgg drives libvorbis and libogg
 * in a fixed order: header packets are flushed first, then audio is fed in chunks, then a
 * zero-length write ends the stream and the last pages are flushed.
 */
#include "tools/wave.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float Pi = 3.14159265358979f;

// Writes the low byte first; with bytes 2 only the low 16 bits of v are kept.
void PutLe(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// With flush, partly filled pages are forced out too; pageout returns only pages that are full.
void AppendPages(std::string& out, ogg_stream_state& os, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
  }
}

}  // namespace

Wave NewWave(float seconds) {
  Wave w;
  // Truncates, so 0.5 seconds gives 11025 zeroed samples.
  w.s.assign(static_cast<size_t>(seconds * SampleRate), 0.0f);
  return w;
}

float Seconds(const Wave& w) { return static_cast<float>(w.s.size()) / SampleRate; }

// An xorshift state of zero stays zero for ever, so seed 0 is replaced by a fixed nonzero value.
Dice NewDice(std::uint32_t seed) { return Dice{seed ? seed : 0x9E3779B9u}; }

std::uint32_t RollBits(Dice& d) {
  // xorshift32
  std::uint32_t x = d.state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  d.state = x;
  return x;
}

float RollFloat(Dice& d, float lo, float hi) {
  // The top 24 bits over 2^24 give a fraction in [0, 1); for example 8388608 gives 0.5, the
  // midpoint of lo and hi.
  return lo + (hi - lo) * static_cast<float>(RollBits(d) >> 8) / 16777216.0f;
}

int RollInt(Dice& d, int lo, int hi) {
  // The remainder picks one of hi - lo + 1 values; RollInt(d, 1, 6) takes the bits modulo 6.
  return lo + static_cast<int>(RollBits(d) % static_cast<std::uint32_t>(hi - lo + 1));
}

void MixInto(Wave& w, const Wave& other, int at, float gain) {
  for (size_t i = 0; i < other.s.size(); i++) {
    size_t j = static_cast<size_t>(at) + i;
    // Samples of other that would land past the end of w are dropped.
    if (j >= w.s.size()) break;
    w.s[j] += other.s[i] * gain;
  }
}

void Normalise(Wave& w, float peak) {
  float top = 0;
  for (float v : w.s) top = std::fmax(top, std::fabs(v));
  // A silent wave is left as it is, so there is no division by zero.
  if (top <= 0) return;
  for (float& v : w.s) v *= peak / top;
}

void FadeEnds(Wave& w, float inSeconds, float outSeconds) {
  size_t n = w.s.size();
  size_t fi = static_cast<size_t>(inSeconds * SampleRate);
  size_t fo = static_cast<size_t>(outSeconds * SampleRate);
  // Ramps from 0 at the first sample; a zero fade length skips the loop and never divides.
  for (size_t i = 0; i < fi && i < n; i++) w.s[i] *= static_cast<float>(i) / fi;
  // Mirrors the in-fade from the end: the last sample becomes 0.
  for (size_t i = 0; i < fo && i < n; i++) w.s[n - 1 - i] *= static_cast<float>(i) / fo;
}

void LowPass(Wave& w, float cutoff) {
  // The smoothing step for this cutoff; y starts at 0 and carries from sample to sample.
  float k = 1.0f - std::exp(-2.0f * Pi * cutoff / SampleRate);
  float y = 0;
  for (float& v : w.s) {
    y += k * (v - y);
    v = y;
  }
}

float SineAt(float phase) { return std::sin(2.0f * Pi * phase); }

float SquareAt(float phase, float duty) {
  // Keeps only the fractional cycle, so negative and large phases wrap too.
  float f = phase - std::floor(phase);
  return f < duty ? 1.0f : -1.0f;
}

float SawAt(float phase) {
  float f = phase - std::floor(phase);
  return 2.0f * f - 1.0f;
}

float TriangleAt(float phase) {
  float f = phase - std::floor(phase);
  // Rises from -1 at phase 0 to +1 at 0.5, then falls back to -1.
  return f < 0.5f ? 4.0f * f - 1.0f : 3.0f - 4.0f * f;
}

bool WriteWav(const std::string& path, const Wave& w) {
  std::vector<std::uint8_t> b;
  // Two bytes per sample; the RIFF size of 36 + dataBytes counts everything after that field.
  std::uint32_t dataBytes = static_cast<std::uint32_t>(w.s.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  PutLe(b, 36 + dataBytes, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(b, 16, 4);
  PutLe(b, 1, 2);  // PCM
  PutLe(b, 1, 2);  // mono
  PutLe(b, SampleRate, 4);
  // Byte rate and block align follow from 2 bytes per mono frame.
  PutLe(b, SampleRate * 2, 4);
  PutLe(b, 2, 2);
  PutLe(b, 16, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  PutLe(b, dataBytes, 4);
  for (float v : w.s) {
    // Clamps first, so out-of-range samples become ±32767 instead of wrapping.
    float c = std::fmax(-1.0f, std::fmin(1.0f, v));
    PutLe(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))), 2);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  // A failed close also gives false, since buffered bytes may not have reached the file.
  return std::fclose(f) == 0 && ok;
}

std::string EncodeOgg(const std::vector<float>& samples, int channels, int rate, float quality, int serial) {
  // Frames are counted as samples / channels, which needs at least one channel.
  if (channels < 1) return "";
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return "";
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  std::string out;
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // The three header packets go onto pages of their own before any audio.
  AppendPages(out, os, true);

  // A trailing partial frame is ignored.
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  const size_t chunk = 1024;
  size_t pos = 0;
  bool ended = false;
  while (!ended) {
    size_t n = std::min(chunk, frames - pos);
    // A zero-length write tells the encoder the input has ended, so it emits its last packets
    // marked end of stream.
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; i++)
        for (int c = 0; c < channels; c++) buf[c][i] = samples[(pos + i) * static_cast<size_t>(channels) + c];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        AppendPages(out, os, false);
        if (op.e_o_s) ended = true;
      }
    }
    // Once the end has been signalled, the loop stops even if no end-of-stream packet came out.
    if (n == 0) ended = true;
  }
  // Forces out the final partly filled page.
  AppendPages(out, os, true);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

bool WriteOgg(const std::string& path, const Wave& w) {
  // A fixed serial keeps the file reproducible.
  std::string bytes = EncodeOgg(w.s, 1, SampleRate, 0.5f, 214);
  // An encoder refusal gives false without creating the file.
  if (bytes.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}
