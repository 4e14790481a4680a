// OGG Vorbis through libvorbisfile, read from memory.
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

#include "platform/shared/sound_store.h"

namespace plat {

namespace {

struct Reader {
  const std::string* bytes;
  std::size_t pos;
};

std::size_t ReadMem(void* ptr, std::size_t size, std::size_t count, void* source) {
  auto* r = static_cast<Reader*>(source);
  if (size == 0) return 0;
  std::size_t left = r->bytes->size() - r->pos;
  std::size_t n = count < left / size ? count : left / size;
  std::memcpy(ptr, r->bytes->data() + r->pos, n * size);
  r->pos += n * size;
  return n;
}

int SeekMem(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<Reader*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->pos)
                                                                 : static_cast<ogg_int64_t>(r->bytes->size());
  ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(r->bytes->size())) return -1;
  r->pos = static_cast<std::size_t>(to);
  return 0;
}

long TellMem(void* source) { return static_cast<long>(static_cast<Reader*>(source)->pos); }

}  // namespace

bool DecodeOgg(const std::string& bytes, SoundData& out, std::size_t maxSamples, double maxSeconds) {
  Reader reader{&bytes, 0};
  ov_callbacks calls{ReadMem, SeekMem, nullptr, TellMem};
  OggVorbis_File vf;
  if (ov_open_callbacks(&reader, &vf, nullptr, 0, calls) != 0) return false;
  vorbis_info* info = ov_info(&vf, -1);
  bool ok = info && info->channels >= 1 && info->channels <= 2 && info->rate > 0;
  if (ok) {
    out.rate = static_cast<int>(info->rate);
    out.channels = info->channels;
    out.samples.clear();
    maxSamples = SampleCap(maxSamples, maxSeconds, out.rate, out.channels);
    int section = 0;
    for (;;) {
      float** pcm = nullptr;
      long n = ov_read_float(&vf, &pcm, 4096, &section);
      if (n == 0) break;
      // A hole in the stream is skipped; any other error ends the sound there.
      if (n == OV_HOLE) continue;
      if (n < 0) break;
      // A chained stream may change its layout; the sound keeps the first.
      vorbis_info* now = ov_info(&vf, section);
      if (!now || now->channels != out.channels) break;
      // The cap is checked before the buffer grows: a small file can claim
      // hours of audio, and the sound is cut where the cap falls.
      const std::size_t channels = static_cast<std::size_t>(out.channels);
      const std::size_t room = (maxSamples - out.samples.size()) / channels;
      const std::size_t frames = static_cast<std::size_t>(n) < room ? static_cast<std::size_t>(n) : room;
      const std::size_t need = out.samples.size() + frames * channels;
      if (need > out.samples.capacity()) {
        // Doubling as a vector would, but never past the cap.
        std::size_t grow = out.samples.capacity() * 2;
        if (grow < need) grow = need;
        out.samples.reserve(grow < maxSamples ? grow : maxSamples);
      }
      for (std::size_t i = 0; i < frames; i++)
        for (std::size_t c = 0; c < channels; c++) out.samples.push_back(pcm[c][i]);
      if (frames < static_cast<std::size_t>(n)) break;
    }
    ok = out.Frames() > 0;
  }
  ov_clear(&vf);
  return ok;
}

}  // namespace plat
