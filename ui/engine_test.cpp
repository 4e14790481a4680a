#include "ui/engine_test.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "base/display_state.h"
#include "base/log.h"
#include "config/setup_file.h"
#include "platform/display.h"
#include "platform/random.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/overlay.h"

int TargetFrameRate = 60;

namespace {

void DrawLogos(float p) {
  SetDrawScale(1.5f);
  plat::DrawImage(FamilyLogo, 0.3f * W * p, 0.3f * H, 0);
  plat::DrawImage(CommunityLogo, W - 0.3f * W * p, H - 0.3f * H, 0);
  SetDrawScale(1);
}

constexpr int FramesPerStep = 8;

// One load step: frames of n invisible sprites; ms gets each frame's time.
void DrawLoadStep(int n, int scale, std::int32_t (&ms)[FramesPerStep]) {
  for (int f = 0; f < FramesPerStep; f++) {
    std::uint32_t start = FrameStartMs;
    BeginFrame(1);
    ResetDrawState();
    DrawBackdrop();
    DrawLogos(1);
    // Invisible (alpha 0) but as costly as any sprite, and outside the
    // budget, which is what is being measured.
    for (int i = 0; i <= n; i++) {
      SetDrawRotation(static_cast<float>(plat::RandInt(1, 360)));
      SetDrawColour(0, 0, 0, 0);
      SetDrawScale(static_cast<float>(scale), static_cast<float>(scale));
      int y = plat::RandInt(1, H);
      int x = plat::RandInt(1, W);
      plat::DrawImage(IconSheetCrisp, static_cast<float>(x), static_cast<float>(y), 0);
    }
    EndFrame(0);
    ms[f] = static_cast<std::int32_t>(FrameStartMs - start);
  }
}

// Whether one frame took more than twice the median of the others. Only the
// longest frame can, as it has the smallest median of the rest.
bool HadStall(const std::int32_t (&ms)[FramesPerStep]) {
  std::int32_t sorted[FramesPerStep];
  std::copy(std::begin(ms), std::end(ms), sorted);
  std::sort(std::begin(sorted), std::end(sorted));
  std::int32_t othersMedian = sorted[(FramesPerStep - 1) / 2];
  return sorted[FramesPerStep - 1] > 2 * othersMedian;
}

}  // namespace

void ResetEngineTest() { TargetFrameRate = 60; }

void EngineTest(int target, int scale) {
  OverlayOn = 0;
  if (Settings[setting::FrameSkip] == 1) target = 30;
  TargetFrameRate = target;
  DrawLimits[1] = 500;
  DrawLimits[2] = 500;
  DrawLimits[3] = 250;
  int best = 0;
  RenderUnshownFrames = 1;
  LogLine("Starting Engine Test");
  LogLine("Aiming for " + std::to_string(target) + "," + std::to_string(scale));

  for (int k = 500; k <= 15000; k += 500) {
    BeginFrame(1);
    ResetDrawState();
    DrawBackdrop();
    float p = ClampFloat(k / 500.0f / 15.0f - 1.0f, -1, 1);
    DrawLogos(p);
    EndFrame(0);
  }

  for (int n = 500; n <= 20000; n += 500) {
    std::int32_t ms[FramesPerStep];
    DrawLoadStep(n, scale, ms);
    // A single frame the machine stalled on (another program, the system)
    // must not decide: the step is measured once more, and that counts.
    if (HadStall(ms)) DrawLoadStep(n, scale, ms);
    int r = FrameRate;
    if (r >= target - 2 && n > 500) best = n;
    if (r <= target - 2 && n > 500) n = 20000;
  }

  RenderUnshownFrames = 0;
  LogLine("Test Complete");
  DrawLimits[1] = static_cast<int>(best * 0.4);
  DrawLimits[2] = static_cast<int>(best * 0.4);
  DrawLimits[3] = static_cast<int>(best * 0.2);
  LogLine("");
  LogLine("Engine Test Results");
  LogLine("");
  LogLine("\tMaximum Sprites Allowed for " + std::to_string(target) + " Frames Per Second");
  LogLine("\tMain sprites : " + std::to_string(DrawLimits[1]));
  LogLine("\tGlowy Sprites : " + std::to_string(DrawLimits[2]));
  LogLine("\tParticles : " + std::to_string(DrawLimits[3]));
  LogLine("");
  if (DrawLimits[1] < 1000) {
    DrawLimits[1] = 1000;
    TargetFrameRate = 30;
    Settings[setting::FrameSkip] = 1;
  }
  if (DrawLimits[2] < 500) DrawLimits[2] = 500;
  if (DrawLimits[3] < 250) DrawLimits[3] = 250;
  if (TargetFrameRate == 30) LogLine("Settings Overwritten, Set to Default Lower Limits at 30fps.");
  LogLine("");
  OverlayOn = 0;
}
