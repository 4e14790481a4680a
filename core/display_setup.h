#pragma once
// Opening the display: modes, back end, window or full screen, the virtual
// resolution, and the marker file that catches a back end that crashes.

// The display modes of 4:3, 16:9 or 16:10 shape the platform offers, each
// size once, entries 1 to count.
struct DisplayModeTable {
  int width[2500];
  int height[2500];
  int count;
};
extern DisplayModeTable DisplayModes;

// The virtual resolution all drawing uses: 1280x960, 1600x900 or 1440x900.
// W and H are the short names every drawing formula uses.
extern int W;
extern int H;
inline int& VirtualWidth = W;
inline int& VirtualHeight = H;
// Size of the display actually opened, in pixels; 800x600 before the first.
extern int DisplayWidth;
extern int DisplayHeight;
// 32, 24 or 16 for full screen; 0 for a window.
extern int ColourDepth;
// 1 once the first assets have loaded: a display is open.
extern int GraphicsOpen;

// Opens (or reopens) the display from the settings, loads every asset and
// runs the engine test. Ends the process with exit code 1 when no renderer
// at all can be made, after saving the set-up and score files when a display
// was open before.
void ApplyGraphicsSettings();

// Deletes the marker file: the program is leaving under control, which is
// not a crash, even in the middle of opening the display.
void DropCrashMarker();

void ResetDisplayTables();
