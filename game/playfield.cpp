#include "game/playfield.h"

#include <cmath>

#include "base/display_state.h"
#include "base/numbers.h"
#include "game/game_state.h"
#include "game/level.h"
#include "platform/random.h"
#include "ui/assets.h"
#include "ui/draw.h"

std::list<me> FlameList;
float CellScaleX = 0, CellScaleY = 0;
int PlayfieldLeft = 0, PlayfieldTop = 0;

namespace {

// Frames of the tile sheet.
constexpr int FramePlayer = 0;
constexpr int FrameWall = 4;
constexpr int FrameHazard = 5;
constexpr int FrameGem = 6;
constexpr int FrameTintedWall = 7;
constexpr int FrameLift = 8;

// The player's colour by health 1 to 5; full health keeps white.
constexpr int HealthColours[6][3] = {
    {255, 255, 255}, {0, 255, 255}, {125, 125, 255}, {255, 0, 255}, {255, 125, 255}, {255, 255, 255}};

constexpr const char* ReasonTexts[4] = {"", "Dead", "Out of Air", "COMPLETE!!"};
constexpr int ReasonColours[4][3] = {{0, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 255, 255}};

float Rnd(double lo, double hi) { return static_cast<float>(plat::RandFloat(lo, hi)); }

void DrawFlame(const me& f) {
  plat::SetAlpha(f.s);
  SetDrawScale(f.s * CellScaleX, f.s * CellScaleY);
  SetDrawRotation(f.rot);
  SetBlendKind(3);
  DrawSprite(FlameSheet, static_cast<int>(f.x - 64 * CellScaleX * f.s), static_cast<int>(f.y - 64 * CellScaleY * f.s),
             f.n, 2);
}

void RimmedText(int dx, int dy, float r, float g, float b) {
  ResetDrawState();
  SetDrawColour(r, g, b, 1.0f);
  plat::SetFont(SystemFonts[5]);
  DrawTextAt(W / 2 + dx, H / 2 + dy, "Game Over", 1, 1);
}

}  // namespace

void ResetPlayfield() {
  FlameList.clear();
  CellScaleX = CellScaleY = 0;
  PlayfieldLeft = PlayfieldTop = 0;
}

void SetCellScales() {
  CellScaleY = static_cast<float>(H) / 2816;
  CellScaleX = static_cast<float>(W) / 2432;
}

void ComputePlayfield() {
  PlayfieldLeft = static_cast<int>(W / 2 - 16 * 64 * CellScaleX);
  PlayfieldTop = static_cast<int>(H / 2 - 18 * 64 * CellScaleY);
}

int CellX(int col) { return static_cast<int>(PlayfieldLeft + col * 128 * CellScaleX); }
int CellY(int row) { return static_cast<int>(PlayfieldTop + row * 128 * CellScaleY); }

int LitHazardKind(int phase) {
  int p = phase / 30;
  if (p == 3) p = 1;
  return CellHazardFirst + p;
}

void DrawCells(bool spawn) {
  int lit = LitHazardKind(PhaseCounter);
  for (int col = 0; col < GridCols; col++)
    for (int row = 0; row < GridRows; row++) {
      int kind = CellAt(row, col);
      SetDrawScale(CellScaleX, CellScaleY);
      int x = CellX(col), y = CellY(row);
      SetDrawColour(255, 255, 255, 1.0f);
      if (kind == CellWall) DrawSprite(TileSheet, x, y, FrameWall, 1);
      if (kind == CellGem) {
        // Each gem turns about its own centre line at its own phase, a
        // half turn of the sine every 53 frames or so.
        float a = std::fabs(SinDeg(34 * AnimPhase + 65 * col + 85 * row));
        SetDrawScale(a * CellScaleX, CellScaleY);
        DrawSprite(TileSheet, x + static_cast<int>(64 * CellScaleX - 64 * a * CellScaleX), y, FrameGem, 1);
      }
      if (kind == CellTintedWall) {
        // The colours drift through a cycle of some 30 seconds; neighbouring
        // cells are a few degrees apart, so the walls show a soft gradient.
        SetDrawColour(150 + 80 * SinDeg(2 * AnimPhase + 3 * col), 150 + 80 * CosDeg(4 * AnimPhase + 5 * row),
                      150 - 80 * CosDeg(3 * AnimPhase + 5 * col + 3 * row));
        DrawSprite(TileSheet, x, y, FrameTintedWall, 1);
      }
      if (kind == CellLift) DrawSprite(TileSheet, x, y, FrameLift + BeatCounter / 8, 1);
      if (kind == lit) DrawSprite(TileSheet, x, y, FrameHazard, 1);
      if (kind == CellFire && spawn) {
        // The draws are taken one by one in this order, so one seed gives
        // the same flames whatever the compiler.
        float rot = static_cast<float>(plat::RandInt(1, 360));
        float ygo = Rnd(3.0, 9.0) / 2;
        float rotgo = Rnd(0.1, 3.5);
        int n = plat::RandInt(0, 15);
        me f;
        f.x = x + 64 * CellScaleX;
        f.y = y + 96 * CellScaleY;
        f.rot = rot;
        f.ygo = ygo;
        f.rotgo = rotgo;
        f.s = 0.8f;
        f.n = n;
        FlameList.push_front(f);
      }
    }
}

void DrawPlayer() {
  int x = CellX(PlayerCol), y = CellY(PlayerRow);
  SetDrawScale(CellScaleX, CellScaleY);
  SetDrawColour(255, 255, 255);
  if (Health >= 1 && Health <= 5) {
    const int* c = HealthColours[Health];
    SetDrawColour(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]));
  }
  if (Health == 0) EndReason = 1;
  if (HurtTimer > 0) {
    HurtTimer--;
    // Drawn one by one, red first: as arguments of one call their order
    // would be the compiler's choice.
    int r = plat::RandInt(1, 255);
    int g = plat::RandInt(1, 255);
    int b = plat::RandInt(1, 255);
    SetDrawColour(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
  }
  DrawSprite(TileSheet, x, y, FramePlayer + BeatCounter / 8, 1);
}

void UpdateFlames() {
  // Erasing through the iterator keeps the walk on the next flame.
  for (auto it = FlameList.begin(); it != FlameList.end();) {
    me& f = *it;
    f.s -= 0.05f;
    f.rot += f.rotgo;
    f.x += Rnd(-0.5, 0.5);
    f.y -= f.ygo;
    DrawFlame(f);
    if (f.s < 0.05f) it = FlameList.erase(it);
    else ++it;
  }
}

void DrawFlames() {
  for (const me& f : FlameList) DrawFlame(f);
}

void DrawAirBar() {
  ResetDrawState();
  SetDrawColour(255, 255, 0);
  plat::DrawRect(static_cast<float>(W / 2 - 540), static_cast<float>(H - 20), Air / 7.5f, 16);
}

void DrawEndTexts(int reason) {
  for (int dx = -3; dx <= 3; dx++)
    for (int dy = -3; dy <= 3; dy++) RimmedText(dx, dy, 255, 255, 255);
  for (int dx = -2; dx <= 2; dx++)
    for (int dy = -2; dy <= 2; dy++) RimmedText(dx, dy, 8, 8, 8);
  RimmedText(0, 0, 255, 255, 0);
  if (reason >= 1 && reason <= 3) {
    const int* c = ReasonColours[reason];
    SetDrawColour(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]));
    DrawTextAt(W / 2, H / 2 + 100, ReasonTexts[reason], 1, 1);
  }
}
