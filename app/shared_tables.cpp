/*
 * Brings the program's shared tables back to their start values in one pass, calling one module's
 * reset after another; it takes and returns nothing, so callers may run it as often as they need.
 */
#include "app/shared_tables.h"

#include "app/title_screen.h"
#include "audio/sequencer.h"
#include "audio/sfx.h"
#include "base/display_state.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/movement.h"
#include "game/playfield.h"
#include "online/score_requests.h"
#include "scores/score_file.h"
#include "scores/scramble.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/engine_test.h"
#include "ui/frame.h"
#include "ui/panel_state.h"
#include "ui/popups.h"
#include "ui/score_table.h"

void ResetSharedTables() {
  ResetLevelGrid();
  ResetDrawTables();
  ResetTitleState();
  ResetOnlineState();
  // Refills the about text right after the title state is reset.
  FillAboutLines();
  ResetMusicTables();
  ResetDisplayTables();
  ResetScoreTable();
  ResetRanking();
  ResetScoreLists();
  // Controls and settings come back through their default stores rather than a Reset call.
  StoreDefaultBindings();
  StoreDefaultSettings();
  ResetSfxTables();
  BuildDefaultKey();
  ResetFrameTables();
  ResetAssets();
  ResetEngineTest();
  ResetGameState();
  ResetPlayfield();
  ResetMovement();
  ResetPopups();
  ResetPanelState();
}
