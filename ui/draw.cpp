#include "ui/draw.h"

#include <cmath>

#include "base/display_state.h"
#include "config/setup_file.h"
#include "ui/frame_state.h"

float BackdropColour[3];
float BackdropTarget[3];
int DrawLimits[20];
int DrawCounts[20];

namespace {
// The platform blend mode of each blend kind.
constexpr int BlendOfKind[4] = {plat::BlendSolid, plat::BlendAlpha, plat::BlendShade, plat::BlendLight};
constexpr float StartTint[3] = {0.2f, 0.0f, 1.0f};

// A colour channel limited and truncated; a NaN becomes 0.
int ColourByte(float v) { return static_cast<int>(ClampFloat(v, 0, 255)); }

bool Budgeted(int kind) {
  if (kind < 0 || kind >= 20 || DrawCounts[kind] >= DrawLimits[kind]) return false;
  DrawCounts[kind]++;
  return true;
}

// The backdrop is drawn once into a canvas and shown from there while its
// tint and the screen's size stay the same: its hundred long turned stripes
// cost more than the rest of an idle frame.
plat::ImageId BackdropCanvas = 0;
float CanvasTint[3] = {-1, -1, -1};

// Stripes turned up to the right about their left ends, each one a step
// brighter than the one before.
void DrawStripes() {
  SetDrawRotation(-45);
  float k = 25;
  for (int i = 0; i <= H; i += 10) {
    k += 1;
    SetDrawColour(k * BackdropColour[0], k * BackdropColour[1], k * BackdropColour[2]);
    plat::DrawRect(-100, static_cast<float>(3 * i), static_cast<float>(W + 1800), 30);
  }
  ResetDrawState();
}

bool CanvasCurrent() {
  return plat::CanvasKept(BackdropCanvas) && plat::ImageWidth(BackdropCanvas) == W &&
         plat::ImageHeight(BackdropCanvas) == H && CanvasTint[0] == BackdropColour[0] &&
         CanvasTint[1] == BackdropColour[1] && CanvasTint[2] == BackdropColour[2];
}
}  // namespace

void ResetDrawTables() {
  plat::FreeImage(BackdropCanvas);
  BackdropCanvas = 0;
  for (float& t : CanvasTint) t = -1;
  for (int i = 0; i < 3; i++) BackdropColour[i] = BackdropTarget[i] = StartTint[i];
  for (int i = 0; i < 20; i++) DrawLimits[i] = DrawCounts[i] = 0;
  DrawLimits[1] = DrawLimits[2] = 50000;
}

void BeginFrame(int clear) {
  if (clear == 1) plat::Cls();
  for (int i = 1; i <= 10; i++) DrawCounts[i] = 0;
}

void ResetDrawState() {
  plat::SetRotation(0);
  plat::SetScale(1, 1);
  plat::SetColour(255, 255, 255);
  plat::SetAlpha(1.0f);
  SetBlendKind(1);
}

void DrawBackdrop() {
  ResetDrawState();
  for (int c = 0; c < 3; c++) {
    BackdropColour[c] -= (BackdropColour[c] - BackdropTarget[c]) / 16;
    if (std::fabs(BackdropColour[c] - BackdropTarget[c]) < 0.005f) BackdropColour[c] = BackdropTarget[c];
  }
  if (!CanvasCurrent()) {
    if (!plat::CanvasKept(BackdropCanvas)) {
      plat::FreeImage(BackdropCanvas);
      BackdropCanvas = plat::CreateCanvas();
    }
    if (!plat::BeginCanvas(BackdropCanvas)) {
      // No canvas on this renderer: straight onto the screen every time.
      DrawStripes();
      return;
    }
    DrawStripes();
    plat::EndCanvas();
    for (int c = 0; c < 3; c++) CanvasTint[c] = BackdropColour[c];
  }
  // Copied without blending, the cheapest fill there is; the backdrop is the
  // first thing of a frame, on a cleared screen, so nothing under it is lost.
  plat::SetBlend(plat::BlendSolid);
  plat::DrawImage(BackdropCanvas, 0, 0, 0);
  ResetDrawState();
}

void DrawTextAt(int x, int y, const std::string& text, int alignX, int alignY) {
  int tw = plat::TextWidth(text);
  int th = plat::FontHeight();
  if (alignX == 1) x -= tw / 2;
  if (alignX == 2) x -= tw;
  if (alignY == 1) y -= th / 2;
  if (alignY == 2) y -= th;
  plat::DrawText(static_cast<float>(x), static_cast<float>(y), text);
}

void SetDrawColour(float r, float g, float b) {
  plat::SetColour(ColourByte(r), ColourByte(g), ColourByte(b));
}

void SetDrawColour(float r, float g, float b, float alpha) {
  SetDrawColour(r, g, b);
  plat::SetAlpha(ClampFloat(alpha, 0, 1));
}

void SetBlendKind(int kind) {
  if (kind >= 0 && kind <= 3) plat::SetBlend(BlendOfKind[kind]);
}

void SetDrawScale(float sx) { plat::SetScale(sx, sx); }
void SetDrawScale(float sx, float sy) { plat::SetScale(sx, sy); }
void SetDrawRotation(float degrees) { plat::SetRotation(degrees); }

bool FrameShown() { return !(Settings[setting::FrameSkip] == 1 && FrameParity == 1); }

void DrawSprite(plat::ImageId image, int x, int y, int frame, int kind) {
  if (!FrameShown()) return;
  float sx = 1, sy = 1;
  plat::GetScale(sx, sy);
  if (!Budgeted(kind)) return;
  plat::DrawImage(image, x + plat::ImageWidth(image) * sx / 2, y + plat::ImageHeight(image) * sy / 2, frame);
}

void DrawGlowSprite(plat::ImageId image, int x, int y, int frame, plat::ImageId glow, float glowScale,
                    float glowAlpha) {
  if (!FrameShown()) return;
  float sx = 1, sy = 1;
  plat::GetScale(sx, sy);
  float alpha = plat::GetAlpha();
  int blend = plat::GetBlend();
  float cx = x + plat::ImageWidth(image) * sx / 2, cy = y + plat::ImageHeight(image) * sy / 2;
  if (Budgeted(1)) plat::DrawImage(image, cx, cy, frame);
  plat::SetScale(sx * glowScale, sy * glowScale);
  plat::SetAlpha(alpha * glowAlpha);
  SetBlendKind(3);
  if (Budgeted(2)) plat::DrawImage(glow ? glow : image, cx, cy, frame);
  plat::SetScale(sx, sy);
  plat::SetAlpha(alpha);
  plat::SetBlend(blend);
}

int MouseInRect(int x, int y, int w, int h) {
  return (x < PointerX && PointerX < x + w && y < PointerY && PointerY < y + h) ? 1 : 0;
}

int MouseWasInRect(int x, int y, int w, int h) {
  return (x < PrevPointerX && PrevPointerX < x + w && y < PrevPointerY && PrevPointerY < y + h) ? 1 : 0;
}
