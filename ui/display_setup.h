#pragma once
// Opening the display: modes, back end, window or full screen, the virtual
// resolution, and the marker file that catches a back end that crashes.
#include "base/display_state.h"

// Opens (or reopens) the display from the settings, loads every asset and
// runs the engine test. Ends the process with exit code 1 when no renderer
// at all can be made, after saving the set-up and score files when a display
// was open before.
void ApplyGraphicsSettings();

// Deletes the marker file: the program is leaving under control, which is
// not a crash, even in the middle of opening the display.
void DropCrashMarker();
