// The real display: an SDL window and renderer.
#include "platform/display.h"
#include "platform/sdl/sdl_internal.h"

namespace {
SDL_Window* Win = nullptr;
SDL_Renderer* Ren = nullptr;
int VirtualW = 0, VirtualH = 0;
std::string Title;
}  // namespace

namespace sdlplat {
SDL_Window* Window() { return Win; }
SDL_Renderer* Renderer() { return Ren; }
void WindowToVirtual(int wx, int wy, float& vx, float& vy) {
  int w = 1, h = 1;
  if (Win) SDL_GetWindowSize(Win, &w, &h);
  vx = w > 0 ? static_cast<float>(wx) * VirtualW / w : 0.0f;
  vy = h > 0 ? static_cast<float>(wy) * VirtualH / h : 0.0f;
}
}  // namespace sdlplat

namespace plat {

void SetWindowTitle(const std::string& title) {
  Title = title;
  if (Win) SDL_SetWindowTitle(Win, title.c_str());
}

void ShowPointer(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

bool OpenDisplay(int width, int height, int depth, int, int) {
  CloseDisplay();
  Uint32 flags = depth ? SDL_WINDOW_FULLSCREEN : 0;
  Win = SDL_CreateWindow(Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!Win) return false;
  Ren = SDL_CreateRenderer(Win, -1, 0);
  if (!Ren) {
    SDL_DestroyWindow(Win);
    Win = nullptr;
    return false;
  }
  VirtualW = width;
  VirtualH = height;
  return true;
}

void CloseDisplay() {
  if (Ren) SDL_DestroyRenderer(Ren);
  if (Win) SDL_DestroyWindow(Win);
  Ren = nullptr;
  Win = nullptr;
}

bool DisplayOpen() { return Win != nullptr; }

void SetVirtualResolution(int width, int height) {
  VirtualW = width;
  VirtualH = height;
}
int VirtualWidth() { return VirtualW; }
int VirtualHeight() { return VirtualH; }

void Cls() {
  if (!Ren) return;
  SDL_SetRenderDrawColor(Ren, 0, 0, 0, 255);
  SDL_RenderClear(Ren);
}

void Flip(bool) {
  if (Ren) SDL_RenderPresent(Ren);
}

}  // namespace plat

namespace plat {

void MoveMouse(float x, float y) {
  if (!Win || VirtualW <= 0 || VirtualH <= 0) return;
  int w = 1, h = 1;
  SDL_GetWindowSize(Win, &w, &h);
  SDL_WarpMouseInWindow(Win, static_cast<int>(x * w / VirtualW), static_cast<int>(y * h / VirtualH));
}

}  // namespace plat
