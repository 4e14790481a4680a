#pragma once
// The engine test: the splash screen that measures how many sprites the
// machine draws per frame and sets the draw budgets from it.

// The frame rate the test aimed for: its target, or 30 with frame skip.
extern int TargetFrameRate;

// Slides the logos in, then draws ever more invisible sprites per frame
// until the frame rate drops; sets DrawLimits kinds 1 to 3 and may turn
// frame skip on.
void EngineTest(int target, int scale);

void ResetEngineTest();
