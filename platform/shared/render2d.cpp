// The 2D drawing layer over an SDL renderer, shared by the real and the
// headless back end: attaching to a renderer, the virtual resolution and the
// drawing state. The image table, glyph atlases, canvases and the frame's
// batch each have a file of their own beside this one.
#include "platform/shared/render2d.h"

#include <cmath>
#include <cstring>

#include "platform/display.h"
#include "platform/shared/render2d_internal.h"

namespace r2d {

SDL_Renderer* Ren = nullptr;
bool SkipInvisible = false;
bool SoftwareRenderer = false;
Uint32 ScreenFormat = SDL_PIXELFORMAT_ARGB8888;
GlFlushFn GlFlush = nullptr;
render2d::ShowPartFn ShowPart = nullptr;
int VirtW = 0, VirtH = 0;
int ColR = 255, ColG = 255, ColB = 255;
float Alpha = 1.0f;
int Blend = plat::BlendAlpha;
float ScaleX = 1.0f, ScaleY = 1.0f;
float Rotation = 0.0f, RotCos = 1.0f, RotSin = 0.0f;
bool MidHandle = false;

}  // namespace r2d

using namespace r2d;

namespace render2d {

void Attach(SDL_Renderer* renderer, bool skipInvisible) {
  Ren = renderer;
  SkipInvisible = skipInvisible;
  SDL_RendererInfo info;
  SoftwareRenderer = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  GlFlush = nullptr;
  ShowPart = nullptr;
  // The software renderer on a window draws on the window's surface, which
  // it has made already.
  ScreenFormat = SDL_PIXELFORMAT_ARGB8888;
  SDL_Window* window = SoftwareRenderer ? SDL_RenderGetWindow(renderer) : nullptr;
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (surface && surface->format->format == SDL_PIXELFORMAT_XRGB8888) ScreenFormat = SDL_PIXELFORMAT_XRGB8888;
  if (renderer && !SoftwareRenderer && std::strncmp(info.name, "opengl", 6) == 0 && SDL_GL_GetCurrentContext())
    GlFlush = reinterpret_cast<GlFlushFn>(SDL_GL_GetProcAddress("glFlush"));
  // Whether images go to SDL as one copy per quad rather than as triangles:
  // SDL's software renderer and its OpenGL ES 2 one draw turned copies
  // faster than the same quads as geometry; the OpenGL one the other way
  // round. The software renderer's triangles also sample a texel off at
  // times; its copies land every texel where drawn.
  StartFrames(renderer && (SoftwareRenderer || std::strcmp(info.name, "opengles2") == 0));
}

void Detach() {
  FlushBatch();
  if (DrawingInto) SDL_SetRenderTarget(Ren, nullptr);
  DrawingInto = 0;
  DropImages();
  CloseFonts();
  StopFrames();
  Ren = nullptr;
  GlFlush = nullptr;
  ShowPart = nullptr;
}

SDL_Renderer* Renderer() { return Ren; }

void Flush() { FlushPending(); }

Finish FinishFrame() { return CompleteFrame(); }

void SetShowPart(ShowPartFn show) { ShowPart = Ren ? show : nullptr; }

void SkipRepeatedFrames(bool skip) { RepeatsSkipped = skip; }

void ScreenChanged() { MustShow = true; }

void OutputSize(int& w, int& h) {
  w = h = 0;
  if (Ren) SDL_GetRendererOutputSize(Ren, &w, &h);
}

void VirtualToReal(float vx, float vy, int& rx, int& ry) {
  int w = 0, h = 0;
  OutputSize(w, h);
  rx = VirtW > 0 ? static_cast<int>(std::floor(vx * w / VirtW)) : static_cast<int>(vx);
  ry = VirtH > 0 ? static_cast<int>(std::floor(vy * h / VirtH)) : static_cast<int>(vy);
}

void Reset() {
  if (Ren) Detach();
  Images.clear();
  ForgetFonts();
  VirtW = VirtH = 0;
  ColR = ColG = ColB = 255;
  Alpha = 1.0f;
  Blend = plat::BlendAlpha;
  ScaleX = ScaleY = 1.0f;
  Rotation = 0.0f;
  RotCos = 1.0f;
  RotSin = 0.0f;
  MidHandle = false;
  SkipInvisible = false;
  ScreenFormat = SDL_PIXELFORMAT_ARGB8888;
  CanvasesAllowed = true;
  RepeatsSkipped = true;
}

}  // namespace render2d

namespace plat {

void SetVirtualResolution(int width, int height) {
  FlushBatch();
  VirtW = width;
  VirtH = height;
  if (!Ren || width <= 0 || height <= 0) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(Ren, &w, &h);
  // Both axes are stretched on their own: the whole virtual screen fills the
  // window whatever its shape.
  SDL_RenderSetScale(Ren, static_cast<float>(w) / width, static_cast<float>(h) / height);
}
int VirtualWidth() { return VirtW; }
int VirtualHeight() { return VirtH; }

void SetColour(int r, int g, int b) {
  ColR = r < 0 ? 0 : (r > 255 ? 255 : r);
  ColG = g < 0 ? 0 : (g > 255 ? 255 : g);
  ColB = b < 0 ? 0 : (b > 255 ? 255 : b);
}
void GetColour(int& r, int& g, int& b) {
  r = ColR;
  g = ColG;
  b = ColB;
}
void SetAlpha(float alpha) { Alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
float GetAlpha() { return Alpha; }
void SetBlend(int mode) {
  if (mode >= BlendSolid && mode <= BlendShade) Blend = mode;
}
int GetBlend() { return Blend; }
void SetScale(float sx, float sy) {
  ScaleX = sx;
  ScaleY = sy;
}
void GetScale(float& sx, float& sy) {
  sx = ScaleX;
  sy = ScaleY;
}
void SetRotation(float degrees) {
  Rotation = degrees;
  double rad = degrees * 3.14159265358979323846 / 180.0;
  RotCos = static_cast<float>(std::cos(rad));
  RotSin = static_cast<float>(std::sin(rad));
}
float GetRotation() { return Rotation; }
void SetAutoMidHandle(bool centred) { MidHandle = centred; }

}  // namespace plat
