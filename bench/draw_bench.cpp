// Sprites per frame that still hold 60 frames per second, three ways, on one
// renderer: 800x600 window, 1280x960 virtual, rotated 16x16 sprites at
// scale 2 and alpha 0 (the engine test's load).
//
//   draw_bench [opengl|opengles2|software] [rounds]
//   draw_bench RENDERER hold WAY N FRAMES
//   draw_bench RENDERER paced WAY N FRAMES
//
// The second form draws N sprites a frame one way (0 DrawSprite, 1 plain
// loop, 2 ceiling; 3 draws the backdrop alone) for FRAMES frames and prints the median frame time: a
// steady load to run under a profiler. "paced" waits out each frame's
// sixtieth of a second as the game does, to read its CPU use.
//
// A load holds 60 when the median time of its timed frames, after a few
// warm-up frames, is at most 1/60 s. The three ways are searched in
// lockstep, one probe of each in turn, so a burst of load from elsewhere on
// the machine falls on all three alike; each round gives a ratio, and the
// medians of the rounds are printed last.
//
// The bench compares the drawing layer against raw SDL, so unlike the game
// it talks to SDL directly.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/shared/render2d.h"
#include "ui/display_setup.h"
#include "ui/draw.h"

namespace {

constexpr int VirtW = 1280, VirtH = 960;
constexpr int SpriteSize = 16;
constexpr float SpriteScale = 2.0f;
constexpr int WarmFrames = 4;
constexpr int TimedFrames = 15;
constexpr double FrameBudgetMs = 1000.0 / 60;
constexpr int Step = 100;
constexpr int MaxSprites = 100000;

struct Sprite {
  float x, y, angle;
};
std::vector<Sprite> Sprites;

// The same sprites for every way at a given load.
void MakeSprites(int n) {
  plat::SeedRnd(n);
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

double NowMsF() { return 1000.0 * static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

// Median milliseconds of a frame that draws n sprites with draw(), from
// clearing to the end of presenting.
double FrameMs(int n, const std::function<void()>& draw) {
  MakeSprites(n);
  std::vector<double> times;
  for (int f = 0; f < WarmFrames + TimedFrames; f++) {
    double start = NowMsF();
    plat::Cls();
    draw();
    plat::Flip(false);
    double end = NowMsF();
    Pump();
    if (f >= WarmFrames) times.push_back(end - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

bool Holds(int n, const std::function<void()>& draw) { return FrameMs(n, draw) <= FrameBudgetMs; }

// A search for the largest multiple of Step that holds: doubling until a
// load misses, then halving the gap.
struct Search {
  std::function<void()> draw;
  int lo = 0, hi = Step;
  bool bracketed = false;
  bool Done() const { return bracketed && hi - lo <= Step; }
  int Next() const { return bracketed ? (lo + hi) / (2 * Step) * Step : hi; }
  void Record(int n, bool held) {
    if (held) {
      lo = n;
      if (!bracketed) {
        hi = n * 2;
        if (hi > MaxSprites) {
          hi = MaxSprites + Step;
          bracketed = true;
        }
      }
    } else {
      hi = n;
      bracketed = true;
    }
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = argc > 1 ? argv[1] : "opengl";
  int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  if (rounds < 1) rounds = 1;
  int slot = name == "opengles2" ? 1 : name == "software" ? 2 : 0;
  plat::Startup();
  if (!plat::OpenDisplay(800, 600, 0, 60, slot)) {
    std::fprintf(stderr, "no display: %s\n", plat::DisplayError().c_str());
    return 1;
  }
  plat::SetVirtualResolution(VirtW, VirtH);
  // The same sprites each frame would otherwise be a repeated frame, left
  // out rather than drawn.
  render2d::SkipRepeatedFrames(false);
  W = VirtW;
  H = VirtH;
  std::printf("renderer %s, 800x600 window, %dx%d virtual\n", plat::RendererName().c_str(), VirtW, VirtH);

  // A 16x16 sprite sheet of one frame, written and loaded like game art.
  std::vector<std::uint32_t> px(SpriteSize * SpriteSize, 0xFF80C0FFu);
  const std::string file = "/tmp/draw_bench_sprite.png";
  plat::SavePng(file, px, SpriteSize, SpriteSize);
  plat::SetAutoMidHandle(true);
  plat::ImageId image = plat::LoadAnimImage(file, SpriteSize, SpriteSize, 0, 1, plat::ImageMasked);
  SDL_Renderer* ren = sdlplat::Renderer();
  SDL_Texture* tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, SpriteSize, SpriteSize);
  SDL_UpdateTexture(tex, nullptr, px.data(), SpriteSize * 4);
  // Black at alpha 0, as the other two ways and the engine test draw them.
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, 0, 0, 0);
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

  std::function<void()> ways[4] = {viaDrawSprite, viaRenderCopyEx, viaGeometry, [] { DrawBackdrop(); }};
  if (argc > 5 && (std::string(argv[2]) == "hold" || std::string(argv[2]) == "paced")) {
    bool paced = std::string(argv[2]) == "paced";
    int way = std::atoi(argv[3]) % 4, n = std::atoi(argv[4]), frames = std::atoi(argv[5]);
    std::vector<double> times;
    MakeSprites(n);
    for (int f = 0; f < frames; f++) {
      double start = NowMsF();
      plat::Cls();
      ways[way]();
      plat::Flip(false);
      times.push_back(NowMsF() - start);
      Pump();
      // Paced like the game, so the process's CPU use can be read meanwhile.
      if (paced)
        while (NowMsF() - start < 1000.0 / 60) SDL_Delay(1);
    }
    std::printf("%d sprites: median frame %.2f ms\n", n, Median(times));
    plat::CloseDisplay();
    return 0;
  }

  std::printf("empty frame     %6.2f ms\n", FrameMs(0, [] {}));
  std::printf("backdrop frame  %6.2f ms\n", FrameMs(0, [] { DrawBackdrop(); }));
  std::printf("%-6s %11s %11s %11s %9s %9s\n", "round", "DrawSprite", "plain loop", "ceiling", "/ceiling", "/loop");

  const char* names[3] = {"DrawSprite", "plain loop", "ceiling"};
  std::vector<double> found[3], toCeiling, toLoop;
  for (int r = 0; r < rounds; r++) {
    Search s[3];
    for (int k = 0; k < 3; k++) s[k].draw = ways[k];
    bool busy = true;
    while (busy) {
      busy = false;
      // Each round starts with a different way, so none always probes first.
      for (int k = 0; k < 3; k++) {
        Search& one = s[(k + r) % 3];
        if (one.Done()) continue;
        int n = one.Next();
        one.Record(n, Holds(n, one.draw));
        busy = true;
      }
    }
    for (int k = 0; k < 3; k++) found[k].push_back(s[k].lo);
    double a = s[0].lo, b = s[1].lo, c = s[2].lo;
    toCeiling.push_back(c > 0 ? a / c : 0);
    toLoop.push_back(b > 0 ? a / b : 0);
    std::printf("%-6d %11d %11d %11d %9.2f %9.2f\n", r + 1, s[0].lo, s[1].lo, s[2].lo, toCeiling.back(),
                toLoop.back());
    std::fflush(stdout);
  }
  std::printf("median of %d rounds:\n", rounds);
  for (int k = 0; k < 3; k++) std::printf("  %-11s %6.0f sprites\n", names[k], Median(found[k]));
  std::printf("  DrawSprite / ceiling    = %.2f\n", Median(toCeiling));
  std::printf("  DrawSprite / plain loop = %.2f\n", Median(toLoop));
  SDL_DestroyTexture(tex);
  plat::CloseDisplay();
  return 0;
}
