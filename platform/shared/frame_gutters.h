#pragma once
// Sheets of frames drawn smoothed: each frame gets a border of its own edge
// pixels, so that a filtered draw, which reads half a pixel past the frame's
// edge, never picks up the neighbouring frame as a thin line.
#include <cstdint>
#include <vector>

namespace plat {

struct SpreadSheet {
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  // Stride of one frame in the spread sheet, border included; the frame
  // itself starts FrameGutter pixels into its cell.
  int cellW = 0, cellH = 0;
};
constexpr int FrameGutter = 1;

// The frames of a sheet of w by h pixels, cols x rows of frameW by frameH,
// each copied into its own cell with its edge pixels repeated once around
// it. Pixels right of or below the last whole frame are left out.
SpreadSheet SpreadFrames(const std::vector<std::uint32_t>& px, int w, int h, int frameW, int frameH);

}  // namespace plat
