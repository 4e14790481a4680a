#pragma once
// The debug overlay F12 shows: frame rate, memory figures and the draw
// budgets.

// 1 while the overlay shows.
extern int OverlayOn;
// How far the heap grew (negative: shrank) between the last two samples:
// the figure of the overlay's "Collection" line.
extern long long HeapGrowthBytes;

// The heap sample EndFrame takes every second frame; it does nothing
// while the overlay is off.
void SampleHeapGrowth();
// F12 turns the overlay on or off; when on, it is drawn.
void OverlayStep();

void ResetOverlay();
