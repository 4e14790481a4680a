#pragma once
// The game's pictures: the playfield's cells, the player, the flames above
// fire cells, the air bar and the end texts.
#include <list>

// One flame rising from a fire cell.
struct me {
  float x = 0, y = 0;  // centre on the screen
  float s = 0;         // scale and alpha; 0.8 when made
  int n = 0;           // frame of the flame sheet
  float rot = 0;       // degrees
  float rotgo = 0;     // degrees turned each frame
  float ygo = 0;       // units risen each frame
};

// Flames, newest first.
extern std::list<me> FlameList;

// Drawing scale of a 128-unit cell, set when a game starts.
extern float CellScaleX, CellScaleY;
// Screen position of the playfield's top-left corner, worked out each frame.
extern int PlayfieldLeft, PlayfieldTop;

// The scales for the current virtual screen.
void SetCellScales();
void ComputePlayfield();
// The top-left corner of a cell on the screen.
int CellX(int col);
int CellY(int row);

// The hazard kind (5, 6 or 7) lit at this PhaseCounter.
int LitHazardKind(int phase);

// Draws every cell; each fire cell adds a flame unless spawn is false.
void DrawCells(bool spawn);
// Draws the player in his health colour, flickering while protected.
void DrawPlayer();
// Moves, draws and retires the flames.
void UpdateFlames();
// Draws the flames where they are, without moving them.
void DrawFlames();
void DrawAirBar();
// "Game Over" with its two rims, and the reason below it.
void DrawEndTexts(int reason);

void ResetPlayfield();
