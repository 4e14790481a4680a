#include "audio/song.h"

#include "base/text.h"
#include "platform/files.h"
#include "platform/random.h"

std::string SongPatterns[5][1000];
int SongPatternCount[5];
int SongStretch[5];

namespace {

constexpr const char* SectionNames[5] = {"[DRUMS", "[CHORDS", "[BASS", "[MELODY", "[ACCOMPANY"};

struct StretchEnding {
  const char* ending;
  int mode;
};
constexpr StretchEnding StretchEndings[] = {
    {"FALSE", StretchFalse},
    {"RANDOM", StretchRandom},
    {"RANDOM+", StretchRandomPlus},
    {"DOUBLE", StretchDouble},
};

// A keyboard's layout: the bottom letter row is the octave below "q" with
// its sharps on the row above, the top letter row goes on upward with the
// sharps on the digit row. Each step is one equal-tempered semitone.
struct Note {
  char c;
  float ratio;
};
constexpr Note NoteTable[] = {
    {'s', 0.5295f}, {'x', 0.561f}, {'d', 0.5945f}, {'c', 0.63f},  {'v', 0.6675f}, {'g', 0.707f},
    {'b', 0.749f},  {'h', 0.7935f}, {'n', 0.841f}, {'j', 0.891f}, {'m', 0.944f},  {'q', 1.0f},
    {'2', 1.059f},  {'w', 1.122f},  {'3', 1.189f}, {'e', 1.26f},  {'r', 1.335f},  {'5', 1.414f},
    {'t', 1.498f},  {'6', 1.587f},  {'y', 1.682f}, {'7', 1.782f}, {'u', 1.888f},  {'i', 2.0f},
    {'9', 2.118f},  {'o', 2.244f},  {'0', 2.378f}, {'p', 2.52f},  {'[', 2.67f},   {'=', 2.828f},
    {']', 2.996f},
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Without(const std::string& text, char drop) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != drop) out += c;
  return out;
}

}  // namespace

SongFileRead ReadSongFile(const std::string& path) {
  std::string text;
  SongFileRead outcome = SongFileRead::Missing;
  // The size is checked before the file is read; text stays empty unless
  // it was read whole.
  switch (plat::ReadFileWithin(path, MaxSongFileBytes, text)) {
    case plat::ReadOutcome::Read: outcome = SongFileRead::Read; break;
    case plat::ReadOutcome::TooLarge: outcome = SongFileRead::TooLarge; break;
    case plat::ReadOutcome::Missing:
      outcome = plat::FileType(path) == 2 ? SongFileRead::Unreadable : SongFileRead::Missing;
      break;
    case plat::ReadOutcome::Failed: outcome = SongFileRead::Unreadable; break;
  }
  // The counts are cleared even when there is no file.
  ReadSongText(text);
  return outcome;
}

std::string SongFileProblem(SongFileRead outcome, const std::string& path) {
  switch (outcome) {
    case SongFileRead::Read: return "";
    case SongFileRead::Missing: return "No song file : " + path;
    case SongFileRead::TooLarge:
      return "Song file larger than " + std::to_string(MaxSongFileBytes >> 10) + " KB, not played : " + path;
    case SongFileRead::Unreadable: return "Song file cannot be read : " + path;
  }
  return "";
}

void ReadSongText(const std::string& text) {
  for (int p = 0; p < 5; p++) {
    SongPatternCount[p] = 0;
    SongStretch[p] = StretchNotSet;
  }
  int part = -1;
  for (const std::string& raw : SplitLines(text)) {
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    const std::string upper = Upper(line);
    if (line[0] == '[') {
      // A section nobody knows leaves the current part as it was.
      const std::string name = Without(upper, ']');
      for (int p = 0; p < 5; p++)
        if (name == SectionNames[p]) part = p;
    } else if (upper.compare(0, 7, "STRETCH") == 0 && part >= 0) {
      for (const StretchEnding& s : StretchEndings)
        if (EndsWith(upper, s.ending)) SongStretch[part] = s.mode;
    } else if (line[0] == '"' && part >= 0) {
      // Spaces between the quotes are steps of silence.
      int n = ++SongPatternCount[part];
      if (n <= MaxStoredPatterns) SongPatterns[part][n] = Without(line, '"').substr(0, MaxPatternSteps);
    }
  }
}

float NoteRatio(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const Note& n : NoteTable)
    if (n.c == c) return n.ratio;
  return 0.0f;
}

std::string Stretch(const std::string& pattern) {
  std::string out;
  out.reserve(pattern.size() * 2);
  for (char c : pattern) {
    out += c;
    out += ' ';
  }
  return out;
}

// Patterns past the 998th were never kept, so a pick stays among those that were.
std::string PickStoredPattern(int part, std::int32_t seed, std::int64_t discards) {
  plat::SeedRnd(seed);
  for (; discards > 0; discards--) plat::RandInt(0, 1000);
  if (part < 0 || part > 4) return "";
  int stored = SongPatternCount[part] < MaxStoredPatterns ? SongPatternCount[part] : MaxStoredPatterns;
  if (stored < 1) return "";
  return SongPatterns[part][plat::RandInt(1, stored)];
}

std::string StretchAsPartSays(int part, std::string pattern) {
  const int r = plat::RandInt(0, 2);
  const int mode = part >= 0 && part <= 4 ? SongStretch[part] : StretchFalse;
  if ((mode > 0 && r > 0) || mode < 0) pattern = Stretch(pattern);
  if ((mode == StretchRandomPlus && r == 2) || mode == StretchDouble) pattern = Stretch(pattern);
  return pattern;
}

void ResetSong() {
  for (int p = 0; p < 5; p++) {
    for (std::string& s : SongPatterns[p]) s.clear();
    SongPatternCount[p] = 0;
    SongStretch[p] = 0;
  }
}
