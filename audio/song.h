#pragma once
// Song files: alternative patterns for five parts, read from a small text
// file, and the pickers that choose among them reproducibly from the song's
// seed and the bar counters.
#include <string>

// Parts, in the order they are stored.
constexpr int DrumPart = 0;
constexpr int ChordPart = 1;
constexpr int BassPart = 2;
constexpr int MelodyPart = 3;
constexpr int AccompanyPart = 4;

// Patterns numbered 1..998 in file order per part; later ones are counted
// but not kept.
constexpr int MaxStoredPatterns = 998;
extern std::string SongPatterns[5][1000];
// Pattern lines counted per part (may exceed MaxStoredPatterns).
extern int SongPatternCount[5];

// Stretch modes, as the song file's "Stretch =" line sets them.
constexpr int StretchNotSet = -1;
constexpr int StretchFalse = 0;
constexpr int StretchRandom = 1;
constexpr int StretchRandomPlus = 2;
constexpr int StretchDouble = -2;
extern int SongStretch[5];

// Clears the counts and stretch modes, then reads the file at path (for a
// song, "music/" + name + ".ini"). False when there is no such file; the
// counts are cleared either way.
bool ReadSongFile(const std::string& path);
// Reads song text into the tables, on top of what they hold.
void ReadSongText(const std::string& text);

// The playback-rate ratio of a note character against "q"; 0 for anything
// that is not a note (including "z" and a space).
float NoteRatio(char c);

// The pattern with a space after each of its characters.
std::string Stretch(const std::string& pattern);

// One pattern of a part, stretched as the part's mode says; "" when the
// part has none. Reseeds the shared random generator from SongSeed,
// BarInLine, BarCount and salt.
std::string PickPattern(int part, int salt);
// One chord line, never stretched.
std::string PickChordLine(int salt);

void ResetSong();
