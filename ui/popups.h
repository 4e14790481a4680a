#pragma once
// Score pop-ups: points shown where they were won, rising and fading out
// over two seconds.
#include <cstdint>
#include <list>

// One pop-up.
struct ore {
  std::int32_t n = 0;  // the points shown
  float x = 0;         // centre, virtual units
  float y = 0;
  std::int32_t t = 0;  // frames left; 120 when spawned
  std::int32_t r = 0, g = 0, b = 0;
};

// Pop-ups, oldest first.
extern std::list<ore> PopupList;
// Points of the running game; awarding points adds to it.
extern int GameScore;

// Adds n to GameScore and shows n rising from (x, y) in colour (r, g, b).
void AwardPoints(int n, int x, int y, int r, int g, int b);
// Moves, draws and retires the pop-ups; the first step of every EndFrame.
void UpdatePopups();

void ResetPopups();
