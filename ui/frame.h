#pragma once
// The end of every frame: the one hub of the program. EndFrame runs a fixed
// list of steps, each owned by its own module: pop-ups, hot keys, the
// settings panel, overlay, pointer, pacing to 60 frames per second, music,
// notices, presenting, and the way out on Alt+F4 or the close button.
// The state loops read around their frames comes with it.
#include "ui/frame_state.h"
#include "ui/notices.h"
#include "ui/overlay.h"
#include "ui/pause_menu.h"

// Ends a frame; showPointer 1 draws the pointer. Returns the pause menu's
// choice when it ran during this call, else PauseNone. Does not return when
// the program is asked to quit.
PauseChoice EndFrame(int showPointer);

// For tests: called with each step's name as EndFrame is about to run it,
// and with how many EndFrame calls are running (2 inside a nested one).
using FrameStepWatcher = void (*)(const char* step, int depth);
extern FrameStepWatcher WatchFrameSteps;

// 1 while the engine test measures: frames that frame skip will not show
// are rendered all the same, as the budgets it finds assume; otherwise such
// a frame is never rendered.
extern int RenderUnshownFrames;

// Every piece of frame state back to its start value.
void ResetFrameTables();
