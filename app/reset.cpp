#include "app/reset.h"

#include "app/startup.h"
#include "app/title_screen.h"
#include "audio/sequencer.h"
#include "audio/sfx.h"
#include "base/display_state.h"
#include "base/log.h"
#include "base/title_line.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "game/demo.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/movement.h"
#include "game/playfield.h"
#include "online/score_requests.h"
#include "scores/ranking.h"
#include "scores/score_file.h"
#include "scores/scramble.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/engine_test.h"
#include "ui/frame.h"
#include "ui/panel_state.h"
#include "ui/popups.h"
#include "ui/score_table.h"

// Each module resets what it owns; a module with state of its own and no
// call here is a fault that tests/app/reset_test.cpp reports.
void ResetProgram() {
  // base
  ResetLog();
  ResetTitleLine();
  ResetDisplayTables();
  // config
  ResetSetupFile();
  ResetControls();
  // audio
  ResetMusicTables();
  ResetSfxTables();
  // scores
  ResetScoreLists();
  ResetScramble();
  BuildDefaultKey();
  ResetRanking();
  // online
  ResetOnlineState();
  // ui
  ResetDrawTables();
  ResetAssets();
  ResetFrameTables();
  ResetPanelState();
  ResetPopups();
  ResetEngineTest();
  ResetScoreTable();
  // game
  ResetLevelGrid();
  ResetGameState();
  ResetMovement();
  ResetPlayfield();
  ResetDemo();
  // app
  ResetStartup();
  ResetTitleState();
  FillAboutLines();
}
