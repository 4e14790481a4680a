#include "support/engine_state.h"

#include "config/setup_file.h"
#include "core/assets.h"
#include "core/display_setup.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/settings_panel.h"

void ResetEngineTables() {
  StoreDefaultSettings();
  ResetDisplayTables();
  ResetDrawTables();
  ResetFrameState();
  ResetAssets();
  ResetSettingsPanel();
}
