#pragma once
// Drawing conventions of the program over the platform's 2D layer.

// The backdrop's tint and the tint it eases towards (red, green, blue 0..1).
extern float BackdropColour[3];
extern float BackdropTarget[3];

// Per-frame draw budgets by draw kind (1 main sprites, 2 glow sprites,
// 3 particles).
extern int DrawLimits[20];
extern int DrawCounts[20];

// Starts a frame: clears the back buffer when clear is 1 and the draw counts.
void BeginFrame(int clear);
// Colour white, alpha 1, solid blend, scale 1, no rotation.
void ResetDrawState();
// The striped backdrop.
void DrawBackdrop();

// Start values, as start-up creates them.
void ResetDrawTables();
