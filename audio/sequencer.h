#pragma once
// The music sequencer: plays a song as an endless piece on five voices (two
// drum voices, bass, lead, accompaniment) on channel slots 0 to 4. At every
// chord line it picks new patterns, instruments and silent voices; a voice
// that joins in the next line may lead in at the end of this one.
#include <cstdint>
#include <string>

#include "audio/song.h"

// ---- State (0 or empty at start-up) ----
extern int SongPlaying;
extern int SongSeed;
extern int StepMs;                // milliseconds per step, 64 steps to a bar
extern std::uint32_t NextStepMs;  // the next step is due once the clock passes it
extern int StepIndex;             // 0..63 within the bar
extern int BarInLine;             // bar within the chord line, from 1
extern int BarCount;              // bars since the song started, from 0
extern std::string ChordLine;     // four chords to a bar
extern float MusicSpread;         // stereo spread of the side voices
extern std::string DrumLine1, DrumLine2, BassLine, LeadLine, AccompanyLine;
// The current bar, a row per voice: rows 0 and 1 drum numbers, 2 to 4 note
// ratios (0 where the voice has no note).
extern float StepTable[5][64];
// Instrument numbers for bass, lead and accompaniment (entries 1 to 3).
extern int InstrumentChoice[5];
// Per voice: silent in this chord line; silent in the next one; and the
// length of its lead-in (1: 16 steps, 2: 8 steps). Drawn for 20 voices,
// of which 0 to 4 sound.
extern int VoiceMuted[20];
extern int VoiceMutedNext[20];
extern int VoiceLeadIn[20];

// The salts that keep the parts' picks apart.
constexpr int DrumSalt1 = 3;
constexpr int DrumSalt2 = 7;
constexpr int BassSalt = 13;  // also the chord line's
constexpr int LeadSalt = 19;
constexpr int AccompanySalt = 29;

// Reads "music/" + name + ".ini" and starts it; a step lasts tempo / 2 ms.
// Seed -1 takes the clock. A file that is missing, too large or unreadable
// stops whatever song was playing, since its patterns have just been
// cleared; all but a missing one are logged. Returns what reading found.
SongFileRead StartSong(const std::string& name, int seed, int tempo);
// Starts the song already read into the song tables: StartSong once it
// has read its file.
void StartReadSong(int seed, int tempo);
// Stops the song and every music voice.
void StopSong();
// Set after StartSong, which puts the spread back to 0.3.
void SetMusicSpread(float spread);
// Advances the song by at most one step; returns at once with no song.
// Called once per frame.
void UpdateMusic();
// Moves to the next bar, beginning a new chord line when this one is over,
// and fills StepTable.
void NextBar();

// One pattern of a song part, stretched as the part's mode says; "" when
// the part has none. Reseeds the shared random generator from SongSeed,
// BarInLine, BarCount and salt, so a seed always gives the same piece.
std::string PickPattern(int part, int salt);
// One chord line, never stretched.
std::string PickChordLine(int salt);

// Puts every table of the music system (samples, song, sequencer) back to
// its start-up state, without freeing anything.
void ResetMusicTables();
