#pragma once
// Drawing conventions of the program over the platform's 2D layer: colours
// as clamped floats, four blend kinds, text placed by its edges, per-frame
// sprite budgets, the striped backdrop and the pointer hit tests.
#include <string>

#include "base/numbers.h"
#include "platform/display.h"

// The backdrop's tint and the tint it eases towards (red, green, blue 0..1).
extern float BackdropColour[3];
extern float BackdropTarget[3];

// Per-frame draw budgets by draw kind (1 main sprites, 2 glow sprites,
// 3 particles).
extern int DrawLimits[20];
extern int DrawCounts[20];

// Starts a frame: clears the back buffer when clear is 1, then zeroes the
// draw counts of kinds 1 to 10.
void BeginFrame(int clear);
// Rotation 0, scale 1, white, alpha 1, blend kind 1.
void ResetDrawState();
// Eases the tint towards its target and draws the striped backdrop.
void DrawBackdrop();

// Text with the current font, its top-left corner moved by the alignment:
// per axis 0 left/top, 1 centred, 2 right/bottom, by the unscaled size.
void DrawTextAt(int x, int y, const std::string& text, int alignX, int alignY);
// Colour limited to 0..255 and truncated; alpha limited to 0..1.
void SetDrawColour(float r, float g, float b);
void SetDrawColour(float r, float g, float b, float alpha);
// 0 solid, 1 alpha, 2 shade (multiply), 3 light (additive); others ignored.
void SetBlendKind(int kind);
void SetDrawScale(float sx);
void SetDrawScale(float sx, float sy);
void SetDrawRotation(float degrees);

// Whether this frame will be presented (frame skip leaves out every other).
bool FrameShown();
// A budgeted draw of one frame with its top-left corner at x, y.
void DrawSprite(plat::ImageId image, int x, int y, int frame, int kind);
// A budgeted sprite with an additive halo of glow (or of the image itself).
void DrawGlowSprite(plat::ImageId image, int x, int y, int frame, plat::ImageId glow, float glowScale,
                    float glowAlpha);

// Whether the pointer sampled last frame (or the frame before) lies strictly
// inside the rectangle; 1 or 0.
int MouseInRect(int x, int y, int w, int h);
int MouseWasInRect(int x, int y, int w, int h);

// Start values, as start-up creates them.
void ResetDrawTables();
