/*
 * Pads a sheet of frames for smoothed drawing. Each whole frame goes into a cell that is
 * FrameGutter pixels larger on every side, and each cell pixel takes the frame pixel nearest to
 * it. Bad sizes or too few pixels give an empty sheet.
 */
#include "platform/shared/frame_gutters.h"

#include <algorithm>

namespace plat {

SpreadSheet SpreadFrames(const std::vector<std::uint32_t>& px, int w, int h, int frameW, int frameH) {
  SpreadSheet out;
  if (w <= 0 || h <= 0 || frameW <= 0 || frameH <= 0 || px.size() < static_cast<std::size_t>(w) * h) return out;
  // Only whole frames count: a 10 by 4 sheet of 4 by 4 frames gives 2 columns and 1 row, and so a
  // 12 by 6 result.
  int cols = w / frameW, rows = h / frameH;
  out.cellW = frameW + 2 * FrameGutter;
  out.cellH = frameH + 2 * FrameGutter;
  out.w = cols * out.cellW;
  out.h = rows * out.cellH;
  out.px.assign(static_cast<std::size_t>(out.w) * out.h, 0);
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < cols; c++)
      for (int y = 0; y < out.cellH; y++) {
        // The border repeats the nearest pixel of the frame.
        int sy = r * frameH + std::clamp(y - FrameGutter, 0, frameH - 1);
        for (int x = 0; x < out.cellW; x++) {
          int sx = c * frameW + std::clamp(x - FrameGutter, 0, frameW - 1);
          out.px[static_cast<std::size_t>(r * out.cellH + y) * out.w + c * out.cellW + x] =
              px[static_cast<std::size_t>(sy) * w + sx];
        }
      }
  return out;
}

}  // namespace plat
