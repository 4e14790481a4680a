#pragma once
// The end of every frame: global hot keys, overlay, pointer, notices,
// pacing to 60 frames per second, frame skip, and presenting.
#include <cstdint>
#include <list>
#include <string>

// One on-screen notice.
struct ment {
  std::int32_t tick = 0;  // frames drawn so far
  std::string txt;
  std::int32_t c = 0;     // the poster's kind; all are drawn alike
};
// Notices, oldest first.
extern std::list<ment> NoticeList;

extern int FrameParity;
// NowMs when the previous frame was presented.
extern std::uint32_t FrameStartMs;
// Smoothed frames per second.
extern int FrameRate;
extern int OverlayOn;
extern int SettingsOpen;
// 0 no game, 1 a game runs (Escape pauses), 2 the pause menu shows.
extern int PauseState;
// The pointer sampled at the end of the last frame and the one before, in
// virtual units; button presses counted since the previous sample.
extern int PointerX, PointerY, PrevPointerX, PrevPointerY;
extern int ClickLeft, ClickRight;
// What the overlay's "Collection" line shows.
extern long long CollectionFigure;

// Ends a frame; showPointer 1 draws the pointer. Returns the pause menu's
// result when it ran during this call, else 0. Does not return when the
// program is asked to quit.
int EndFrame(int showPointer);

// Posts a notice shown at the bottom-left for three seconds.
void ShowNotice(const std::string& text, int c);

void ResetFrameState();
