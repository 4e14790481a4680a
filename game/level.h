#pragma once
// The level file and the grid of the level being played.

// Cells of the playfield (16 by 19 used).
extern int LevelGrid[1000];

void ResetLevelGrid();
