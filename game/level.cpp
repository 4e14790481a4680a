#include "game/level.h"

int LevelGrid[1000];

void ResetLevelGrid() {
  for (int& c : LevelGrid) c = 0;
}
