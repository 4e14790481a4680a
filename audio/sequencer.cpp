#include "audio/sequencer.h"

#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/song.h"
#include "base/clock.h"
#include "base/log.h"
#include "config/setup_file.h"
#include "platform/audio.h"
#include "platform/random.h"

int SongPlaying = 0;
int SongSeed = 0;
int StepMs = 0;
std::uint32_t NextStepMs = 0;
int StepIndex = 0;
int BarInLine = 0;
int BarCount = 0;
std::string ChordLine;
float MusicSpread = 0;
std::string DrumLine1, DrumLine2, BassLine, LeadLine, AccompanyLine;
float StepTable[5][64];
int InstrumentChoice[5];
int VoiceMuted[20];
int VoiceMutedNext[20];
int VoiceLeadIn[20];

namespace {

constexpr int MusicVoices = 20;
constexpr int SoundingVoices = 5;
constexpr int StepsPerBar = 64;
constexpr float StartSpread = 0.3f;
constexpr int FirstStepDelayMs = 250;

// How each voice sounds: where its samples start in MusicSamples (the drum
// number or instrument number is added), which instrument it uses (0 for a
// drum voice), its side of the stereo field (0: centre, pan not set) and
// its share of the music volume.
struct Voice {
  int firstSample;
  int instrument;
  float side;
  float share;
};
constexpr Voice Voices[SoundingVoices] = {
    {0, 0, 1.0f, 1.0f},               // drum kit 1
    {10, 0, -1.0f, 1.0f},             // drum kit 2
    {20, BassKind, -1.0f, 1.0f},      // bass
    {30, LeadKind, 0.0f, 1.0f},       // lead
    {40, AccompanyKind, 1.0f, 0.5f},  // accompaniment, kept behind the lead
};

// Seeds wrap in 32 bits, as the song's bars go on.
std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

std::int32_t BarSeed(int salt) { return Wrap(static_cast<std::int64_t>(SongSeed) * 1024 + BarInLine + BarCount + salt); }

float DrumAt(const std::string& line, int i) {
  if (line.empty()) return 0.0f;
  char c = line[static_cast<std::size_t>(i) % line.size()];
  return c >= '0' && c <= '9' ? static_cast<float>(c - '0') : 0.0f;
}

// Melodic lines run on across the bars of a chord line. An empty line is a
// part with nothing to play: silence.
float NoteAt(const std::string& line, int i) {
  if (line.empty()) return 0.0f;
  std::int64_t pos = (i + static_cast<std::int64_t>(BarInLine - 1) * StepsPerBar) % static_cast<std::int64_t>(line.size());
  if (pos < 0) pos += static_cast<std::int64_t>(line.size());
  char c = line[static_cast<std::size_t>(pos)];
  return c == ' ' ? 0.0f : NoteRatio(c);
}

void BeginChordLine() {
  InstrumentChoice[BassKind] = plat::RandInt(1, MusicSampleCount[BassKind]);
  InstrumentChoice[LeadKind] = plat::RandInt(1, MusicSampleCount[LeadKind]);
  InstrumentChoice[AccompanyKind] = plat::RandInt(1, MusicSampleCount[AccompanyKind]);
  BarInLine = 1;
  ChordLine = PickChordLine(BassSalt);
  for (int v = 0; v < MusicVoices; v++) {
    VoiceMuted[v] = VoiceMutedNext[v];
    VoiceMutedNext[v] = plat::RandInt(0, 1);
    VoiceLeadIn[v] = plat::RandInt(1, 2);
  }
  // At least one drum voice, and the bass or the lead, always plays.
  if (VoiceMuted[0] == 1 && VoiceMuted[1] == 1) VoiceMuted[plat::RandInt(0, 1)] = 0;
  if (VoiceMuted[2] == 1 && VoiceMuted[3] == 1) VoiceMuted[plat::RandInt(2, 3)] = 0;
  DrumLine1 = PickPattern(DrumPart, DrumSalt1);
  DrumLine2 = PickPattern(DrumPart, DrumSalt2);
  BassLine = PickPattern(BassPart, BassSalt);
  LeadLine = PickPattern(MelodyPart, LeadSalt);
  AccompanyLine = PickPattern(AccompanyPart, AccompanySalt);
}

// The sample a voice's note plays, 0 when there is none to play: a drum
// number outside 1..8, or an instrument or drum whose file was missing.
plat::SoundId SampleFor(int v, float note) {
  const Voice& voice = Voices[v];
  int n = voice.instrument == 0 ? static_cast<int>(note) : InstrumentChoice[voice.instrument];
  if (n < 1 || n > 8) return 0;
  return MusicSamples[voice.firstSample + n];
}

// A new note cuts the voice's previous one: each voice is monophonic. The
// old channel is given back rather than dropped, so an endless song does
// not pile up channels in the driver.
void PlayNote(int v, plat::SoundId sample, float rate) {
  plat::ChannelId& slot = ChannelSlots[v];
  if (slot != 0) {
    if (plat::ChannelPlaying(slot)) plat::StopChannel(slot);
    plat::FreeChannel(slot);
    slot = 0;
  }
  slot = plat::AllocChannel();
  if (slot == 0) return;
  plat::CueSound(sample, slot);
  const Voice& voice = Voices[v];
  if (voice.side != 0.0f) plat::SetChannelPan(slot, voice.side * MusicSpread);
  if (voice.instrument != 0) plat::SetChannelRate(slot, rate);
  // Read at every note, so the settings panel's slider takes effect at once.
  plat::SetChannelVolume(slot, UserVolume(setting::Music) * voice.share);
  plat::ResumeChannel(slot);
}

}  // namespace

