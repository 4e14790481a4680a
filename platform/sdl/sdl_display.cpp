// The real display: an SDL window and renderer, drawn on by the shared 2D
// layer.
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/shared/render2d.h"

namespace {
SDL_Window* Win = nullptr;
SDL_Renderer* Ren = nullptr;
std::string Title;
std::string RendererUsed;
std::string LastError;

// The back-end slots of the set-up file and the SDL renderer each one means.
constexpr const char* BackendRenderers[3] = {"opengl", "opengles2", "software"};

int RenderDriverIndex(const char* name) {
  int n = SDL_GetNumRenderDrivers();
  for (int i = 0; i < n; i++) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == name) return i;
  }
  return -1;
}

// GLX's copy of part of the back buffer to the window, a Mesa extension
// that its software rasteriser and most of its drivers offer. Everything is
// reached through SDL, so the program never links GL itself. The screen
// number is a GLX_SCREEN query on the current context.
constexpr int GlxScreen = 0x800C;
using GlxCurrentDisplayFn = void* (*)();
using GlxCurrentDrawableFn = unsigned long (*)();
using GlxCurrentContextFn = void* (*)();
using GlxQueryContextFn = int (*)(void* display, void* context, int attribute, int* value);
using GlxExtensionsFn = const char* (*)(void* display, int screen);
using GlxCopySubBufferFn = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
GlxCurrentDisplayFn GlxCurrentDisplay = nullptr;
GlxCurrentDrawableFn GlxCurrentDrawable = nullptr;
GlxCopySubBufferFn GlxCopySubBuffer = nullptr;

template <typename Fn>
Fn GlxFunction(const char* name) {
  return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

// GL counts rows from the bottom of the window.
void ShowPartOfBackBuffer(int x, int y, int w, int h) {
  int ow = 0, oh = 0;
  if (!Ren || SDL_GetRendererOutputSize(Ren, &ow, &oh) != 0) return;
  void* display = GlxCurrentDisplay();
  unsigned long drawable = GlxCurrentDrawable();
  if (display && drawable) GlxCopySubBuffer(display, drawable, x, oh - (y + h), w, h);
}

// SDL's software renderer draws on the window's own surface, which keeps
// what is not drawn again; part of it can be sent to the window alone.
void ShowPartOfSurface(int x, int y, int w, int h) {
  SDL_Rect r{x, y, w, h};
  if (Win) SDL_UpdateWindowSurfaceRects(Win, &r, 1);
}

// For GLX, null unless the extension is there: a name found by address
// alone may not work.
render2d::ShowPartFn FindShowPart() {
  if (RendererUsed == "software") return ShowPartOfSurface;
  if (RendererUsed != "opengl" && RendererUsed != "opengles2") return nullptr;
  GlxCurrentDisplay = GlxFunction<GlxCurrentDisplayFn>("glXGetCurrentDisplay");
  GlxCurrentDrawable = GlxFunction<GlxCurrentDrawableFn>("glXGetCurrentDrawable");
  GlxCopySubBuffer = GlxFunction<GlxCopySubBufferFn>("glXCopySubBufferMESA");
  auto currentContext = GlxFunction<GlxCurrentContextFn>("glXGetCurrentContext");
  auto queryContext = GlxFunction<GlxQueryContextFn>("glXQueryContext");
  auto extensions = GlxFunction<GlxExtensionsFn>("glXQueryExtensionsString");
  if (!GlxCurrentDisplay || !GlxCurrentDrawable || !GlxCopySubBuffer || !currentContext || !queryContext ||
      !extensions)
    return nullptr;
  void* display = GlxCurrentDisplay();
  void* context = currentContext();
  int screen = 0;
  if (!display || !context || !GlxCurrentDrawable() || queryContext(display, context, GlxScreen, &screen) != 0)
    return nullptr;
  const char* names = extensions(display, screen);
  if (!names) return nullptr;
  for (std::string_view rest = names; !rest.empty();) {
    std::size_t end = rest.find(' ');
    if (rest.substr(0, end) == "GLX_MESA_copy_sub_buffer") return ShowPartOfBackBuffer;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return nullptr;
}

bool FindMode(int width, int height, int depth, int hz, SDL_DisplayMode& out) {
  bool found = false;
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; i++) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    if (m.w != width || m.h != height || static_cast<int>(SDL_BITSPERPIXEL(m.format)) != depth) continue;
    if (!found || m.refresh_rate == hz) out = m;
    found = true;
  }
  return found;
}
}  // namespace

