#pragma once
// The score tables drawn on the title screen, and name entry.
#include <optional>

#include "scores/score_file.h"

// The best record of each place of the table being drawn.
extern Scores* TopPlaces[50];
// Frames in the badge sheet.
extern int NumBadges;
// The highlighted row and the chart's scroll position of the table.
extern int SelectedIndex;
extern int ChartScroll;

// Place 1 of the last local ranking that had a record: the record offered
// to the score server. A copy, so that reloading or pruning the local list
// cannot leave it pointing at a record that is gone; never cleared during
// a run.
extern std::optional<Scores> LocalBest;

void ResetScoreTable();
