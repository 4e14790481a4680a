/*
 * Inserts each record of one table into places 1 to 25 as the list is scanned; the local ranking
 * also copies its place 1 into LocalBest.
 */
#include "scores/ranking.h"

std::optional<Scores> LocalBest;

namespace {

bool InTable(const Scores& s, int mode, int level, int flags) {
  return s.Level == level && s.GameMode == mode && s.GameFlags == flags;
}

}  // namespace

Ranking RankTable(ScoreList& list, int mode, int level, int flags) {
  Ranking r;
  std::int64_t maxScore = 0;
  for (Scores& s : list) {
    if (!InTable(s, mode, level, flags)) continue;
    if (s.Score > maxScore) maxScore = static_cast<std::int32_t>(s.Score);
    int empty = 0, beaten = 0;
    // Scanning down to 1 leaves the first free place and the first place scoring lower; with 500
    // and 300 held, 400 takes place 2.
    for (int p = RankedPlaces; p >= 1; p--) {
      if (!r.places[p]) empty = p;
      else if (r.places[p]->Score < s.Score) beaten = p;
    }
    int place = beaten ? beaten : empty;
    if (!place) continue;
    for (int p = RankedPlaces; p > place; p--) r.places[p] = r.places[p - 1];
    r.places[place] = &s;
  }
  r.maxScore = maxScore == 0 ? 1 : maxScore;
  return r;
}

Ranking RankLocalTable(int mode, int level, int flags) {
  Ranking r = RankTable(LocalScores, mode, level, flags);
  if (r.places[1]) LocalBest = *r.places[1];
  return r;
}

int TestBit(std::int64_t value, int n) {
  if (n < 1 || n > 64) return 0;
  // Shifting unsigned makes bit 64 of a negative value read as 1.
  return static_cast<int>((static_cast<std::uint64_t>(value) >> (n - 1)) & 1);
}

void ResetRanking() { LocalBest.reset(); }