namespace sdlplat {
SDL_Window* Window() { return Win; }
SDL_Renderer* Renderer() { return Ren; }
void WindowToVirtual(int wx, int wy, float& vx, float& vy) {
  int w = 1, h = 1;
  if (Win) SDL_GetWindowSize(Win, &w, &h);
  int vw = plat::VirtualWidth() > 0 ? plat::VirtualWidth() : w;
  int vh = plat::VirtualHeight() > 0 ? plat::VirtualHeight() : h;
  vx = w > 0 ? static_cast<float>(wx) * vw / w : 0.0f;
  vy = h > 0 ? static_cast<float>(wy) * vh / h : 0.0f;
}
}  // namespace sdlplat

namespace plat {

void SetWindowTitle(const std::string& title) {
  Title = title;
  if (Win) SDL_SetWindowTitle(Win, title.c_str());
}

void ShowPointer(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

int DisplayModeCount() {
  int n = SDL_GetNumDisplayModes(0);
  return n > 0 ? n : 0;
}

bool DisplayModeAt(int index, int& width, int& height, int& depth, int& hz) {
  SDL_DisplayMode m;
  if (index < 0 || SDL_GetDisplayMode(0, index, &m) != 0) return false;
  width = m.w;
  height = m.h;
  depth = static_cast<int>(SDL_BITSPERPIXEL(m.format));
  hz = m.refresh_rate;
  return true;
}

bool FullscreenModeExists(int width, int height, int depth) {
  SDL_DisplayMode m;
  return FindMode(width, height, depth, 60, m);
}

bool OpenDisplay(int width, int height, int depth, int hz, int backend) {
  CloseDisplay();
  LastError.clear();
  if (width <= 0 || height <= 0) {
    LastError = "no size";
    return false;
  }
  // SDL turns batching off when a renderer is asked for by name.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (backend < 0 || backend > 2) backend = 0;
  // The chosen slot first, then the ones after it, then the ones before.
  for (int k = 0; k < 3 && !Ren; k++) {
    const char* name = BackendRenderers[(backend + k) % 3];
    int index = RenderDriverIndex(name);
    if (index < 0) continue;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (std::string(name) != "software") flags |= SDL_WINDOW_OPENGL;
    Win = SDL_CreateWindow(Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!Win) {
      LastError = SDL_GetError();
      continue;
    }
    if (depth > 0) {
      SDL_DisplayMode mode;
      if (FindMode(width, height, depth, hz, mode)) SDL_SetWindowDisplayMode(Win, &mode);
      SDL_SetWindowFullscreen(Win, SDL_WINDOW_FULLSCREEN);
    }
    Ren = SDL_CreateRenderer(Win, index, 0);
    if (!Ren) {
      LastError = SDL_GetError();
      SDL_DestroyWindow(Win);
      Win = nullptr;
      continue;
    }
    RendererUsed = name;
  }
  if (!Ren) {
    if (LastError.empty()) LastError = "no renderer available";
    return false;
  }
  SDL_ShowWindow(Win);
  render2d::Attach(Ren, false);
  render2d::SetShowPart(FindShowPart());
  SetVirtualResolution(width, height);
  return true;
}

void CloseDisplay() {
  if (Ren) render2d::Detach();
  if (Ren) SDL_DestroyRenderer(Ren);
  if (Win) SDL_DestroyWindow(Win);
  Ren = nullptr;
  Win = nullptr;
  RendererUsed.clear();
}

bool DisplayOpen() { return Win != nullptr; }
std::string RendererName() { return RendererUsed; }
std::string DisplayError() { return LastError; }

// Renderers are made without vertical sync, and every caller presents
// without waiting, so sync asks for nothing more. A frame that repeats the
// one on screen is not presented again.
void Flip(bool) {
  if (!Ren) return;
  if (render2d::FinishFrame() == render2d::Finish::Present) SDL_RenderPresent(Ren);
}

void MoveMouse(float x, float y) {
  int vw = VirtualWidth(), vh = VirtualHeight();
  if (!Win || vw <= 0 || vh <= 0) return;
  int w = 1, h = 1;
  SDL_GetWindowSize(Win, &w, &h);
  SDL_WarpMouseInWindow(Win, static_cast<int>(x * w / vw), static_cast<int>(y * h / vh));
}

}  // namespace plat
