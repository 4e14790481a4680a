#pragma once
// The level file and the grid of the level being played.
#include <cstddef>
#include <string>

// Cells of the playfield: 50 rows of 20 columns, cell (row, col) at
// row x 20 + col; only rows 0..18 and columns 0..15 are ever filled.
extern int LevelGrid[1000];
// Gems still to collect in the level being played.
extern int GemsLeft;
// The player's cell.
extern int PlayerCol, PlayerRow;
// Hits the player can still take, 0 to 5.
extern int Health;

constexpr int GridCols = 16;
constexpr int GridRows = 19;
constexpr int StartCol = 7;
constexpr int StartRow = 17;

// Cell kinds.
enum CellKind {
  CellEmpty = 0,
  CellWall = 1,
  CellGem = 2,
  CellTintedWall = 3,
  CellHazardFirst = 5,
  CellHazardLast = 7,
  CellFire = 8,
  CellLift = 9,
};

constexpr char LevelFileName[] = "level.dat";

// A level file holds five levels of twenty short lines; one this large is
// damaged or something else (a disk image, a link to a device).
constexpr std::size_t MaxLevelFileBytes = std::size_t(1) << 20;

// The level file's bytes, and what was wrong with it ("" when nothing): a
// missing, empty, oversized or unreadable file, a folder, or something
// that is not a file at all. Every fault reads as an empty file.
struct LevelFileText {
  std::string data;
  std::string problem;
};
LevelFileText ReadLevelFile();

// Reads level n (from 1) of "level.dat" into the grid, counts its gems, puts
// the player on the start cell and gives back 2 health (at most 5). Returns
// 3 when the file ended before or inside this level's rows, else 0. A
// missing or faulty file reads as an empty one, and what was wrong with it
// goes to the debug log.
int LoadLevel(int n);
// The same over file contents already in memory.
int LoadLevelFrom(const std::string& data, int n);

// The kind of a cell; cells outside the 16 by 19 playfield read as walls, so
// the player can never leave it and nothing reads outside the grid.
int CellAt(int row, int col);
// Sets a cell inside the playfield; others are left alone.
void SetCell(int row, int col, int kind);

void ResetLevelGrid();
