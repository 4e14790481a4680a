#include "ui/frame.h"

#include "config/setup_file.h"
#include "core/assets.h"
#include "core/display_setup.h"
#include "core/startup.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/process.h"
#include "ui/draw.h"
#include "ui/exit_screen.h"
#include "ui/settings_panel.h"

std::list<ment> NoticeList;
int FrameParity = 0;
std::uint32_t FrameStartMs = 0;
int FrameRate = 0;
int OverlayOn = 1;
int SettingsOpen = 0;
int PauseState = 0;
int PointerX = 0, PointerY = 0, PrevPointerX = 0, PrevPointerY = 0;
int ClickLeft = 0, ClickRight = 0;
long long CollectionFigure = 0;

namespace {

std::uint64_t LastCollectionBytes = 0;

// There is no garbage collector; the collection pass reports how much the
// heap grew (negative: shrank) since the pass before, which shows a leak as
// a figure that stays positive.
void CollectionPass() {
  std::uint64_t now = plat::AllocatedBytes();
  CollectionFigure = static_cast<long long>(now) - static_cast<long long>(LastCollectionBytes);
  LastCollectionBytes = now;
}

std::string Budget(int kind) { return std::to_string(DrawCounts[kind]) + "/" + std::to_string(DrawLimits[kind]); }

void DrawOverlay() {
  SetDrawColour(255, 255, 255);
  DrawTextAt(2, 2, std::to_string(FrameRate), 0, 0);
  plat::SetFont(SystemFonts[2]);
  DrawTextAt(2, 40, "Collection : " + std::to_string(CollectionFigure), 0, 0);
  DrawTextAt(2, 60, "Used Memory : " + std::to_string(plat::AllocatedBytes()), 0, 0);
  DrawTextAt(2, 80, "Drawn Images : " + Budget(1), 0, 0);
  DrawTextAt(2, 100, "Drawn Glow : " + Budget(2), 0, 0);
  DrawTextAt(2, 120, "Drawn Particles : " + Budget(3), 0, 0);
  DrawTextAt(2, 150, "Hit F12 to remove this", 0, 0);
  SetDrawScale(1.5f, 1.5f);
}

void DrawNotices() {
  int y = H - 16;
  SetDrawScale(1, 1);
  plat::SetFont(SystemFonts[3]);
  for (auto it = NoticeList.begin(); it != NoticeList.end();) {
    ment& n = *it;
    n.tick++;
    bool fresh = n.tick < 60;
    if (fresh) SetDrawColour(255, 255, 0, 0.7f);
    else SetDrawColour(0, 0, 0, 0.7f);
    plat::DrawRect(0, static_cast<float>(y), static_cast<float>(plat::TextWidth(n.txt)),
                   static_cast<float>(plat::FontHeight()));
    if (fresh) SetDrawColour(0, 0, 0, 1.0f);
    else SetDrawColour(255, 255, 255, 1.0f);
    DrawTextAt(0, y, n.txt, 0, 0);
    y -= 14;
    if (n.tick == 180) it = NoticeList.erase(it);
    else ++it;
  }
}

// The signed time since the previous frame, safe across the clock's wrap.
std::int32_t SinceFrameStart() { return static_cast<std::int32_t>(NowMs() - FrameStartMs); }

}  // namespace

void ResetFrameState() {
  NoticeList.clear();
  FrameParity = 0;
  FrameStartMs = NowMs();
  FrameRate = 0;
  OverlayOn = 1;
  SettingsOpen = 0;
  PauseState = 0;
  PointerX = PointerY = PrevPointerX = PrevPointerY = 0;
  ClickLeft = ClickRight = 0;
  CollectionFigure = 0;
  LastCollectionBytes = 0;
}

void ShowNotice(const std::string& text, int c) {
  ment n;
  n.txt = text;
  n.c = c;
  NoticeList.push_back(n);
}

int EndFrame(int showPointer) {
  int pauseResult = 0;
  plat::PollEvents();
  // 1. Score pop-ups: not built yet.
  // 2. Tab opens or closes the settings panel.
  if (plat::KeyHit(9)) {
    SettingsOpen = 1 - SettingsOpen;
    SaveSetup();
  }
  // 3.
  if (FrameParity == 1) CollectionPass();
  // 4. Screenshot (F11) and pause (Escape in a game), looked at only in
  // shown frames, come with their screens; an F11 hit stays pending.
  // 5.
  SettingsScreen();
  // 6.
  ResetDrawState();
  SetDrawScale(1.5f, 1.5f);
  plat::SetFont(SystemFonts[1]);
  // 7, 8.
  if (plat::KeyHit(123)) OverlayOn = 1 - OverlayOn;
  if (OverlayOn == 1) DrawOverlay();
  // 9. The pointer image's top-left corner sits on the pointer.
  if (showPointer == 1 || SettingsOpen == 1) {
    SetDrawColour(255, 255, 255);
    plat::DrawImage(IconSheet, plat::MouseX() + 12, plat::MouseY() + 12, 63);
  }
  // 10.
  PrevPointerX = PointerX;
  PrevPointerY = PointerY;
  PointerX = static_cast<int>(plat::MouseX());
  PointerY = static_cast<int>(plat::MouseY());
  ClickLeft = plat::MouseHit(1);
  ClickRight = plat::MouseHit(2);
  // 11. Sleep in 1 ms steps until 14.67 ms have passed since the last frame:
  // the loop holds 60 frames per second without spinning a core. The
  // renderer draws the frame meanwhile, so a frame costs the longer of its
  // drawing and the wait rather than both.
  plat::FlushDrawing();
  do {
    plat::SleepMs(1);
  } while (SinceFrameStart() < 1000.0 / 60 - 2);
  // 12. The music step comes with the music system.
  // 13.
  DrawNotices();
  // 14.
  if (FrameShown()) plat::Flip(false);
  // 15.
  std::int32_t d = SinceFrameStart();
  if (d < 1) d = 1;
  FrameRate = (1000 / d + 2 * FrameRate) / 3;
  FrameStartMs = NowMs();
  // 16.
  FrameParity = 1 - FrameParity;
  // Input for the next frame's drawing.
  plat::PollEvents();
  // 17.
  bool altF4 = plat::KeyDown(115) && (plat::KeyDown(164) || plat::KeyDown(165));
  if (altF4 || plat::CloseRequested()) CloseUp();
  return pauseResult;
}
