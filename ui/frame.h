#pragma once
// The end of every frame: global keys, overlay, pointer, pacing, present.
#include <cstdint>

// NowMs when the current frame began.
extern std::uint32_t FrameStartMs;
// 1 while a game runs (Escape then opens the pause menu).
extern int PauseState;

// Ends a frame; showPointer 1 draws the pointer.
void EndFrame(int showPointer);

void ResetFrameState();
