#include "ui/frame.h"

#include "core/startup.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "ui/exit_screen.h"

std::uint32_t FrameStartMs = 0;
int PauseState = 0;

void ResetFrameState() {
  FrameStartMs = NowMs();
  PauseState = 0;
}

void EndFrame(int) {
  plat::PollEvents();
  if (plat::CloseRequested()) CloseUp();
  // Hold the loop to 60 frames per second, giving the processor away
  // between polls rather than spinning.
  while (static_cast<std::int32_t>(NowMs() - FrameStartMs) < 16) plat::SleepMs(1);
  plat::Flip(false);
  FrameStartMs = NowMs();
  plat::PollEvents();
}
