// Music: sample sets, song files and the sequencer, driven on the headless
// clock and checked through the channel operations it records.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/reset.h"
#include "audio/music.h"
#include "audio/sequencer.h"
#include "audio/sfx.h"
#include "audio/song.h"
#include "config/setup_file.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "support/sandbox.h"
#include "tools/song_samples.h"
#include "ui/display_setup.h"
#include "ui/draw.h"
#include "ui/frame.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// One note as the channel operations show it.
struct Heard {
  std::uint32_t ms;
  int voice;  // the music slot it played on
  int sound;
  float rate = NaN, volume = NaN, pan = NaN;
};

class MusicTest : public ::testing::Test {
 protected:
  Sandbox sb;
  void SetUp() override {
    StoreDefaultSettings();
    ResetSfxTables();
    ResetMusicTables();
    std::filesystem::create_directories("music");
  }
  static void WriteSong(const std::string& name, const std::string& text) {
    ASSERT_TRUE(plat::WriteFileAtomic("music/" + name + ".ini", text));
  }
  // Every drum sound and one instrument of each kind, as sounds of a
  // tenth of a second.
  static void GiveSamples() {
    for (int i = 1; i <= 8; i++) {
      MusicSamples[i] = headless::MakeSound(100);
      MusicSamples[10 + i] = headless::MakeSound(100);
    }
    for (int kind = 1; kind <= 3; kind++) {
      MusicSamples[10 * kind + 10 + 1] = headless::MakeSound(100);
      MusicSampleCount[kind] = 1;
    }
  }
  // Runs the sequencer for ms milliseconds of the clock, one call per
  // millisecond, and returns the notes it started.
  static std::vector<Heard> Run(int ms) {
    std::vector<Heard> notes;
    for (int t = 0; t < ms; t++) {
      headless::SetClockMs(headless::ClockMs() + 1);
      headless::ClearAudioOps();
      UpdateMusic();
      std::map<int, std::size_t> byChannel;
      for (const headless::AudioOp& op : headless::AudioOps()) {
        if (op.what == "Cue") {
          int voice = -1;
          for (int v = 0; v < 20; v++)
            if (ChannelSlots[v] == op.channel) voice = v;
          byChannel[op.channel] = notes.size();
          notes.push_back(Heard{headless::ClockMs(), voice, op.sound});
        } else if (byChannel.count(op.channel)) {
          Heard& n = notes[byChannel[op.channel]];
          if (op.what == "Rate") n.rate = op.value;
          if (op.what == "Volume") n.volume = op.value;
          if (op.what == "Pan") n.pan = op.value;
        }
      }
    }
    return notes;
  }
  static std::vector<Heard> Voice(const std::vector<Heard>& notes, int v) {
    std::vector<Heard> out;
    for (const Heard& n : notes)
      if (n.voice == v) out.push_back(n);
    return out;
  }
  // Only voice v plays, in this chord line and the next.
  static void Solo(int v) {
    for (int u = 0; u < 20; u++) VoiceMuted[u] = VoiceMutedNext[u] = u == v ? 0 : 1;
  }
};

// ---- sample sets ------------------------------------------------------------

TEST_F(MusicTest, InstrumentCountIsTheHighestFilePresentAndReloadingKeepsTheTable) {
  const std::string wav = WavBytes(std::vector<std::int16_t>(200, 1000), 44100);
  for (const char* f : {"d1-1", "d1-3", "d2-8", "bass1", "bass2", "bass5", "accompany1"})
    ASSERT_TRUE(plat::WriteFileAtomic(std::string("music/") + f + ".wav", wav));
  for (int pass = 1; pass <= 2; pass++) {
    SCOPED_TRACE(pass);
    LoadMusicSamples();
    std::string filled;
    for (int i = 0; i < 50; i++)
      if (MusicSamples[i] != 0) filled += std::to_string(i) + " ";
    EXPECT_EQ(filled, "1 3 18 21 22 25 41 ");
    EXPECT_EQ(MusicSampleCount[BassKind], 5);
    EXPECT_EQ(MusicSampleCount[LeadKind], 0);
    EXPECT_EQ(MusicSampleCount[AccompanyKind], 1);
  }
}

// ---- song files -------------------------------------------------------------

