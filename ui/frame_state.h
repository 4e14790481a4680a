#pragma once
// The frame's shared counters, read by drawing and input code everywhere:
// parity, timing, the settings panel's request and the pointer samples.
// EndFrame writes them; nothing here draws.
#include <cstdint>

// Flipped at the end of every frame.
extern int FrameParity;
// NowMs when the previous frame was presented.
extern std::uint32_t FrameStartMs;
// Smoothed frames per second.
extern int FrameRate;
// 1 while the settings panel is asked to be open (Tab toggles it).
extern int SettingsOpen;
// The pointer sampled at the end of the last frame and the one before, in
// virtual units; button presses counted since the previous sample.
extern int PointerX, PointerY, PrevPointerX, PrevPointerY;
extern int ClickLeft, ClickRight;

// Takes the pointer's position and button presses for the next frame.
void SamplePointer();

void ResetFrameState();
