#pragma once
// Opening the display: modes, back end, window or full screen, the virtual
// resolution, and the marker file that catches a back end that crashes.
#include "core/display_state.h"

// Opens (or reopens) the display from the settings, loads every asset and
// runs the engine test. Ends the process with exit code 1 when no renderer
// at all can be made.
void ApplyGraphicsSettings();