TEST_F(MusicTest, SongLinesAreReadAsSectionsThenStretchesThenPatterns) {
  ReadSongText(
      "Stretch = False\n"        // before any section: ignored
      "\"9\"\n"                  // likewise
      "  [Bass]  \r\n"
      "STRETCH=DOUBLE\n"
      "\"1 2 \"\n"
      "[ DRUMS ]\n"              // names nothing: bass stays current
      "; a comment\n"
      "\"q\"\n"
      "[MELODY]]\n"
      "Stretch = Random+\n"
      "[DRUMS\n"
      "stretch random\n"
      "Stretch = sideways\n"     // an unknown ending leaves the mode
      "\"\"\n");
  EXPECT_EQ(SongStretch[BassPart], StretchDouble);
  EXPECT_EQ(SongStretch[MelodyPart], StretchRandomPlus);
  EXPECT_EQ(SongStretch[DrumPart], StretchRandom);
  EXPECT_EQ(SongStretch[ChordPart], StretchNotSet);
  EXPECT_EQ(SongPatternCount[BassPart], 2);
  EXPECT_EQ(SongPatterns[BassPart][1], "1 2 ");
  EXPECT_EQ(SongPatterns[BassPart][2], "q");
  EXPECT_EQ(SongPatternCount[DrumPart], 1);
  EXPECT_EQ(SongPatterns[DrumPart][1], "");
  EXPECT_EQ(SongPatternCount[ChordPart], 0);
}

TEST_F(MusicTest, NoteRatiosAndStretching) {
  struct Case {
    char c;
    float ratio;
  } cases[] = {{'q', 1.0f}, {'Q', 1.0f}, {'i', 2.0f}, {'z', 0.0f}, {' ', 0.0f}, {'a', 0.0f},
               {'s', 0.5295f}, {']', 2.996f}, {'T', 1.498f}, {'"', 0.0f}};
  for (const Case& k : cases) EXPECT_FLOAT_EQ(NoteRatio(k.c), k.ratio) << k.c;
  EXPECT_EQ(Stretch("qwe"), "q w e ");
  EXPECT_EQ(Stretch(""), "");
}

TEST_F(MusicTest, StretchModesOverManyPicks) {
  ReadSongText("[MELODY]\n\"qw\"\n");
  struct Case {
    int mode;
    int plain, once, twice;  // expected shares in 300 picks, roughly
  } cases[] = {{StretchNotSet, 0, 300, 0}, {StretchFalse, 300, 0, 0}, {StretchRandom, 100, 200, 0},
               {StretchRandomPlus, 100, 100, 100}, {StretchDouble, 0, 0, 300}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    SongStretch[MelodyPart] = k.mode;
    int counts[3] = {0, 0, 0};
    for (int salt = 0; salt < 300; salt++) {
      std::string p = PickPattern(MelodyPart, salt);
      ASSERT_TRUE(p == "qw" || p == "q w " || p == "q   w   ") << p;
      counts[p.size() == 2 ? 0 : p.size() == 4 ? 1 : 2]++;
    }
    EXPECT_NEAR(counts[0], k.plain, 30);
    EXPECT_NEAR(counts[1], k.once, 30);
    EXPECT_NEAR(counts[2], k.twice, 30);
  }
}

TEST_F(MusicTest, PicksStayAmongStoredPatterns) {
  // Past the 998th, lines are counted but not kept.
  std::string text = "[CHORDS]\n";
  for (int i = 1; i <= 1500; i++) {
    text += '"';
    text.append(static_cast<std::size_t>(1 + i % 3), 'q');
    text += "\"\n";
  }
  ReadSongText(text);
  EXPECT_EQ(SongPatternCount[ChordPart], 1500);
  EXPECT_EQ(SongPatterns[ChordPart][999], "");
  for (int salt = 0; salt < 2000; salt++) ASSERT_NE(PickChordLine(salt), "") << salt;
  // A part without patterns gives an empty one, whatever its mode.
  SongStretch[BassPart] = StretchDouble;
  EXPECT_EQ(PickPattern(BassPart, 13), "");
}

// ---- sequencer --------------------------------------------------------------

constexpr const char* Song =
    "[DRUMS]\nStretch = False\n\"1 2 \"\n\"3 4 5 \"\n"
    "[CHORDS]\n\"qqqqnnnn\"\n\"vvvvqqqq\"\n\"bbbbvvvvqqqqbbbb\"\n"
    "[BASS]\nStretch = Random\n\"q t \"\n\"q   i   \"\n"
    "[MELODY]\nStretch = Random+\n\"t e w q \"\n\"i y t \"\n"
    "[ACCOMPANY]\n\"q  e  t \"\n";

