/*
 * Clears the display mode tables and opens the display from Settings.
 */
#include "core/display_setup.h"

#include "config/setup_file.h"
#include "platform/display.h"

int DisplayModeWidth[2500];
int DisplayModeHeight[2500];
int DisplayModeCount = 0;
int W = 1280;
int H = 960;
int DisplayWidth = 0;

void ResetDisplayTables() {
  for (int i = 0; i < 2500; i++) DisplayModeWidth[i] = DisplayModeHeight[i] = 0;
  DisplayModeCount = 0;
}

void ApplyGraphicsSettings() {
  // Settings 5, 6, 1 and 3 are width, height, full screen (depth 32, else 0) and back end; a
  // failed open changes nothing here.
  if (!plat::OpenDisplay(Settings[5], Settings[6], Settings[1] ? 32 : 0, 60, Settings[3])) return;
  DisplayWidth = Settings[5];
  plat::SetVirtualResolution(W, H);
}
