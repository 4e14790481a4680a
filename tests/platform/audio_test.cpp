/*
 * Tests the sound path from file bytes to speakers: WAV and OGG Vorbis decoding into float
 * SoundData, the sample caps, LoadSound's handle table, the voice mixer and the live channel
 * commands. WAV inputs are built in memory by Wav(), which lets a caller lambda edit a WavFields
 * description and then writes it out. Each case therefore changes only the fields it tests. OGG
 * inputs come from the tools' encoder, and the mixer tests feed small hand-made sounds through
 * Voice(), checking interleaved stereo output frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/shared/mixer.h"
#include "platform/shared/sound_store.h"
#include "support/sandbox.h"
#include "tools/wave.h"

namespace {

// Little-endian, low byte first: 16384 becomes 0x00 then 0x40. Le32 writes the low 16 bits first
// in the same way.
std::string Le16(int v) { return {static_cast<char>(v & 255), static_cast<char>((v >> 8) & 255)}; }
std::string Le32(std::uint32_t v) { return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>(v >> 16)); }

struct WavFields {
  int format = 1;
  int channels = 1;
  int rate = 8000;
  int bits = 16;
  int blockAlign = -1;          // -1: what the format implies
  std::string data;
  long dataSize = -1;           // -1: the real size
  std::string before;           // chunks ahead of "fmt "
};

template <typename F>
std::string Wav(F fill) {
  WavFields w;
  fill(w);
  // By default a block is one frame: stereo 16-bit gives 2 * 16 / 8 = 4 bytes. The byte rate
  // written next is rate times this block size.
  int align = w.blockAlign >= 0 ? w.blockAlign : w.channels * w.bits / 8;
  std::string fmt = Le16(w.format) + Le16(w.channels) + Le32(static_cast<std::uint32_t>(w.rate)) +
                    Le32(static_cast<std::uint32_t>(w.rate * align)) + Le16(align) + Le16(w.bits);
  // An overriding dataSize lets the header claim more data than follows it.
  std::uint32_t size = w.dataSize >= 0 ? static_cast<std::uint32_t>(w.dataSize) : static_cast<std::uint32_t>(w.data.size());
  // The fmt chunk is always 16 bytes, and any extra chunks sit between "WAVE" and "fmt ", so the
  // decoder must walk chunks. The RIFF size counts everything after its own field.
  std::string body = "WAVE" + w.before + "fmt " + Le32(16) + fmt + "data" + Le32(size) + w.data;
  return "RIFF" + Le32(static_cast<std::uint32_t>(body.size())) + body;
}

std::string Pcm16(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += Le16(v);
  return s;
}

TEST(WavDecoder, ReadsPcmOfBothWidthsAndLayouts) {
  plat::SoundData s;
  // 8-bit samples are unsigned around 128, read as (b - 128) / 128: 0x80 gives 0, 0xff gives
  // 127/128, 0x00 gives -1 and 0xc0 gives 64/128 = 0.5.
  ASSERT_TRUE(plat::DecodeWav(Wav([](WavFields& w) { w.rate = 11025; w.bits = 8; w.data = std::string("\x80\xff\x00\xc0", 4); }), s));
  EXPECT_EQ(s.rate, 11025);
  EXPECT_EQ(s.channels, 1);
  ASSERT_EQ(s.samples.size(), 4u);
  EXPECT_FLOAT_EQ(s.samples[0], 0.0f);
  EXPECT_FLOAT_EQ(s.samples[1], 127.0f / 128);
  EXPECT_FLOAT_EQ(s.samples[2], -1.0f);
  EXPECT_FLOAT_EQ(s.samples[3], 0.5f);

  // Stereo 16 bit behind an odd-sized chunk, which is padded to even.
  ASSERT_TRUE(plat::DecodeWav(Wav([](WavFields& w) {
                                w.channels = 2;
                                w.rate = 44100;
                                // 16-bit samples are divided by 32768, so 16384 gives 0.5 and
                                // -32768 gives -1.
                                w.data = Pcm16({16384, -16384, 0, -32768});
                                // The LIST chunk declares 3 bytes but is followed by 4, the pad
                                // byte that its odd size calls for.
                                w.before = "LIST" + Le32(3) + std::string("abc\0", 4);
                              }),
                              s));
  EXPECT_EQ(s.channels, 2);
  EXPECT_EQ(s.rate, 44100);
  EXPECT_EQ(s.Frames(), 2u);
  EXPECT_EQ(s.samples, (std::vector<float>{0.5f, -0.5f, 0.0f, -1.0f}));

  // A trailing part frame is dropped.
  ASSERT_TRUE(plat::DecodeWav(Wav([](WavFields& w) { w.channels = 2; w.data = Pcm16({1, 2, 3}); }), s));
  EXPECT_EQ(s.Frames(), 1u);
}

TEST(WavDecoder, RefusesBrokenAndUnsupportedFiles) {
  const std::string good = Pcm16({100, 200, 300, 400});
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Among the cases, the first 36 bytes of a file are RIFF header (12) plus the fmt chunk head (8)
  // and body (16), so "no data chunk" ends just before "data". "header only" keeps just the
  // 12-byte RIFF header. "lying block size" claims 4-byte blocks for mono 16-bit, where 2 are
  // implied.
  const Case cases[] = {
      {"empty file", ""},
      {"not RIFF", "RIFX" + Wav([&](WavFields& w) { w.data = good; }).substr(4)},
      {"not WAVE", Wav([&](WavFields& w) { w.data = good; }).replace(8, 4, "AVI ")},
      {"header only", Wav([&](WavFields& w) { w.data = good; }).substr(0, 12)},
      {"no data chunk", Wav([&](WavFields& w) { w.data = good; }).substr(0, 36)},
      {"24 bit", Wav([](WavFields& w) { w.bits = 24; w.data = std::string(12, '\1'); })},
      {"ADPCM", Wav([](WavFields& w) { w.format = 2; w.bits = 4; w.blockAlign = 256; w.data = std::string(256, '\1'); })},
      {"float", Wav([](WavFields& w) { w.format = 3; w.bits = 32; w.data = std::string(16, '\0'); })},
      {"no channels", Wav([&](WavFields& w) { w.channels = 0; w.data = good; })},
      {"six channels", Wav([](WavFields& w) { w.channels = 6; w.data = std::string(24, '\0'); })},
      {"rate 0", Wav([&](WavFields& w) { w.rate = 0; w.data = good; })},
      {"lying block size", Wav([&](WavFields& w) { w.blockAlign = 4; w.data = good; })},
      {"truncated data", Wav([&](WavFields& w) { w.data = good; w.dataSize = 1000; })},
      {"data size near 4 GB", Wav([&](WavFields& w) { w.data = good; w.dataSize = 0xFFFFFFF0L; })},
      {"zero length", Wav([](WavFields&) {})},
      {"less than a frame", Wav([](WavFields& w) { w.data = "\1"; })},
  };
  for (const Case& c : cases) {
    plat::SoundData s;
    EXPECT_FALSE(plat::DecodeWav(c.bytes, s)) << c.what;
  }
}

// A short sine wave encoded to OGG Vorbis in memory.
std::string EncodeOgg(int channels, int rate, int frames) {
  std::vector<float> samples;
  for (int i = 0; i < frames; i++)
    for (int c = 0; c < channels; c++)
      samples.push_back(0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / static_cast<float>(rate)));
  std::string bytes = ::EncodeOgg(samples, channels, rate, 0.4f, 1);
  EXPECT_FALSE(bytes.empty());
  return bytes;
}

TEST(OggDecoder, DecodesMonoAndStereo) {
  for (int channels : {1, 2}) {
    plat::SoundData s;
    ASSERT_TRUE(plat::DecodeOgg(EncodeOgg(channels, 22050, 4410), s)) << channels;
    EXPECT_EQ(s.channels, channels);
    EXPECT_EQ(s.rate, 22050);
    EXPECT_EQ(s.Frames(), 4410u);
    // A 0.5 sine: root mean square near 0.354, left and right alike.
    double sum = 0;
    for (std::size_t i = 0; i < s.Frames(); i++) sum += s.samples[i * channels] * s.samples[i * channels];
    // The RMS of a sine is its amplitude over the square root of 2, 0.5 / 1.414 = 0.354, and the
    // tolerance leaves room for lossy coding.
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(s.Frames())), 0.354, 0.03);
    if (channels == 2) {
      // Samples 2000 and 2001 are the left and right of frame 1000, which hold the same signal.
      EXPECT_NEAR(s.samples[2001], s.samples[2000], 0.01);
    }
  }
}

TEST(OggDecoder, RefusesDamagedStreams) {
  const std::string good = EncodeOgg(1, 22050, 2000);
  std::string flipped = good;
  // Bytes 30 to 119 near the stream's start are flipped, and the decoder must refuse the result.
  for (std::size_t i = 30; i < 120 && i < flipped.size(); i++) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
  // The cases are empty input, a bare "OggS", "OggS" followed by filler, the first 60 bytes of a
  // good stream, and the flipped stream.
  const std::string cases[] = {"", "OggS", "OggS" + std::string(200, '\7'), good.substr(0, 60), flipped};
  for (const std::string& bytes : cases) {
    plat::SoundData s;
    EXPECT_FALSE(plat::DecodeOgg(bytes, s)) << bytes.size();
  }
  // Damage past the headers may leave some sound, but never garbage values.
  std::string tail = good;
  // Every seventh byte of the second half is flipped.
  for (std::size_t i = tail.size() / 2; i < tail.size(); i += 7) tail[i] = static_cast<char>(tail[i] ^ 0x33);
  plat::SoundData s;
  if (plat::DecodeOgg(tail, s)) {
    for (float v : s.samples) ASSERT_TRUE(std::isfinite(v));
  }
}

// A sound longer than the cap is cut there, and its buffer never grows
// past the cap on the way: a small file may claim hours of audio.
TEST(SoundDecoders, LongSoundsAreCutAtTheCap) {
  plat::SoundData ogg;
  // A cap of 6001 samples in stereo holds 3000 whole frames (6000 samples). The odd sample is not
  // used, and the buffer's capacity also stays within the cap.
  ASSERT_TRUE(plat::DecodeOgg(EncodeOgg(2, 22050, 20000), ogg, 6001));
  EXPECT_EQ(ogg.Frames(), 3000u);
  EXPECT_LE(ogg.samples.capacity(), 6001u);
  plat::SoundData wav;
  // 400 bytes of 16-bit stereo are 100 frames, and a cap of 31 samples leaves 15 frames.
  ASSERT_TRUE(plat::DecodeWav(Wav([](WavFields& w) { w.channels = 2; w.data = std::string(400, '\1'); }), wav, 31));
  EXPECT_EQ(wav.Frames(), 15u);
  EXPECT_LE(wav.samples.capacity(), 31u);

  // A cap in seconds follows each sound's own rate and layout, and holds
  // before the buffer grows too.
  plat::SoundData shortOgg;
  // Half a second at 22050 Hz is 11025 frames, which is 22050 samples in stereo.
  ASSERT_TRUE(plat::DecodeOgg(EncodeOgg(2, 22050, 44100), shortOgg, plat::MaxSoundSamples, 0.5));
  EXPECT_EQ(shortOgg.Frames(), 11025u);
  EXPECT_LE(shortOgg.samples.capacity(), 22050u);
  plat::SoundData shortWav;
  // A quarter second at 8000 Hz is 2000 frames.
  ASSERT_TRUE(plat::DecodeSound(Wav([](WavFields& w) { w.data = std::string(16000, '\1'); }), shortWav, 0.25));
  EXPECT_EQ(shortWav.Frames(), 2000u);  // 8000 Hz, 16-bit mono: 8000 frames in the file
}

TEST(LoadSound, GivesHandlesForGoodFilesAndEmptyOnesOtherwise) {
  Sandbox sb;
  sb.Write("a.wav", Wav([](WavFields& w) { w.data = Pcm16({1, 2, 3, 4}); }));
  sb.Write("b.ogg", EncodeOgg(2, 44100, 1000));
  sb.Write("bad.wav", Wav([&](WavFields& w) { w.bits = 24; w.data = std::string(12, '\1'); }));
  sb.Write("bad.ogg", "OggS and nothing more");
  sb.Write("text.wav", "hello");
  plat::SoundId a = plat::LoadSound("Files/a.wav");
  plat::SoundId b = plat::LoadSound("Files/b.ogg");
  EXPECT_NE(a, 0);
  EXPECT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(plat::FindSound(b)->channels, 2);
  // Unsupported, broken, plain-text, missing and directory paths each give the handle 0.
  for (const char* path : {"Files/bad.wav", "Files/bad.ogg", "Files/text.wav", "Files/none.wav", "Files"})
    EXPECT_EQ(plat::LoadSound(path), 0) << path;
  plat::FreeSound(a);
  EXPECT_EQ(plat::FindSound(a), nullptr);
  // Freeing 0 or a handle never given out must be harmless.
  plat::FreeSound(0);
  plat::FreeSound(12345);
}

TEST(LoadSound, EverySoundOfTheDataSetLoads) {
  Sandbox sb(true);
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sb.FilesPath(""))) {
    std::string ext = entry.path().extension().string();
    if (ext != ".wav" && ext != ".ogg") continue;
    count++;
    plat::SoundId s = plat::LoadSound(entry.path().string());
    EXPECT_NE(s, 0) << entry.path();
    if (s) {
      // Each sound must hold more than 100 frames.
      EXPECT_GT(plat::FindSound(s)->Frames(), 100u) << entry.path();
    }
  }
  EXPECT_GT(count, 0);
}

// A mono sound of the given samples.
plat::SoundRef Sound(int rate, std::vector<float> samples, int channels = 1) {
  auto s = std::make_shared<plat::SoundData>();
  s->rate = rate;
  s->channels = channels;
  s->samples = std::move(samples);
  return s;
}

// paused and over are cleared here, so the voice plays from its first render.
plat::MixVoice Voice(plat::SoundRef s, float rate, float volume, float pan) {
  plat::MixVoice v;
  v.sound = std::move(s);
  v.rate = rate;
  v.volume = volume;
  v.pan = pan;
  v.paused = false;
  v.over = false;
  return v;
}

TEST(Mixer, DoubleRateFullLeftHalvesTheLengthOnTheLeftOnly) {
  std::vector<float> ramp(100);
  for (int i = 0; i < 100; i++) ramp[static_cast<std::size_t>(i)] = static_cast<float>(i) / 200.0f;
  plat::MixVoice v = Voice(Sound(22050, ramp), 2.0f, 0.8f, -1.0f);
  // The buffer is filled with 9 first, so any frame the mixer did not write would show. The checks
  // below expect every frame written, silence included.
  std::vector<float> out(2 * 80, 9.0f);
  plat::MixVoices(&v, 1, 22050, out.data(), 80);
  int sounding = 0;
  for (int i = 0; i < 80; i++) {
    float left = out[static_cast<std::size_t>(2 * i)], right = out[static_cast<std::size_t>(2 * i + 1)];
    EXPECT_FLOAT_EQ(right, 0.0f) << i;
    // Every second frame of the sound, at the channel's volume.
    EXPECT_FLOAT_EQ(left, i < 50 ? 0.8f * static_cast<float>(2 * i) / 200.0f : 0.0f) << i;
    if (i > 0 && left != 0.0f) sounding++;
  }
  // Frames 1 to 49 sound; frame 0 carries the ramp's value 0.
  EXPECT_EQ(sounding, 49);
  EXPECT_TRUE(v.over);
}

TEST(Mixer, PanRateConversionAndStereo) {
  // Balance law: the near side keeps full level.
  plat::MixVoice v = Voice(Sound(8000, std::vector<float>(10, 0.5f)), 1.0f, 1.0f, 0.5f);
  std::vector<float> out(8);
  plat::MixVoices(&v, 1, 8000, out.data(), 4);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);
  EXPECT_FALSE(v.over);

  // An 11025 Hz sound on 22050 Hz output lasts twice as long, with the frames
  // between interpolated.
  v = Voice(Sound(11025, {0.0f, 0.4f, 0.8f}), 1.0f, 1.0f, 0.0f);
  out.assign(16, 0.0f);
  plat::MixVoices(&v, 1, 22050, out.data(), 8);
  const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.8f, 0.0f, 0.0f};
  for (int i = 0; i < 8; i++) {
    EXPECT_NEAR(out[static_cast<std::size_t>(2 * i)], expected[i], 1e-6) << i;
    EXPECT_NEAR(out[static_cast<std::size_t>(2 * i + 1)], expected[i], 1e-6) << i;
  }

  // Stereo keeps its sides; the sum of voices is limited; a paused voice is silent.
  plat::MixVoice voices[3] = {Voice(Sound(100, {0.9f, -0.3f}, 2), 1.0f, 1.0f, 0.0f),
                              Voice(Sound(100, {0.9f}), 1.0f, 1.0f, 0.0f),
                              Voice(Sound(100, {0.5f}), 1.0f, 1.0f, 0.0f)};
  voices[2].paused = true;
  out.assign(2, 0.0f);
  plat::MixVoices(voices, 3, 100, out.data(), 1);
  // On the left 0.9 + 0.9 = 1.8 is limited to 1.0; on the right -0.3 + 0.9 = 0.6. The paused 0.5
  // adds nothing.
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[1], 0.6f);
}

TEST(Mixer, LiveChannelsFollowCommands) {
  plat::MixerReset();
  plat::ChannelId c = plat::MixerAlloc();
  ASSERT_NE(c, 0);
  plat::MixerCue(c, Sound(1000, std::vector<float>(100, 0.5f)));
  std::vector<float> out(2 * 40);
  // Cued is paused: nothing plays yet.
  plat::MixerRender(1000, out.data(), 40);
  EXPECT_FALSE(plat::MixerPlaying(c));
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  // A NaN volume is limited rather than stored as NaN, and 0.5 then replaces it.
  plat::MixerSetVolume(c, std::nanf(""));
  plat::MixerSetVolume(c, 0.5f);
  plat::MixerSetPan(c, 1.0f);
  plat::MixerSetRate(c, 1.0f);
  plat::MixerResume(c);
  EXPECT_TRUE(plat::MixerPlaying(c));
  plat::MixerRender(1000, out.data(), 40);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  // Pan 1 leaves the left silent and gives the right 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(out[1], 0.25f);
  plat::MixerRender(1000, out.data(), 40);
  EXPECT_TRUE(plat::MixerPlaying(c));
  // The first render was paused and used nothing, so the plays take 40 + 40 + 20 frames. Output
  // frame 19 of this render is the last that sounds.
  plat::MixerRender(1000, out.data(), 40);  // 100 frames are used up
  EXPECT_FALSE(plat::MixerPlaying(c));
  EXPECT_FLOAT_EQ(out[2 * 19 + 1], 0.25f);
  EXPECT_FLOAT_EQ(out[2 * 20 + 1], 0.0f);
  // Cued again it starts over; stopping silences it at once.
  plat::MixerCue(c, Sound(1000, std::vector<float>(100, 0.5f)));
  plat::MixerResume(c);
  plat::MixerStop(c);
  EXPECT_FALSE(plat::MixerPlaying(c));
  plat::MixerRender(1000, out.data(), 40);
  EXPECT_FLOAT_EQ(out[1], 0.0f);
  plat::MixerFree(c);
  // Resuming a freed channel does not start it.
  plat::MixerResume(c);
  EXPECT_FALSE(plat::MixerPlaying(c));
}

TEST(Mixer, ChannelSettingsAreLimited) {
  // Volume is floored at 0 with no ceiling, pan is held to -1..1, and rate to 1/16..16. NaN turns
  // into 0 for volume and pan and into 1 for rate.
  EXPECT_FLOAT_EQ(plat::LimitVolume(std::nanf("")), 0.0f);
  EXPECT_FLOAT_EQ(plat::LimitVolume(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(plat::LimitVolume(2.5f), 2.5f);
  EXPECT_FLOAT_EQ(plat::LimitPan(std::nanf("")), 0.0f);
  EXPECT_FLOAT_EQ(plat::LimitPan(-7.0f), -1.0f);
  EXPECT_FLOAT_EQ(plat::LimitRate(std::nanf("")), 1.0f);
  EXPECT_FLOAT_EQ(plat::LimitRate(0.0f), 1.0f / 16);
  EXPECT_FLOAT_EQ(plat::LimitRate(1000.0f), 16.0f);
}

}  // namespace
