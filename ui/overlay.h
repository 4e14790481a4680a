#pragma once
// The debug overlay F12 shows: frame rate, memory figures and the draw
// budgets.

// 1 while the overlay shows.
extern int OverlayOn;
// What the overlay's "Collection" line shows.
extern long long CollectionFigure;

// The collection pass EndFrame runs every second frame; it does nothing
// while the overlay is off.
void CollectionPass();
// F12 turns the overlay on or off; when on, it is drawn.
void OverlayStep();

void ResetOverlay();
