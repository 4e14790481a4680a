#include "ui/draw.h"

#include "platform/display.h"

float BackdropColour[3];
float BackdropTarget[3];
int DrawLimits[20];
int DrawCounts[20];

void ResetDrawTables() {
  for (int i = 0; i < 3; i++) BackdropColour[i] = BackdropTarget[i] = (i == 0 ? 0.2f : i == 1 ? 0.0f : 1.0f);
  for (int i = 0; i < 20; i++) DrawLimits[i] = DrawCounts[i] = 0;
  DrawLimits[1] = DrawLimits[2] = 50000;
}

void BeginFrame(int clear) {
  if (clear == 1) plat::Cls();
  for (int& c : DrawCounts) c = 0;
}

void ResetDrawState() {}

void DrawBackdrop() {}
