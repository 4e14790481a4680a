#include "ui/pause_menu.h"

#include <cstdint>
#include <vector>

#include "base/clock.h"
#include "base/display_state.h"
#include "base/numbers.h"
#include "base/title_line.h"
#include "config/controls.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/random.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/idle_wait.h"

int PauseState = PauseNoGame;

namespace {

// Escape was seen down while the game ran, and the menu has not opened yet.
bool EscapeSeen = false;

// The controls the menu reads, for every player.
constexpr int MenuUp = 0;
constexpr int MenuDown = 8;
constexpr int MenuFire1 = 10;
constexpr int MenuFire2 = 11;

// The scattered titles come from this seed in every frame, so they keep
// their places and colours while the whole scatter turns.
constexpr int TitleSeed = 37171650;

// Escape is released before the menu opens and before the game resumes, so
// one press neither chooses nor reopens the menu. The window stays alive
// meanwhile, and closing it still leaves through the closing screen.
void WaitForEscapeRelease() {
  while (plat::KeyDown(key::Escape)) IdleStep(5);
}

// Titles first to last of the scatter, continuing the generator's sequence.
void DrawTitles(int first, int last, float rot) {
  for (int i = first; i <= last; i++) {
    SetDrawRotation(rot + 2.0f * i);
    int b = plat::RandInt(1, 5), g = plat::RandInt(1, 5), r = plat::RandInt(1, 5);
    SetDrawColour(50.0f * r, 50.0f * g, 50.0f * b, 0.4f);
    int y = plat::RandInt(0, H);
    int x = plat::RandInt(0, W);
    DrawTextAt(x, y, TitleLine, 1, 1);
  }
}

// The captured game frame as a picture with its handle at its centre.
plat::ImageId FrozenImage(const std::vector<std::uint32_t>& pixels, int w, int h) {
  plat::SetAutoMidHandle(true);
  plat::ImageId image = plat::ImageFromPixels(pixels, w, h);
  plat::SetAutoMidHandle(false);
  return image;
}

// One menu item; the highlighted one is yellow and indented, and a fresh
// fire press chooses it.
void MenuItem(const char* text, int index, int selected, int& y, int& latch, int& result, PauseChoice choice) {
  y += 60;
  int indent = 0;
  SetDrawColour(255, 255, 255, 1.0f);
  if (selected == index) {
    SetDrawColour(255, 255, 0);
    indent = 20;
    bool fire = ControlDownAnyPlayer(MenuFire1) || ControlDownAnyPlayer(MenuFire2) || plat::KeyDown(key::Space);
    if (fire && latch == 0) {
      latch = 1;
      result = choice;
    }
  }
  DrawTextAt(static_cast<int>(0.1f * W + indent + 10), y, text, 0, 0);
}

}  // namespace

PauseChoice PauseMenu() {
  WaitForEscapeRelease();
  // The back buffer still holds the game frame that was being built when
  // Escape was seen. Its pixels are kept too: a display reopened from the
  // settings panel while the menu shows takes every image with it, and the
  // picture is made again from them.
  const std::vector<std::uint32_t> frozenPixels = plat::ReadBackBuffer();
  const int frozenW = plat::BackBufferWidth(), frozenH = plat::BackBufferHeight();
  plat::ImageId frozen = FrozenImage(frozenPixels, frozenW, frozenH);
  auto drawFrozen = [&] {
    if (plat::ImageWidth(frozen) == 0) frozen = FrozenImage(frozenPixels, frozenW, frozenH);
    plat::DrawImage(frozen, W / 2, H / 2, 0);
  };

  float rot = 0, t = 0;
  int m = 0, result = 0;
  // Inputs already held when the menu opens count only once released.
  int latch = 1;
  while (result == 0) {
    BeginFrame(1);
    ResetDrawState();
    SetBlendKind(1);
    t += 0.4f;
    SetDrawScale(0.5f * SinDeg(t) + 1.5f, 0.5f * SinDeg(1.3f * t) + 1.5f);
    rot += 0.1f;
    SetDrawRotation(rot);
    plat::SetFont(SystemFonts[7]);
    SetDrawColour(255, 255, 255);
    drawFrozen();

    plat::SeedRnd(TitleSeed);
    DrawTitles(1, 140, rot);

    SetDrawRotation(0);
    SetDrawScale(1, 1);
    SetDrawColour(0, 0, 0, 0.5f);
    plat::DrawRect(0.1f * W, 0.375f * H, static_cast<float>(W / 6), static_cast<float>(H / 4));

    bool up = ControlDownAnyPlayer(MenuUp) || plat::KeyDown(key::Up);
    if (up && latch == 0) {
      m--;
      latch = 1;
    }
    bool down = ControlDownAnyPlayer(MenuDown) || plat::KeyDown(key::Down);
    if (down && latch == 0) {
      m++;
      latch = 1;
    }
    bool anyHeld = ControlDownAnyPlayer(MenuFire1) || ControlDownAnyPlayer(MenuFire2) ||
                   ControlDownAnyPlayer(MenuDown) || ControlDownAnyPlayer(MenuUp) || plat::KeyDown(key::Space) ||
                   plat::KeyDown(key::Down) || plat::KeyDown(key::Up);
    if (!anyHeld) latch = 0;

    int y = static_cast<int>(0.375f * H);
    plat::SetFont(SystemFonts[7]);
    // The selection wraps both ways.
    if (m < 0) m = 1;
    MenuItem("Continue", 0, m, y, latch, result, PauseContinue);
    MenuItem("Quit", 1, m, y, latch, result, PauseQuit);
    if (m > 1) m = 0;

    // These last titles stand over the menu box.
    SetDrawScale(0.5f * SinDeg(t) + 1.5f, 0.5f * SinDeg(1.3f * t) + 1.5f);
    DrawTitles(141, 180, rot);

    EndFrame(1);
    if (plat::KeyDown(key::Escape)) result = m == 1 ? PauseQuit : PauseContinue;
  }
  // The rest of the game frame the menu opened in, and the end screen that
  // repeats it after Quit, stand over the game's own picture again, not
  // over the menu's last one.
  plat::Cls();
  ResetDrawState();
  if (frozenW > 0 && frozenH > 0) SetDrawScale(static_cast<float>(W) / frozenW, static_cast<float>(H) / frozenH);
  drawFrozen();
  SetDrawScale(1, 1);
  plat::FreeImage(frozen);

  // The game's randomness must not repeat the scatter's sequence.
  plat::SeedRnd(static_cast<int>(NowMs()));
  WaitForEscapeRelease();
  return static_cast<PauseChoice>(result);
}

PauseChoice PauseKeyStep() {
  if (PauseState != PauseGameRunning) {
    EscapeSeen = false;
    return PauseNone;
  }
  // The menu opens only in a frame that will be shown, since it captures
  // that frame. A quick tap of Escape may be down in a frame that frame
  // skip leaves out and up again by the next: it is kept until then.
  if (plat::KeyDown(key::Escape)) EscapeSeen = true;
  if (!EscapeSeen || !FrameShown()) return PauseNone;
  EscapeSeen = false;
  PauseState = PauseMenuShowing;
  PauseChoice choice = PauseMenu();
  PauseState = PauseGameRunning;
  return choice;
}

void ResetPauseState() {
  PauseState = PauseNoGame;
  EscapeSeen = false;
}
