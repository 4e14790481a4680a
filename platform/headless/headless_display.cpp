// The headless display: SDL's software renderer over a memory surface, no
// window. Frames are counted as they are presented.
#include <SDL.h>

#include "platform/display.h"
#include "platform/headless.h"
#include "platform/headless/headless_internal.h"
#include "platform/shared/render2d.h"

namespace headless {
namespace {
// The memory surface the software renderer draws into, sized to the display's real pixels.
SDL_Surface* Target = nullptr;
SDL_Renderer* Ren = nullptr;
int Backend = -1;
int OpenW = 0, OpenH = 0, OpenDepth = 0;
int Opened = 0;
// Bit mask of the back-end slots that can make a renderer, as set by SetRenderersAvailable.
int Available = 7;
std::string LastError;
int Repeated = 0;
// The screen of a display that shows frames in part, and the colour its
// back buffer is spoilt with.
SDL_Surface* Shown = nullptr;
int Parts = 0;
// The colour the back buffer is filled with after each present, so any pixel not drawn again still
// shows it.
constexpr Uint32 Spoilt = 0xFFFF00FFu;
std::vector<TextDrawn> Texts;

void NoteText(float x, float y, float w, float h, float rotation, const std::string& text) {
  Texts.push_back(TextDrawn{x, y, w, h, rotation, text});
}

// Copies one rectangle of the back buffer to the same place on the screen, then spoils the whole
// back buffer. Only these copies are counted in Parts.
void ShowPart(int x, int y, int w, int h) {
  SDL_Rect r{x, y, w, h};
  SDL_BlitSurface(Target, &r, Shown, &r);
  SDL_FillRect(Target, nullptr, Spoilt);
  Parts++;
}

// Queued drawing is flushed first, so the screen gets the finished frame. This copy is not counted
// in Parts.
void ShowWhole() {
  SDL_RenderFlush(Ren);
  SDL_BlitSurface(Target, nullptr, Shown, nullptr);
  SDL_FillRect(Target, nullptr, Spoilt);
}

// Maps virtual units to real pixels with render2d's mapping, reads one 32-bit pixel and drops its
// alpha byte. A null surface or a point outside it gives 0.
std::uint32_t Read(SDL_Surface* from, float x, float y) {
  int rx = 0, ry = 0;
  render2d::VirtualToReal(x, y, rx, ry);
  if (!from || rx < 0 || ry < 0 || rx >= from->w || ry >= from->h) return 0;
  const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + ry * from->pitch);
  return row[rx] & 0x00FFFFFFu;
}

constexpr const char* BackendRenderers[3] = {"opengl", "opengles2", "software"};
constexpr int ModeSizes[][2] = {{640, 480},  {800, 600},  {1024, 768}, {1280, 960}, {1280, 1024},
                                {1366, 768}, {1600, 900}, {1680, 1050}, {1920, 1080}};

// 9 sizes times 2 depths times 2 rates give 36 modes, ordered by size, then 32 before 16 bits,
// then 60 before 75 Hz.
std::vector<Mode> DefaultModes() {
  std::vector<Mode> m;
  for (const auto& s : ModeSizes)
    for (int depth : {32, 16})
      for (int hz : {60, 75}) m.push_back({s[0], s[1], depth, hz});
  return m;
}
std::vector<Mode> Modes = DefaultModes();

// render2d is detached before the renderer is destroyed. The screen for showing frames in part is
// freed too, so ShowFramesInPart has to be called again after the display reopens.
void Close() {
  if (Ren) {
    render2d::Detach();
    SDL_DestroyRenderer(Ren);
  }
  if (Target) SDL_FreeSurface(Target);
  if (Shown) SDL_FreeSurface(Shown);
  Ren = nullptr;
  Target = nullptr;
  Shown = nullptr;
  Backend = -1;
}
}  // namespace

void ResetDisplay() {
  Close();
  render2d::Reset();
  OpenW = OpenH = OpenDepth = 0;
  Opened = 0;
  Available = 7;
  Repeated = 0;
  Parts = 0;
  LastError.clear();
  Modes = DefaultModes();
  RecordTexts(false);
}

