/*
 * Holds the settings panel's shared state and restores its start values.
 */
#include "ui/panel_state.h"

int PlayerSlots = 4;
int PanelOffset = PanelHidden;

void ResetPanelState() {
  PlayerSlots = 4;
  PanelOffset = PanelHidden;
}
