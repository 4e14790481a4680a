// The level file: any bytes load as a level without reading or writing
// outside the playfield's cells, with the gems counted as the grid holds
// them. The first byte picks the level number.
#include <climits>

#include "fuzz_check.h"
#include "game/level.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  int n = data[0] == 255 ? INT_MAX : 1 + data[0] % 8;
  std::string file = FuzzBytes(data + 1, size - 1);
  ResetLevelGrid();
  Health = data[0] % 6;
  int result = LoadLevelFrom(file, n);
  FUZZ_CHECK(result == 0 || result == 3);
  FUZZ_CHECK(Health >= 2 && Health <= 5);
  FUZZ_CHECK(PlayerCol == StartCol && PlayerRow == StartRow);
  int gems = 0;
  for (int i = 0; i < 1000; i++) {
    bool inside = i / 20 < GridRows && i % 20 < GridCols;
    FUZZ_CHECK(LevelGrid[i] >= 0 && LevelGrid[i] <= 9);
    FUZZ_CHECK(inside || LevelGrid[i] == 0);
    gems += LevelGrid[i] == CellGem;
  }
  FUZZ_CHECK(gems == GemsLeft);
  return 0;
}
