// Canvases: images the program draws into (the backdrop is drawn once into
// one and shown from there), made at the window's real size and kept until
// the renderer drops their contents.
#include "platform/display.h"
#include "platform/shared/render2d.h"
#include "platform/shared/render2d_internal.h"

namespace r2d {

bool CanvasesAllowed = true;
plat::ImageId DrawingInto = 0;

}  // namespace r2d

using namespace r2d;

namespace render2d {

void AllowCanvases(bool allowed) { CanvasesAllowed = allowed; }

void CanvasesLost() {
  for (ImageEntry& e : Images)
    if (e.canvas) e.lost = true;
}

}  // namespace render2d

namespace plat {

ImageId CreateCanvas() {
  int w = 0, h = 0;
  render2d::OutputSize(w, h);
  if (!Ren || !CanvasesAllowed || w <= 0 || h <= 0 || VirtW <= 0 || VirtH <= 0 ||
      !SDL_RenderTargetSupported(Ren))
    return 0;
  SDL_Texture* tex = SDL_CreateTexture(Ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!tex) return 0;
  Made(tex);
  // Drawn back at its own size, so no smoothing is wanted.
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  ImageEntry e;
  e.tex = tex;
  e.sheetW = e.frameW = e.cellW = VirtW;
  e.sheetH = e.frameH = e.cellH = VirtH;
  e.count = 1;
  e.canvas = true;
  e.realW = w;
  e.realH = h;
  Images.push_back(e);
  return static_cast<ImageId>(Images.size());
}

bool CanvasKept(ImageId canvas) {
  ImageEntry* e = ImageOf(canvas);
  int w = 0, h = 0;
  render2d::OutputSize(w, h);
  return e && e->canvas && !e->lost && e->realW == w && e->realH == h && e->frameW == VirtW && e->frameH == VirtH;
}

bool BeginCanvas(ImageId canvas) {
  ImageEntry* e = ImageOf(canvas);
  if (!e || !e->canvas || DrawingInto) return false;
  FlushBatch();
  if (SDL_SetRenderTarget(Ren, e->tex) != 0) return false;
  DrawingInto = canvas;
  e->lost = false;
  // A target starts unscaled; virtual units map onto it as on the screen.
  SDL_RenderSetScale(Ren, static_cast<float>(e->realW) / e->frameW, static_cast<float>(e->realH) / e->frameH);
  SDL_SetRenderDrawColor(Ren, 0, 0, 0, 0);
  SDL_RenderClear(Ren);
  return true;
}

void EndCanvas() {
  if (!DrawingInto || !Ren) return;
  FlushBatch();
  // SDL puts back the screen's scale and viewport by itself.
  SDL_SetRenderTarget(Ren, nullptr);
  DrawingInto = 0;
}

}  // namespace plat