TEST_F(MusicTest, ASeedGivesTheSamePieceAndKeepsADrumAndBassOrLead) {
  WriteSong("song", Song);
  GiveSamples();
  MusicSampleCount[BassKind] = 3;  // instruments 2 and 3 are missing: skipped
  struct Bar {
    std::string chords, drums1, drums2, bass, lead, accompany;
    int instruments[3];
    int muted[5];
  };
  auto play = [&](int seed) {
    std::vector<Bar> bars;
    headless::SetClockMs(1000);
    StartSong("song", seed, 40);
    std::vector<Heard> notes;
    for (int b = 0; b < 40; b++) {
      Bar bar{ChordLine, DrumLine1, DrumLine2, BassLine, LeadLine, AccompanyLine,
              {InstrumentChoice[1], InstrumentChoice[2], InstrumentChoice[3]}, {}};
      for (int v = 0; v < 5; v++) bar.muted[v] = VoiceMuted[v];
      EXPECT_FALSE(VoiceMuted[0] == 1 && VoiceMuted[1] == 1) << b;
      EXPECT_FALSE(VoiceMuted[2] == 1 && VoiceMuted[3] == 1) << b;
      bars.push_back(bar);
      std::vector<Heard> more = Run(64 * 20);
      notes.insert(notes.end(), more.begin(), more.end());
    }
    StopSong();
    return std::make_pair(bars, notes);
  };
  auto [first, notes1] = play(5);
  auto [second, notes2] = play(5);
  ASSERT_EQ(first.size(), second.size());
  int chordLines = 0;
  for (std::size_t b = 0; b < first.size(); b++) {
    SCOPED_TRACE(b);
    EXPECT_EQ(first[b].chords, second[b].chords);
    EXPECT_EQ(first[b].drums1 + "|" + first[b].drums2 + "|" + first[b].bass + "|" + first[b].lead + "|" +
                  first[b].accompany,
              second[b].drums1 + "|" + second[b].drums2 + "|" + second[b].bass + "|" + second[b].lead + "|" +
                  second[b].accompany);
    for (int k = 0; k < 3; k++) EXPECT_EQ(first[b].instruments[k], second[b].instruments[k]);
    for (int v = 0; v < 5; v++) EXPECT_EQ(first[b].muted[v], second[b].muted[v]);
    if (b > 0 && first[b].drums1 != first[b - 1].drums1) chordLines++;
  }
  EXPECT_GT(chordLines, 3);
  ASSERT_EQ(notes1.size(), notes2.size());
  ASSERT_GT(notes1.size(), 100u);
  for (std::size_t i = 0; i < notes1.size(); i++) {
    ASSERT_EQ(notes1[i].ms, notes2[i].ms);
    ASSERT_EQ(notes1[i].voice, notes2[i].voice);
    ASSERT_EQ(notes1[i].sound, notes2[i].sound);
    // Only samples that exist are cued.
    ASSERT_NE(notes1[i].sound, 0);
  }
  // Another seed gives another piece.
  auto [third, notes3] = play(6);
  bool differs = notes3.size() != notes1.size();
  for (std::size_t i = 0; !differs && i < notes1.size(); i++) differs = notes1[i].sound != notes3[i].sound;
  EXPECT_TRUE(differs);
}

