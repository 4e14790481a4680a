#include "ui/overlay.h"

#include <cstdint>
#include <string>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/frame_state.h"

int OverlayOn = 1;
long long HeapGrowthBytes = 0;

namespace {

std::uint64_t HeapBytesAtLastSample = 0;

std::string Budget(int kind) { return std::to_string(DrawCounts[kind]) + "/" + std::to_string(DrawLimits[kind]); }

void DrawOverlay() {
  SetDrawColour(255, 255, 255);
  DrawTextAt(2, 2, std::to_string(FrameRate), 0, 0);
  plat::SetFont(SystemFonts[2]);
  DrawTextAt(2, 40, "Collection : " + std::to_string(HeapGrowthBytes), 0, 0);
  DrawTextAt(2, 60, "Used Memory : " + std::to_string(plat::AllocatedBytes()), 0, 0);
  DrawTextAt(2, 80, "Drawn Images : " + Budget(1), 0, 0);
  DrawTextAt(2, 100, "Drawn Glow : " + Budget(2), 0, 0);
  DrawTextAt(2, 120, "Drawn Particles : " + Budget(3), 0, 0);
  DrawTextAt(2, 150, "Hit F12 to remove this", 0, 0);
  SetDrawScale(1.5f, 1.5f);
}

}  // namespace

// There is no garbage collector to report on; the "Collection" line shows
// instead how much the heap grew (negative: shrank) since the sample
// before, which shows a leak as a figure that stays positive. Asking the allocator costs more than the
// rest of an idle frame, so the figures are gathered only while shown.
void SampleHeapGrowth() {
  if (OverlayOn != 1) return;
  std::uint64_t now = plat::AllocatedBytes();
  HeapGrowthBytes = static_cast<long long>(now) - static_cast<long long>(HeapBytesAtLastSample);
  HeapBytesAtLastSample = now;
}

void OverlayStep() {
  if (plat::KeyHit(key::F12)) {
    OverlayOn = 1 - OverlayOn;
    // Growth is counted from the moment the overlay shows.
    if (OverlayOn == 1) HeapBytesAtLastSample = plat::AllocatedBytes();
  }
  if (OverlayOn == 1) DrawOverlay();
}

void ResetOverlay() {
  OverlayOn = 1;
  HeapGrowthBytes = 0;
  HeapBytesAtLastSample = 0;
}
