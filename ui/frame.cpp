#include "ui/frame.h"

#include <cmath>
#include <cstdint>

#include "audio/sequencer.h"
#include "base/clock.h"
#include "config/setup_file.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/input_script.h"
#include "platform/keys.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/exit_screen.h"
#include "ui/popups.h"
#include "ui/saving.h"
#include "ui/screenshot.h"
#include "ui/settings_panel.h"

FrameStepWatcher WatchFrameSteps = nullptr;
int RenderUnshownFrames = 0;

namespace {

// EndFrame calls running now; more than one when a step runs frames of its
// own (the pause menu, or the engine test after "Apply").
int FrameDepth = 0;

// What one EndFrame call carries from step to step.
struct FrameEnd {
  int showPointer;
  PauseChoice pause;
};

// The signed time since the previous frame, safe across the clock's wrap.
std::int32_t SinceFrameStart() { return static_cast<std::int32_t>(NowMs() - FrameStartMs); }

// Tab opens or closes the settings panel; the set-up file is saved on both.
void SettingsKeyStep() {
  if (plat::KeyHit(key::Tab)) {
    SettingsOpen = 1 - SettingsOpen;
    SaveSetupTelling();
  }
}

// The overlay, pointer and notices draw at scale 1.5 from a clean state.
void StartOverlayDrawing() {
  ResetDrawState();
  SetDrawScale(1.5f, 1.5f);
  plat::SetFont(SystemFonts[1]);
}

// The pointer image's top-left corner sits on the pointer.
void DrawPointer(int showPointer) {
  if (showPointer == 1 || SettingsOpen == 1) {
    SetDrawColour(255, 255, 255);
    plat::DrawImage(IconSheet, plat::MouseX() + 12, plat::MouseY() + 12, 63);
  }
}

// Waits until 14.67 ms have passed since the last frame: the loop holds 60
// frames per second without spinning a core. The clock counts whole
// milliseconds, so the wait ends at the first whole millisecond past it:
// one sleep rounded up to that reaches it, and 1 ms sleeps make up for a
// sleep cut short. An idle frame wakes the program once rather than fifteen
// times; there is always at least one sleep. The renderer draws the frame
// meanwhile, so a frame costs the longer of its drawing and the wait rather
// than both. A frame that frame skip will not show is never handed over:
// the next frame's clearing drops it.
void PaceFrame() {
  constexpr double Due = 1000.0 / 60 - 2;
  if (FrameShown() || RenderUnshownFrames == 1) plat::FlushDrawing();
  std::int32_t left = static_cast<std::int32_t>(std::ceil(Due - SinceFrameStart()));
  plat::SleepMs(left < 1 ? 1 : left > 15 ? 15 : left);
  while (SinceFrameStart() < Due) plat::SleepMs(1);
}

// With frame skip on, odd frames are computed but never shown.
void PresentFrame() {
  if (FrameShown()) plat::Flip(false);
}

// The newest frame weighs a third in the smoothed rate.
void MeasureFrameRate() {
  std::int32_t d = SinceFrameStart();
  if (d < 1) d = 1;
  FrameRate = (1000 / d + 2 * FrameRate) / 3;
  FrameStartMs = NowMs();
}

struct FrameStep {
  const char* name;
  void (*run)(FrameEnd&);
};

// The frame's steps in the order they run. Drawing order on the presented
// image, bottom to top: the caller's frame, pop-ups, settings panel, overlay,
// pointer, notices.
constexpr FrameStep FrameSteps[] = {
    {"events", [](FrameEnd&) { plat::PollEvents(); }},
    {"pop-ups", [](FrameEnd&) { UpdatePopups(); }},
    {"settings key", [](FrameEnd&) { SettingsKeyStep(); }},
    {"heap sample", [](FrameEnd&) {
       if (FrameParity == 1) SampleHeapGrowth();
     }},
    // Screenshots only of frames that will be shown; a hit in a skipped
    // frame stays pending until the next shown one. The pause step keeps
    // Escape seen in a skipped frame the same way.
    {"screenshot key", [](FrameEnd&) {
       if (FrameShown() && plat::KeyHit(key::F11)) TakeScreenshot();
     }},
    {"pause key", [](FrameEnd& f) { f.pause = PauseKeyStep(); }},
    {"settings panel", [](FrameEnd&) { SettingsScreen(); }},
    {"overlay", [](FrameEnd&) {
       StartOverlayDrawing();
       OverlayStep();
     }},
    {"pointer", [](FrameEnd& f) { DrawPointer(f.showPointer); }},
    {"sample pointer", [](FrameEnd&) { SamplePointer(); }},
    {"pacing", [](FrameEnd&) { PaceFrame(); }},
    {"music", [](FrameEnd&) { UpdateMusic(); }},
    {"notices", [](FrameEnd&) { DrawNotices(); }},
    {"present", [](FrameEnd&) { PresentFrame(); }},
    {"frame rate", [](FrameEnd&) { MeasureFrameRate(); }},
    {"parity", [](FrameEnd&) { FrameParity = 1 - FrameParity; }},
    // Input for the next frame's drawing.
    {"events", [](FrameEnd&) { plat::PollEvents(); }},
    // A recorded run being played or noted moves on to its next frame.
    {"input script", [](FrameEnd&) { plat::NextInputFrame(); }},
    {"close", [](FrameEnd&) { CloseUpWhenAsked(); }},
};

}  // namespace

void ResetFrameTables() {
  ResetFrameState();
  ResetNotices();
  ResetOverlay();
  ResetPauseState();
  FrameDepth = 0;
  RenderUnshownFrames = 0;
  WatchFrameSteps = nullptr;
}

PauseChoice EndFrame(int showPointer) {
  FrameEnd frame{showPointer, PauseNone};
  FrameDepth++;
  for (const FrameStep& step : FrameSteps) {
    if (WatchFrameSteps) WatchFrameSteps(step.name, FrameDepth);
    step.run(frame);
  }
  FrameDepth--;
  return frame.pause;
}