void RecordTexts(bool on) {
  Texts.clear();
  render2d::WatchTexts(on ? NoteText : nullptr);
}
const std::vector<TextDrawn>& TextsDrawn() { return Texts; }
void ForgetTexts() { Texts.clear(); }

void SetDisplayModes(const std::vector<Mode>& modes) { Modes = modes; }
void SetRenderersAvailable(int mask) { Available = mask; }
void SetCanvasesAvailable(bool available) { render2d::AllowCanvases(available); }
int RepeatedFrames() { return Repeated; }
int OpenedBackend() { return Backend; }
int OpenedWidth() { return OpenW; }
int OpenedHeight() { return OpenH; }
int OpenedDepth() { return OpenDepth; }
int DisplaysOpened() { return Opened; }

std::uint32_t PixelAt(float x, float y) {
  if (!Target) return 0;
  render2d::Flush();
  return Read(Target, x, y);
}

void ShowFramesInPart() {
  // Needs an open display, and does nothing while it is already on. With blending off on the back
  // buffer, ShowPart copies pixels as they are instead of blending them over the screen.
  if (!Target || Shown) return;
  Shown = SDL_CreateRGBSurfaceWithFormat(0, Target->w, Target->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!Shown) return;
  SDL_SetSurfaceBlendMode(Target, SDL_BLENDMODE_NONE);
  render2d::SetShowPart(ShowPart);
}

std::uint32_t ShownPixelAt(float x, float y) { return Read(Shown, x, y); }
int PartsShown() { return Parts; }

}  // namespace headless

namespace plat {

void SetWindowTitle(const std::string&) {}
void ShowPointer(bool) {}

int DisplayModeCount() {
  return static_cast<int>(headless::Modes.size());
}

bool DisplayModeAt(int index, int& width, int& height, int& depth, int& hz) {
  if (index < 0 || index >= static_cast<int>(headless::Modes.size())) return false;
  const headless::Mode& m = headless::Modes[static_cast<std::size_t>(index)];
  width = m.width;
  height = m.height;
  depth = m.depth;
  hz = m.hz;
  return true;
}

// The refresh rate plays no part in the match.
bool FullscreenModeExists(int width, int height, int depth) {
  for (const headless::Mode& m : headless::Modes)
    if (m.width == width && m.height == height && m.depth == depth) return true;
  return false;
}

bool OpenDisplay(int width, int height, int depth, int, int backend) {
  using namespace headless;
  Close();
  LastError.clear();
  if (width <= 0 || height <= 0) {
    LastError = "no size";
    return false;
  }
  // A back end out of range is taken as 0.
  if (backend < 0 || backend > 2) backend = 0;
  int slot = -1;
  // Tries the asked slot first, then the next ones in turn. Backend 1 with mask 5 skips slot 1,
  // whose bit is clear, and picks slot 2, "software".
  for (int k = 0; k < 3 && slot < 0; k++)
    if (Available & (1 << ((backend + k) % 3))) slot = (backend + k) % 3;
  if (slot < 0) {
    LastError = "no renderer available";
    return false;
  }
  // The surface is always 32-bit ARGB; the depth asked for is only recorded.
  Target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  Ren = Target ? SDL_CreateSoftwareRenderer(Target) : nullptr;
  if (!Ren) {
    // SDL's message is kept. Close then frees a surface made before the renderer failed.
    LastError = SDL_GetError();
    Close();
    return false;
  }
  Backend = slot;
  OpenW = width;
  OpenH = height;
  OpenDepth = depth;
  Opened++;
  render2d::Attach(Ren, true);
  // The virtual resolution starts equal to the real size.
  SetVirtualResolution(width, height);
  return true;
}

void CloseDisplay() { headless::Close(); }
bool DisplayOpen() { return headless::Ren != nullptr; }
std::string RendererName() { return headless::Backend >= 0 ? headless::BackendRenderers[headless::Backend] : ""; }
std::string DisplayError() { return headless::LastError; }

// The sync flag is ignored. Every Flip counts as a frame and adds the frame cost to the clock,
// whether render2d repeated or presented it.
void Flip(bool) {
  render2d::Finish how = render2d::FinishFrame();
  if (how == render2d::Finish::Repeat) headless::Repeated++;
  if (how == render2d::Finish::Present && headless::Shown) headless::ShowWhole();
  headless::FramePresented();
}

}  // namespace plat
