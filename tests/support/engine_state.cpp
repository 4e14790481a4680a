#include "support/engine_state.h"

#include "config/setup_file.h"
#include "core/assets.h"
#include "core/display_setup.h"
#include "game/game_loop.h"
#include "game/level.h"
#include "game/movement.h"
#include "game/playfield.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/popups.h"

void ResetEngineTables() {
  StoreDefaultSettings();
  ResetDisplayTables();
  ResetDrawTables();
  ResetFrameState();
  ResetAssets();
  ResetLevelGrid();
  ResetPlayfield();
  ResetPopups();
  ResetMovement();
  ResetGameState();
}
