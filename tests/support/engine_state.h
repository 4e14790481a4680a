#pragma once
// The start-up values of the engine's shared tables, for fixtures that run
// the display, drawing and frame code.

// Default settings, and the display, drawing, frame and asset tables as a
// fresh run has them.
void ResetEngineTables();
