/*
 * Builds level text for the game's tests. It also resets the tables the rules read: the shared
 * tables, the default bindings and the effect sounds.
 */
#include "support/level_fixture.h"

#include "app/reset.h"
#include "audio/sfx.h"
#include "config/controls.h"
#include "platform/headless.h"

std::string BoxLevel(const std::vector<std::pair<int, std::string>>& rows) {
  std::string text;
  for (int r = 0; r < 19; r++) {
    std::string line = (r == 0 || r == 18) ? "1111111111111111" : "1000000000000001";
    // If a row number is given twice, the later entry wins.
    for (const auto& [row, given] : rows)
      if (row == r) line = given;
    // Each row ends in CR LF.
    text += line + "\r\n";
  }
  return text;
}

std::string LevelFile(const std::vector<std::string>& levels) {
  std::string text;
  // Every level, the last one included, is followed by a line of 16 dashes.
  for (const std::string& l : levels) text += l + "----------------\r\n";
  return text;
}

void ResetGameTables() {
  ResetProgram();
  StoreDefaultBindings();
  ResetSfxTables();
  // Each effect from 2 to 9 gets its own sound, so recorded audio can show which effect was cued.
  for (int e = 2; e <= 9; e++) SfxSounds[e] = headless::MakeSound(50);
}
