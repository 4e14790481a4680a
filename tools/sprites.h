#pragma once
// The game's own sprite sheets, drawn by code: the icon sheet shared by the
// series, the playfield tiles, the flames and the badges.
#include "tools/image.h"

// 64 frames of 16x16, 16 to a row.
Image MakeIconSheet();
// 16 frames of 128x128, 4 to a row: player walk 0-3, wall 4, lit hazard 5,
// gem 6, tintable wall 7, lift 8-11; 12-15 left clear.
Image MakeTileSheet();
// 16 flame pictures of 128x128, 4 to a row, bright at the heart and fading
// to black, for additive drawing.
Image MakeFlameSheet();
// 16 badges of 64x64, 4 to a row.
Image MakeBadgeSheet();
