#pragma once
// Score records, the lists that hold them, the online account, and the
// local score file "nuscores.dat" in the game folder, whose lines are
// scrambled so that they cannot be edited by hand.
#include <cstddef>
#include <string>

#include "scores/records.h"

extern ScoreList LocalScores;
// Fetched from the score server in this run; never written to the file.
extern ScoreList OnlineScores;
extern std::string UserName;
extern std::string UserPassword;
// Name given to the next new record; the newest local record's name after
// loading, "Player" before any.
extern std::string PlayerName;
// The score table being shown and played for: mode, level and flags.
extern int TableMode;
extern int TableLevel;
extern int TableFlags;

constexpr char ScoreFileName[] = "nuscores.dat";
// The largest score file read: room for some ten thousand records, far more
// than the tables keep.
constexpr std::size_t MaxScoreFileBytes = std::size_t(4) << 20;

// Reads the score file of the current folder into LocalScores, the account
// and PlayerName; returns the number of records read. Without a readable
// file nothing changes.
int LoadScores();
// The same from the file's bytes.
int ReadScoreText(const std::string& data);
// Writes the account and LocalScores to the score file of the current
// folder; false (with the old file untouched, and a log line saying so)
// when it could not be written.
// Records another game on the same data tree saved there since this run
// last read or wrote the file are first added to LocalScores, so two games
// running at once never lose each other's scores.
bool SaveScores();
// That first step alone: adds the file's records this run has never seen
// to LocalScores; returns how many.
int MergeSavedScores();
// The bytes SaveScores writes (sorting LocalScores first).
std::string ScoreFileText();
// Empty lists and account, "Player", table 0, and no records known from the
// file, as start-up makes them.
void ResetScoreLists();

// Sets the scrambling's DefaultKey from the family, title and second-title
// texts and the game number, and traces it. Defined here, beside the
// platform calls, so that scrambling stays free of the platform layer.
void BuildDefaultKey();
