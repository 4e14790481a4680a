#pragma once
// The score tables drawn on the title screen, and name entry.
struct Scores;

// The best record of each place of the table being drawn.
extern Scores* TopPlaces[50];
// Frames in the badge sheet.
extern int NumBadges;
// The highlighted row and the chart's scroll position of the table.
extern int SelectedIndex;
extern int ChartScroll;

void ResetScoreTable();
