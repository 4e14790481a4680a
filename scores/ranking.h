#pragma once
// The ranking of one score table as data: its best 25 records, the highest
// score for the chart's scale, and the local best that is offered to the
// score server. The score panel draws a ranking; the online refresh submits
// its best.
#include <array>
#include <cstdint>
#include <optional>

#include "scores/score_file.h"

constexpr int RankedPlaces = 25;

struct Ranking {
  // Places 1..25; empty places are null. The records stay in their list.
  std::array<Scores*, RankedPlaces + 1> places{};
  // The highest score of the table, at least 1 so that a chart can divide.
  std::int64_t maxScore = 1;
};

// Place 1 of the last local ranking that had a record: the record offered
// to the score server. A copy, so that reloading or pruning the local list
// cannot leave it pointing at a record that is gone; never cleared during
// a run.
extern std::optional<Scores> LocalBest;

// The best 25 records of the list's table (mode, level, flags), equal
// scores in list order (the newer above).
Ranking RankTable(ScoreList& list, int mode, int level, int flags);
// The same over LocalScores; place 1, when there is one, becomes LocalBest.
Ranking RankLocalTable(int mode, int level, int flags);

// 1 when bit n - 1 of value is set (n counts from 1).
int TestBit(std::int64_t value, int n);

void ResetRanking();
