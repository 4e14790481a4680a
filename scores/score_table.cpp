#include "scores/score_table.h"

Scores* TopPlaces[50];
int NumBadges = 16;

void ResetScoreTable() {
  for (Scores*& s : TopPlaces) s = nullptr;
}