TEST_F(MusicTest, ATwoBarChordLineRenewsOnTheThirdBar) {
  WriteSong("two", "[CHORDS]\n\"qqqqnnnn\"\n[DRUMS]\n\"1\"\n");
  GiveSamples();
  StartSong("two", 5, 40);
  Run(251);
  std::vector<int> barInLine, barCount;
  for (int b = 0; b < 6; b++) {
    barInLine.push_back(BarInLine);
    barCount.push_back(BarCount);
    Run(64 * 20);
  }
  EXPECT_EQ(barInLine, (std::vector<int>{1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(barCount, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(MusicTest, StepsFollowTheTempoAndAVoiceLeadsInBeforeItsLine) {
  // One bar per chord line; the lead has a note at every step.
  WriteSong("lead", "[CHORDS]\n\"qqqq\"\n[MELODY]\nStretch = False\n\"q\"\n");
  GiveSamples();
  for (int leadIn = 1; leadIn <= 2; leadIn++) {
    SCOPED_TRACE(leadIn);
    headless::SetClockMs(0);
    StartSong("lead", 5, 250);
    EXPECT_EQ(StepMs, 125);
    Solo(3);
    VoiceMuted[3] = 1;  // silent in this line, playing in the next
    VoiceLeadIn[3] = leadIn;
    std::vector<Heard> notes = Voice(Run(250 + 64 * 125), 3);
    ASSERT_EQ(notes.size(), leadIn == 1 ? 16u : 8u);
    // The first step sounds just after a quarter second, then one per 125 ms.
    int firstStep = leadIn == 1 ? 48 : 56;
    for (std::size_t i = 0; i < notes.size(); i++)
      EXPECT_EQ(notes[i].ms, 251u + 125u * static_cast<unsigned>(firstStep + static_cast<int>(i))) << i;
    StopSong();
  }
}

TEST_F(MusicTest, NotesTakeTheChordsRatioTheVoicesPanAndTheMusicVolume) {
  // The bass line plays "i", "q", "z" and spaces over the chords q, i, i
  // and a (not a note); only voice 2 and drum voice 0 play.
  WriteSong("rates", "[CHORDS]\n\"qiia\"\n[BASS]\nStretch = Double\n\"iqz \"\n[DRUMS]\nStretch = False\n\"1\"\n");
  GiveSamples();
  Settings[setting::Master] = 80;
  Settings[setting::Music] = 50;
  StartSong("rates", 5, 40);
  Solo(2);
  VoiceMuted[0] = VoiceMutedNext[0] = 0;
  SetMusicSpread(0.5f);
  std::vector<Heard> notes = Run(250 + 64 * 20);
  std::vector<Heard> bass = Voice(notes, 2);
  // Steps 0 ("i" over "q"), 4 ("q" over "q"), 16 and 32 ("i" over "i"),
  // 20 and 36 ("q" over "i"); "z", spaces and the chord "a" sound nothing.
  ASSERT_EQ(bass.size(), 6u);
  const float rates[6] = {2.0f, 1.0f, 4.0f, 2.0f, 4.0f, 2.0f};
  for (int i = 0; i < 6; i++) {
    EXPECT_FLOAT_EQ(bass[static_cast<std::size_t>(i)].rate, rates[i]) << i;
    EXPECT_FLOAT_EQ(bass[static_cast<std::size_t>(i)].pan, -0.5f);
    EXPECT_FLOAT_EQ(bass[static_cast<std::size_t>(i)].volume, 0.4f);
    EXPECT_EQ(bass[static_cast<std::size_t>(i)].sound, MusicSamples[21]);
  }
  std::vector<Heard> drums = Voice(notes, 0);
  ASSERT_EQ(drums.size(), 64u);
  EXPECT_FLOAT_EQ(drums[0].pan, 0.5f);
  EXPECT_TRUE(std::isnan(drums[0].rate));
  // With the music volume at 0 the notes are still cued, at volume 0.
  Settings[setting::Music] = 0;
  std::vector<Heard> quiet = Run(64 * 20);
  ASSERT_FALSE(quiet.empty());
  for (const Heard& n : quiet) EXPECT_EQ(n.volume, 0.0f);
}

TEST_F(MusicTest, MissingPartsAndSamplesPlaySilenceWithoutCues) {
  // No chord line, an empty bass pattern, a drum digit without a sample.
  WriteSong("bare", "[BASS]\n\"\"\n[DRUMS]\nStretch = False\n\"12 9\"\n");
  GiveSamples();
  MusicSamples[2] = MusicSamples[12] = 0;
  StartSong("bare", 5, 40);
  Solo(0);
  std::vector<Heard> notes = Run(250 + 4 * 64 * 20);
  ASSERT_FALSE(notes.empty());
  // Only drum 1 of either kit sounds: the melodic voices have no chord.
  for (const Heard& n : notes) {
    ASSERT_TRUE(n.voice == 0 || n.voice == 1);
    EXPECT_EQ(n.sound, MusicSamples[1 + 10 * n.voice]);
  }
  // An empty file plays nothing at all, and no song stays without a file.
  WriteSong("empty", "");
  StartSong("empty", 5, 40);
  EXPECT_TRUE(Run(250 + 2 * 64 * 20).empty());
  StartSong("absent", 5, 40);
  EXPECT_EQ(SongPlaying, 0);
  for (int v = 0; v < 20; v++) EXPECT_EQ(ChannelSlots[v], 0);
  EXPECT_EQ(SongPatternCount[DrumPart], 0);
}

// A song file is bounded before it is read, and a pattern as it is read:
// a huge file is not played (and says so), a huge pattern is cut, so even
// "Stretch = Double" costs little memory. A folder in the file's place
// says it cannot be read.
TEST_F(MusicTest, HugeSongFilesAndPatternsAreBounded) {
  std::string huge = "[MELODY]\nStretch = Double\n\"" + std::string(MaxSongFileBytes, 'q') + "\"\n";
  WriteSong("huge", huge);
  EXPECT_EQ(StartSong("huge", 5, 40), SongFileRead::TooLarge);
  EXPECT_EQ(SongPlaying, 0);
  EXPECT_EQ(SongPatternCount[MelodyPart], 0);
  EXPECT_EQ(SongFileProblem(SongFileRead::TooLarge, "music/huge.ini"),
            "Song file larger than 1024 KB, not played : music/huge.ini");

  WriteSong("long", "[MELODY]\nStretch = Double\n\"" + std::string(100000, 'q') + "\"\n");
  EXPECT_EQ(StartSong("long", 5, 40), SongFileRead::Read);
  EXPECT_EQ(SongPlaying, 1);
  EXPECT_EQ(SongPatterns[MelodyPart][1].size(), MaxPatternSteps);
  EXPECT_EQ(PickPattern(MelodyPart, 1).size(), 4 * MaxPatternSteps);

  ASSERT_TRUE(std::filesystem::create_directory("music/folder.ini"));
  EXPECT_EQ(StartSong("folder", 5, 40), SongFileRead::Unreadable);
  EXPECT_EQ(SongPlaying, 0);
  EXPECT_EQ(StartSong("absent", 5, 40), SongFileRead::Missing);
}

TEST_F(MusicTest, EachNoteCutsTheVoicesLastAndStopSongEndsEveryVoice) {
  WriteSong("cut", "[DRUMS]\nStretch = False\n\"1\"\n");
  GiveSamples();
  StartSong("cut", 5, 40);
  Solo(0);
  Run(251);
  headless::ClearAudioOps();
  const int before = ChannelSlots[0];
  ASSERT_NE(before, 0);
  Run(20);
  // The 100 ms sample still sounds when the next step comes 20 ms later.
  std::string ops;
  for (const headless::AudioOp& op : headless::AudioOps()) ops += op.what + " ";
  EXPECT_EQ(ops, "Stop Free Alloc Cue Pan Volume Resume ");
  EXPECT_NE(ChannelSlots[0], before);
  StopSong();
  EXPECT_EQ(ChannelSlots[0], 0);
  EXPECT_TRUE(Run(500).empty());
}

TEST_F(MusicTest, EveryFrameTakesAtMostOneStep) {
  ResetProgram();
  ASSERT_TRUE(plat::OpenDisplay(1280, 960, 0, 60, 0));
  plat::SetVirtualResolution(W, H);
  auto frames = [](int n) {
    for (int i = 0; i < n; i++) {
      BeginFrame(1);
      EndFrame(0);
    }
  };
  // Without a song the music step does nothing at all.
  frames(30);
  EXPECT_TRUE(headless::AudioOps().empty());
  // Steps of 5 ms come faster than frames: the song falls behind, a step a frame.
  WriteSong("fast", "[DRUMS]\nStretch = False\n\"1\"\n");
  GiveSamples();
  StartSong("fast", 5, 10);
  Solo(0);
  const std::uint32_t start = headless::ClockMs();
  frames(60);
  int cues = 0;
  for (const headless::AudioOp& op : headless::AudioOps()) cues += op.what == "Cue" ? 1 : 0;
  // Frames take 15 ms; every frame after the first quarter second steps once.
  EXPECT_EQ(headless::ClockMs() - start, 60u * 15);
  EXPECT_EQ(cues, 60 - 250 / 15);
  EXPECT_EQ(StepIndex, cues - 1);
}

// ---- the song renderer --------------------------------------------------------

TEST(SongRenderTest, ShippedSongIsAudibleAndTheSameEveryTime) {
  Sandbox sb(true);
  ASSERT_TRUE(plat::ChangeDir("Files/214"));
  SongRender a = RenderSong("keep", 5, 250, 6.0);
  ASSERT_EQ(a.error, "");
  EXPECT_EQ(a.samplesLoaded, 22);
  ASSERT_EQ(a.pcm.size(), 2u * 6 * 44100);
  int loud = 0, clipped = 0;
  for (std::int16_t s : a.pcm) {
    loud += std::abs(s) > 300 ? 1 : 0;
    clipped += std::abs(s) >= 32767 ? 1 : 0;
  }
  EXPECT_GT(loud, static_cast<int>(a.pcm.size() / 10));
  EXPECT_EQ(clipped, 0);
  SongRender b = RenderSong("keep", 5, 250, 6.0);
  EXPECT_TRUE(a.pcm == b.pcm);
  EXPECT_EQ(WavBytes(a.pcm, 44100).substr(0, 4), "RIFF");
  EXPECT_NE(RenderSong("nothing", 5, 250, 1.0).error, "");
}

}  // namespace
