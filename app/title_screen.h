#pragma once
// The title screen drawn by the title loop, and its state.
#include <string>

extern std::string AboutLines[100];
extern int AboutLineCount;

// Title-loop state; all 0 when the loop is first entered.
extern int Page, Slide, ClickLatch, StartHeld, StartLatch, EscapeLatch;

// Fills the about text; AboutLineCount ends one past the last line.
void FillAboutLines();
void ResetTitleState();
// One frame of the title screen's drawing and input.
void TitleScreenFrame();
