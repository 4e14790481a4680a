#pragma once
// The display as it is open now: the modes on offer, the virtual resolution
// every drawing formula uses, and the size actually opened.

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

// Start values, as before the first display opens.
void ResetDisplayTables();
