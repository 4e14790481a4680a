/*
 * Holds the open display's state and restores the start-up values: a 1280x960 virtual resolution,
 * an 800x600 display and no modes.
 */
#include "base/display_state.h"

DisplayModeTable DisplayModes;
int W = 1280;
int H = 960;
int DisplayWidth = 800;
int DisplayHeight = 600;
int ColourDepth = 0;
int GraphicsOpen = 0;

void ResetDisplayTables() {
  for (int i = 0; i < 2500; i++) DisplayModes.width[i] = DisplayModes.height[i] = 0;
  DisplayModes.count = 0;
  W = 1280;
  H = 960;
  DisplayWidth = 800;
  DisplayHeight = 600;
  ColourDepth = 0;
  GraphicsOpen = 0;
}
