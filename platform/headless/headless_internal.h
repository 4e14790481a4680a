#pragma once
// Shared between the headless back end's files.
namespace headless {
// Called by the display each time a frame is presented.
void FramePresented();
// Runs the scripted actions that are due.
void RunDueActions();
// Resets of the other headless files, called by Reset.
void ResetDisplay();
void ResetAudio();
void ResetNet();
}  // namespace headless
