// RIFF WAVE files with uncompressed PCM samples: 8 bit unsigned or 16 bit
// signed, mono or stereo, any sample rate. Anything else is refused whole.
#include <cstdint>

#include "platform/shared/sound_store.h"

namespace plat {

namespace {

constexpr int FormatPcm = 1;
constexpr int FormatExtensible = 0xFFFE;
// Beyond any real recording; a header claiming more is lying.
constexpr std::uint32_t MaxRate = 768000;

std::uint32_t Le16(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8);
}
std::uint32_t Le32(const std::string& b, std::size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }

struct Chunk {
  std::size_t at = 0;  // first byte of the chunk's data
  std::size_t size = 0;
  bool found = false;
};

}  // namespace

bool DecodeWav(const std::string& b, SoundData& out, std::size_t maxSamples, double maxSeconds) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
  Chunk fmt, data;
  std::size_t pos = 12;
  while (pos + 8 <= b.size()) {
    std::size_t size = Le32(b, pos + 4);
    Chunk c{pos + 8, size, true};
    if (b.compare(pos, 4, "fmt ") == 0 && !fmt.found) fmt = c;
    if (b.compare(pos, 4, "data") == 0 && !data.found) data = c;
    // Chunks are padded to an even length.
    pos += 8 + size + (size & 1);
  }
  if (!fmt.found || !data.found || fmt.size < 16 || fmt.at + fmt.size > b.size()) return false;
  // A data chunk that claims more bytes than the file holds is truncated.
  if (data.at + data.size > b.size()) return false;

  std::uint32_t format = Le16(b, fmt.at);
  std::uint32_t channels = Le16(b, fmt.at + 2);
  std::uint32_t rate = Le32(b, fmt.at + 4);
  std::uint32_t blockAlign = Le16(b, fmt.at + 12);
  std::uint32_t bits = Le16(b, fmt.at + 14);
  if (format == FormatExtensible) {
    // The real format is the first two bytes of the sub-format GUID.
    if (fmt.size < 40) return false;
    format = Le16(b, fmt.at + 24);
  }
  if (format != FormatPcm) return false;
  if (channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return false;
  if (rate == 0 || rate > MaxRate || blockAlign != channels * bits / 8) return false;

  std::size_t frames = data.size / blockAlign;
  if (frames == 0) return false;
  // As long as any sound may be, or this one; the rest is cut.
  maxSamples = SampleCap(maxSamples, maxSeconds, static_cast<int>(rate), static_cast<int>(channels));
  if (frames > maxSamples / channels) frames = maxSamples / channels;
  out.rate = static_cast<int>(rate);
  out.channels = static_cast<int>(channels);
  out.samples.resize(frames * channels);
  const std::size_t count = out.samples.size();
  for (std::size_t i = 0; i < count; i++) {
    if (bits == 8) {
      out.samples[i] = (static_cast<float>(static_cast<std::uint8_t>(b[data.at + i])) - 128.0f) / 128.0f;
    } else {
      auto v = static_cast<std::int16_t>(Le16(b, data.at + 2 * i));
      out.samples[i] = static_cast<float>(v) / 32768.0f;
    }
  }
  return true;
}

}  // namespace plat
