// Sprites per frame that still hold 60 frames per second, three ways, on one
// renderer: 800x600 window, 1280x960 virtual, rotated 16x16 sprites at
// scale 2 and alpha 0 (the engine test's load).
//
//   draw_bench [opengl|opengles2|software] [seconds per measure]
//
// The bench compares the drawing layer against raw SDL, so unlike the game
// it talks to SDL directly.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/shared/render2d.h"
#include "core/display_setup.h"
#include "ui/draw.h"

namespace {

constexpr int VirtW = 1280, VirtH = 960;
constexpr int SpriteSize = 16;
constexpr float SpriteScale = 2.0f;
constexpr int Frames = 24;

struct Sprite {
  float x, y, angle;
};
std::vector<Sprite> Sprites;

void MakeSprites(int n) {
  Sprites.resize(static_cast<std::size_t>(n));
  for (Sprite& s : Sprites) {
    s.angle = static_cast<float>(plat::RandInt(1, 360));
    s.y = static_cast<float>(plat::RandInt(1, VirtH));
    s.x = static_cast<float>(plat::RandInt(1, VirtW));
  }
}

void Pump() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
  }
}

// Frames per second drawing n sprites a frame with draw().
double Rate(int n, const std::function<void()>& draw) {
  MakeSprites(n);
  SDL_Renderer* ren = sdlplat::Renderer();
  // One frame to warm up, then the timed ones.
  for (int f = 0; f <= Frames; f++) {
    if (f == 1) SDL_RenderFlush(ren);
    static Uint64 start = 0;
    if (f == 1) start = SDL_GetPerformanceCounter();
    plat::Cls();
    draw();
    plat::Flip(false);
    Pump();
    if (f == Frames) {
      double secs = static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
      return (Frames - 1) / secs;
    }
  }
  return 0;
}

// The largest multiple of 100 that still holds 60 frames per second.
int Ceiling(const std::function<void()>& draw) {
  int lo = 0, hi = 100;
  while (hi <= 200000 && Rate(hi, draw) >= 60.0) {
    lo = hi;
    hi *= 2;
  }
  while (hi - lo > 100) {
    int mid = (lo + hi) / 200 * 100;
    if (Rate(mid, draw) >= 60.0) lo = mid;
    else hi = mid;
  }
  return lo;
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = argc > 1 ? argv[1] : "opengl";
  int slot = name == "opengles2" ? 1 : name == "software" ? 2 : 0;
  plat::Startup();
  if (!plat::OpenDisplay(800, 600, 0, 60, slot)) {
    std::fprintf(stderr, "no display: %s\n", plat::DisplayError().c_str());
    return 1;
  }
  plat::SetVirtualResolution(VirtW, VirtH);
  std::printf("renderer %s\n", plat::RendererName().c_str());

  // A 16x16 sprite sheet of one frame, written and loaded like game art.
  std::vector<std::uint32_t> px(SpriteSize * SpriteSize, 0xFF80C0FFu);
  const std::string file = "/tmp/draw_bench_sprite.png";
  plat::SavePng(file, px, SpriteSize, SpriteSize);
  plat::SetAutoMidHandle(true);
  plat::ImageId image = plat::LoadAnimImage(file, SpriteSize, SpriteSize, 0, 1, plat::ImageMasked);
  SDL_Renderer* ren = sdlplat::Renderer();
  SDL_Texture* tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, SpriteSize, SpriteSize);
  SDL_UpdateTexture(tex, nullptr, px.data(), SpriteSize * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(tex, 0);
  ResetDrawTables();
  DrawLimits[1] = 1 << 30;

  auto viaDrawSprite = [&] {
    ResetDrawState();
    BeginFrame(0);
    SetDrawColour(0, 0, 0, 0);
    SetDrawScale(SpriteScale);
    for (const Sprite& s : Sprites) {
      SetDrawRotation(s.angle);
      DrawSprite(image, static_cast<int>(s.x), static_cast<int>(s.y), 0, 1);
    }
  };
  auto viaRenderCopyEx = [&] {
    render2d::Flush();
    for (const Sprite& s : Sprites) {
      SDL_FRect dst{s.x, s.y, SpriteSize * SpriteScale, SpriteSize * SpriteScale};
      SDL_RenderCopyExF(ren, tex, nullptr, &dst, s.angle, nullptr, SDL_FLIP_NONE);
    }
  };
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  auto viaGeometry = [&] {
    render2d::Flush();
    verts.resize(Sprites.size() * 4);
    idx.resize(Sprites.size() * 6);
    const float h = SpriteSize * SpriteScale / 2;
    const float cx[4] = {-h, h, h, -h}, cy[4] = {-h, -h, h, h}, u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    for (std::size_t i = 0; i < Sprites.size(); i++) {
      const Sprite& s = Sprites[i];
      float c = std::cos(s.angle * 0.0174532925f), sn = std::sin(s.angle * 0.0174532925f);
      for (int k = 0; k < 4; k++) {
        SDL_Vertex& vx = verts[i * 4 + k];
        vx.position = {s.x + h + cx[k] * c - cy[k] * sn, s.y + h + cx[k] * sn + cy[k] * c};
        vx.color = {0, 0, 0, 0};
        vx.tex_coord = {u[k], v[k]};
      }
      int b = static_cast<int>(i * 4);
      int* ix = &idx[i * 6];
      ix[0] = b, ix[1] = b + 1, ix[2] = b + 2, ix[3] = b + 2, ix[4] = b + 3, ix[5] = b;
    }
    SDL_RenderGeometry(ren, tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
  };

  std::printf("empty frame: %.0f fps\n", Rate(0, [] {}));
  std::printf("backdrop frame: %.0f fps\n", Rate(0, [] { DrawBackdrop(); }));
  int a = Ceiling(viaDrawSprite);
  std::printf("DrawSprite        %6d sprites\n", a);
  int b = Ceiling(viaRenderCopyEx);
  std::printf("SDL_RenderCopyEx  %6d sprites\n", b);
  int c = Ceiling(viaGeometry);
  std::printf("SDL_RenderGeometry%6d sprites (ceiling)\n", c);
  if (c > 0) std::printf("DrawSprite / ceiling = %.2f\n", static_cast<double>(a) / c);
  if (b > 0) std::printf("DrawSprite / RenderCopyEx = %.2f\n", static_cast<double>(a) / b);
  SDL_DestroyTexture(tex);
  plat::CloseDisplay();
  return 0;
}
