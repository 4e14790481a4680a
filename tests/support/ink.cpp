/*
 * Decides which back-buffer pixels are ink. Each pixel's offset from the paper colour is projected
 * onto the paper-to-ink vector. PaperOf picks the paper as the box's commonest colour, and
 * RightmostInk and InkPixels scan the box with IsInk against it.
 */
#include "support/ink.h"

#include <cmath>
#include <map>

#include "platform/headless.h"

namespace {

// How far off the paper-to-ink line a pixel may be, per channel, for the
// rounding of blends.
constexpr float Slack = 6.0f;

std::uint32_t At(int x, int y) { return headless::PixelAt(static_cast<float>(x), static_cast<float>(y)); }

float Channel(std::uint32_t rgb, int shift) { return static_cast<float>((rgb >> shift) & 0xFF); }

}  // namespace

bool IsInk(std::uint32_t pixel, std::uint32_t ink, std::uint32_t paper) {
  // Equal colours would make dd zero and the division below meaningless.
  if (ink == paper) return false;
  float d[3], v[3];
  float dd = 0, dv = 0;
  for (int c = 0; c < 3; c++) {
    d[c] = Channel(ink, 16 - 8 * c) - Channel(paper, 16 - 8 * c);
    v[c] = Channel(pixel, 16 - 8 * c) - Channel(paper, 16 - 8 * c);
    dd += d[c] * d[c];
    dv += d[c] * v[c];
  }
  // cover is how far along the paper-to-ink line the pixel lies. With black paper, white ink and
  // pixel 0x808080, each d is 255 and each v is 128, so cover is 128/255, about 0.50, and the
  // residuals are near 0.
  float cover = dv / dd;
  // Under half cover is not ink. The 1.1 bound lets a blend overshoot the ink a little.
  if (cover < 0.5f || cover > 1.1f) return false;
  for (int c = 0; c < 3; c++)
    if (std::fabs(v[c] - cover * d[c]) > Slack) return false;
  return true;
}

std::uint32_t PaperOf(PixelBox box) {
  std::map<std::uint32_t, int> counts;
  for (int y = box.y0; y < box.y1; y++)
    for (int x = box.x0; x < box.x1; x++) counts[At(x, y)]++;
  std::uint32_t paper = 0;
  int most = 0;
  // The map iterates in ascending colour and the test is strict, so on a tie the lowest colour
  // wins. An empty box gives 0.
  for (const auto& [colour, n] : counts)
    if (n > most) {
      most = n;
      paper = colour;
    }
  return paper;
}

int RightmostInk(std::uint32_t ink, PixelBox box) {
  std::uint32_t paper = PaperOf(box);
  int right = -1;
  for (int y = box.y0; y < box.y1; y++)
    for (int x = box.x0; x < box.x1; x++)
      if (x > right && IsInk(At(x, y), ink, paper)) right = x;
  return right;
}

int InkPixels(std::uint32_t ink, PixelBox box) {
  std::uint32_t paper = PaperOf(box);
  int n = 0;
  for (int y = box.y0; y < box.y1; y++)
    for (int x = box.x0; x < box.x1; x++)
      if (IsInk(At(x, y), ink, paper)) n++;
  return n;
}
