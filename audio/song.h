#pragma once
// Song files: alternative patterns for five parts, read from a small text
// file, and the note characters. The pickers that choose among the patterns
// belong to the sequencer, whose bar counters seed them.
#include <cstddef>
#include <cstdint>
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

// A song file is a few kilobytes of short patterns. Larger files are not
// read, and a pattern is cut at MaxPatternSteps, so that stretching and
// playing a song never costs much memory whatever the file holds.
constexpr std::size_t MaxSongFileBytes = std::size_t(1) << 20;
constexpr std::size_t MaxPatternSteps = 4096;

// What reading a song file found.
enum class SongFileRead { Read, Missing, TooLarge, Unreadable };
// The outcome in words, for the log and for tools.
std::string SongFileProblem(SongFileRead outcome, const std::string& path);

// Clears the counts and stretch modes, then reads the file at path (for a
// song, "music/" + name + ".ini"). Anything but Read leaves the song
// empty; the counts are cleared either way.
SongFileRead ReadSongFile(const std::string& path);
// Reads song text into the tables, replacing the song they held.
void ReadSongText(const std::string& text);

// The playback-rate ratio of a note character against "q"; 0 for anything
// that is not a note (including "z" and a space).
float NoteRatio(char c);

// The pattern with a space after each of its characters.
std::string Stretch(const std::string& pattern);

// Pattern number 1..998 of a part as the pickers draw it: reseeds the
// shared random generator with seed, throws away discards draws, then
// takes a kept pattern; "" when the part has none.
std::string PickStoredPattern(int part, std::int32_t seed, std::int64_t discards);
// The pattern stretched as the part's mode says, with one more draw.
std::string StretchAsPartSays(int part, std::string pattern);

void ResetSong();
