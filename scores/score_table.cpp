/*
 * Holds the title screen's table state; ResetScoreTable empties its places, selection, scroll and
 * LocalBest.
 */
#include "scores/score_table.h"

Scores* TopPlaces[50];
int NumBadges = 16;
int SelectedIndex = 0;
int ChartScroll = 0;
std::optional<Scores> LocalBest;

void ResetScoreTable() {
  for (Scores*& s : TopPlaces) s = nullptr;
  SelectedIndex = 0;
  ChartScroll = 0;
  LocalBest.reset();
}
