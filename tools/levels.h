#pragma once
// The game's level file: the hand-drawn levels, the reading of the file the
// way the game reads it, and the rules every level must keep.
#include <string>
#include <vector>

constexpr int LevelCols = 16;
constexpr int LevelRows = 19;
constexpr int StartCol = 7;
constexpr int StartRow = 17;
constexpr int FullAir = 8100;

struct Level {
  int cell[LevelRows][LevelCols] = {};
};

// The file as written to "level.dat": 19 row lines and a separator per
// level, lines ending in CR LF.
std::string LevelFileText();

// Reads level-file text as the game does: 20 lines to a level, CR dropped,
// a line ends at LF or a zero byte, a digit gives its value and anything
// else 0. Only levels whose 19 row lines are all present are returned.
std::vector<Level> ParseLevels(const std::string& text);

struct LevelReport {
  std::vector<std::string> problems;  // empty when the level keeps every rule
  int gems = 0;
  int reachableGems = 0;
  int lifts = 0;
  int fires = 0;
  int hazards = 0;
  int estimatedFrames = 0;  // a cautious walk collecting every gem and returning
};

// Checks one level: enclosed by blocking cells, the start cell free and
// standing on support, at least one gem, every gem reachable, no place the
// player can reach but not leave again for the start cell, and a route that
// fits well inside the air supply. Reachability uses only moves a player can
// make at ease: walking, hopping up one cell with a sideways step, riding
// lifts and falling straight down.
LevelReport CheckLevel(const Level& level);

// The level as text with every cell the player can reach marked '+', for
// designing levels.
std::string ReachMap(const Level& level);