std::string PickPattern(int part, int salt) {
  return StretchAsPartSays(part, PickStoredPattern(part, BarSeed(salt), static_cast<std::int64_t>(BarCount) * 4 + salt));
}

std::string PickChordLine(int salt) {
  return PickStoredPattern(ChordPart, BarSeed(salt), static_cast<std::int64_t>(BarCount) * 4 + salt);
}

SongFileRead StartSong(const std::string& name, int seed, int tempo) {
  const std::string path = "music/" + name + ".ini";
  const SongFileRead outcome = ReadSongFile(path);
  if (outcome != SongFileRead::Read) {
    // A missing song is silent, as missing sounds are; a file that is
    // there but cannot be played says why.
    if (outcome != SongFileRead::Missing) LogLine(SongFileProblem(outcome, path));
    if (SongPlaying == 1) StopSong();
    return outcome;
  }
  StartReadSong(seed, tempo);
  return outcome;
}

void StartReadSong(int seed, int tempo) {
  plat::SeedRnd(Wrap(static_cast<std::int64_t>(seed) * 1024));
  if (seed == -1) {
    seed = static_cast<int>(NowMs());
    plat::SeedRnd(Wrap(static_cast<std::int64_t>(seed) * 1024));
  }
  SongSeed = seed;
  MusicSpread = StartSpread;
  ChordLine.clear();
  StepIndex = BarInLine = BarCount = -1;
  NextStepMs = NowMs();
  StepMs = tempo / 2;
  for (int v = 0; v < MusicVoices; v++) VoiceMutedNext[v] = plat::RandInt(0, 1);
  NextBar();
  NextStepMs = NowMs() + FirstStepDelayMs;
  SongPlaying = 1;
}

void StopSong() {
  SongPlaying = 0;
  for (int v = 0; v < MusicVoices; v++) {
    plat::ChannelId& slot = ChannelSlots[v];
    if (slot == 0) continue;
    if (plat::ChannelPlaying(slot)) plat::StopChannel(slot);
    plat::FreeChannel(slot);
    slot = 0;
  }
}

void SetMusicSpread(float spread) { MusicSpread = spread; }

void NextBar() {
  plat::SeedRnd(BarSeed(0));
  BarCount++;
  BarInLine++;
  if (ChordLine.empty() || BarInLine > static_cast<std::int64_t>(ChordLine.size() / 4)) BeginChordLine();
  for (int i = 0; i < StepsPerBar; i++) {
    StepTable[0][i] = DrumAt(DrumLine1, i);
    StepTable[1][i] = DrumAt(DrumLine2, i);
    StepTable[2][i] = NoteAt(BassLine, i);
    StepTable[3][i] = NoteAt(LeadLine, i);
    StepTable[4][i] = NoteAt(AccompanyLine, i);
  }
}

void UpdateMusic() {
  if (SongPlaying == 0) return;
  // Compared as a difference so the clock's wrap after 49 days is harmless.
  if (static_cast<std::int32_t>(NowMs() - NextStepMs) <= 0) return;
  NextStepMs += static_cast<std::uint32_t>(StepMs);
  StepIndex++;
  if (StepIndex >= StepsPerBar) {
    StepIndex = 0;
    NextBar();
  }
  // The lead-in windows: e is 2 in the chord line's last 8 steps and 1 in
  // the 8 before them.
  const std::int64_t length = static_cast<std::int64_t>(ChordLine.size());
  const std::int64_t bar = BarInLine - 1;
  int e = 0;
  if (StepIndex / 8 + bar * 8 >= 2 * length - 1) e = 2;
  else if (StepIndex / 16 + bar * 4 >= length - 1) e = 1;
  // Each chord character lasts a quarter bar. One that is not a note (or
  // lies past a short line's end) silences the melodic voices there rather
  // than cueing them at rate 0.
  const std::int64_t chordPos = StepIndex / 16 + bar * 4;
  const float chord = chordPos >= 0 && chordPos < length ? NoteRatio(ChordLine[static_cast<std::size_t>(chordPos)]) : 0.0f;
  for (int v = 0; v < SoundingVoices; v++) {
    bool leadIn = VoiceMutedNext[v] == 0 && (e == 2 || (e == 1 && VoiceLeadIn[v] == 1));
    if (VoiceMuted[v] == 1 && !leadIn) continue;
    const float note = StepTable[v][StepIndex];
    if (note == 0.0f) continue;
    if (Voices[v].instrument != 0 && chord == 0.0f) continue;
    plat::SoundId sample = SampleFor(v, note);
    if (sample == 0) continue;
    PlayNote(v, sample, note * chord);
  }
}

void ResetMusicTables() {
  ResetMusicSamples();
  ResetSong();
  SongPlaying = SongSeed = StepMs = 0;
  NextStepMs = 0;
  StepIndex = BarInLine = BarCount = 0;
  ChordLine.clear();
  MusicSpread = 0;
  for (std::string* s : {&DrumLine1, &DrumLine2, &BassLine, &LeadLine, &AccompanyLine}) s->clear();
  for (auto& row : StepTable)
    for (float& f : row) f = 0;
  for (int& i : InstrumentChoice) i = 0;
  for (int v = 0; v < MusicVoices; v++) VoiceMuted[v] = VoiceMutedNext[v] = VoiceLeadIn[v] = 0;
}
