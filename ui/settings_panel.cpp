#include "ui/settings_panel.h"

int PlayerSlots = 4;
int PanelOffset = -1000;
