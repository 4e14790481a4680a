#pragma once
// Opening the display: modes, back end, window or full screen, the virtual
// resolution.

// The display modes the platform offers, from 1.
extern int DisplayModeWidth[2500];
extern int DisplayModeHeight[2500];
extern int DisplayModeCount;

// The virtual resolution all drawing uses.
extern int W;
extern int H;
// Width of the display actually opened, in pixels.
extern int DisplayWidth;

// Opens (or reopens) the display from the settings, loads every asset and
// runs the engine test.
void ApplyGraphicsSettings();

void ResetDisplayTables();
