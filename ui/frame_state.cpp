/*
 * Holds the frame counters that EndFrame writes and other code reads. SamplePointer moves the
 * current pointer sample into the previous one before taking a new one, so readers can compare
 * positions one frame apart.
 */
#include "ui/frame_state.h"

#include "base/clock.h"
#include "platform/input.h"
#include "platform/keys.h"

int FrameParity = 0;
std::uint32_t FrameStartMs = 0;
int FrameRate = 0;
int SettingsOpen = 0;
int PointerX = 0, PointerY = 0, PrevPointerX = 0, PrevPointerY = 0;
int ClickLeft = 0, ClickRight = 0;

void SamplePointer() {
  PrevPointerX = PointerX;
  PrevPointerY = PointerY;
  PointerX = static_cast<int>(plat::MouseX());
  PointerY = static_cast<int>(plat::MouseY());
  ClickLeft = plat::MouseHit(mouse::Left);
  ClickRight = plat::MouseHit(mouse::Right);
}

void ResetFrameState() {
  FrameParity = 0;
  // Starting from the current time keeps the first frame's measured interval short instead of
  // spanning everything since the clock's zero.
  FrameStartMs = NowMs();
  FrameRate = 0;
  SettingsOpen = 0;
  PointerX = PointerY = PrevPointerX = PrevPointerY = 0;
  ClickLeft = ClickRight = 0;
}
