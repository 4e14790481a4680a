#pragma once
// Score records and their text forms, shared by the game and the score
// server; free of the platform layer so that both link it.
#include <array>
#include <cstdint>
#include <list>
#include <string>

// One finished game.
struct Scores {
  std::int64_t Score = 0;
  // Date and time the game ended (see scores/dates.h).
  std::int64_t Timestamp = 0;
  // Bit k - 1 is badge k, k = 1..16.
  std::int32_t Badges = 0;
  std::string Name;
  // Per-game result slots 1..30; element 0 stays 0; element 30 equal to 1
  // marks a completed game.
  std::array<std::int32_t, 31> Best{};
  // The table the record belongs to: level, mode and flags. Local records
  // have GameMode >= 0; online ones hold the complement of the mode, so
  // they are always negative.
  std::int32_t Level = 0;
  std::int32_t GameMode = 0;
  std::int32_t GameFlags = 0;
  // 1 when the player abandoned the game.
  std::int32_t Quit = 0;

  // Negative when this record is newer than other, positive when older, 0
  // for equal timestamps; sorting ascending puts the newest first.
  int Compare(const Scores& other) const;
};

// Ordered lists that own their records; a record keeps its address while it
// is in a list, so tables may point at it.
using ScoreList = std::list<Scores>;

// Key of the account line, fixed per game.
constexpr char GameCode[] = "Q7TW2M9R";
// Separates a record's fields from its 30 Best values. Its fifth character
// is code 167, one byte in the file.
constexpr char BestsMarker[] = "~[+=\xA7" "!Q58mY2#";
static_assert(sizeof BestsMarker == 14, "BestsMarker is 13 bytes");

// Stable sort by Compare: newest first, equal timestamps in the order added.
void SortScores(ScoreList& list);

// Score|Name|Badges|Timestamp|Level|GameMode|GameFlags|Quit in decimal.
std::string RecordLine(const Scores& record);
// Best elements 1..30 in decimal joined by "|".
std::string BestsLine(const Scores& record);
// A record from a RecordLine and a BestsLine, as the file is read: the name
// trimmed, 32-bit fields made non-negative, missing or bad numbers 0.
Scores RecordFromText(const std::string& recordLine, const std::string& bestsLine);
