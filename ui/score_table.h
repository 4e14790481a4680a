#pragma once
// The score panel of the title screen: the best 25 of the current table, a
// chart of the recent games, and the details of the record under the
// pointer. One routine draws it for the local list and for the online one.
#include "scores/ranking.h"

// Places 1..25 of the table drawn last; empty places are null.
extern Scores* TopPlaces[50];
// Badge positions shown in the details box.
extern int NumBadges;
// The last click: n for the n-th point of the chart, 1000 + p for place p
// of the ranking, 0 for none.
extern int SelectedIndex;
// Horizontal scroll of the chart, 0..1000 pixels.
extern int ChartScroll;
// The record shown in the details box this frame, or null.
extern Scores* HighlightedScore;

// The panel at x, width w for the table mode, level and flags; show 0 only
// ranks (the local instance keeps LocalBest), show 1 also draws, prunes old
// records and takes the pointer.
void DrawLocalTable(int x, int w, int mode, int level, int flags, int show);
// The same over the online records; mode is the complement of the table's.
void DrawOnlineTable(int x, int w, int mode, int level, int flags, int show);

void ResetScoreTable();
