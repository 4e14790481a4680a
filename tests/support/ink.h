#pragma once
// Finding text of a given colour in the headless back buffer. Small
// anti-aliased strokes rarely cover a whole pixel, so a pixel counts as ink
// when it lies on the blend from the region's paper (its most common
// colour) towards the ink colour, at least half way, and not off that line
// towards some other colour.
#include <cstdint>

struct PixelBox {
  int x0, y0, x1, y1;  // x1 and y1 are past the end
};

// Whether pixel is ink over paper at half cover or more (0xRRGGBB each).
bool IsInk(std::uint32_t pixel, std::uint32_t ink, std::uint32_t paper);
// The most common colour of the box in the back buffer.
std::uint32_t PaperOf(PixelBox box);
// Rightmost column of the box holding an ink pixel, or -1.
int RightmostInk(std::uint32_t ink, PixelBox box);
// How many pixels of the box are ink.
int InkPixels(std::uint32_t ink, PixelBox box);
