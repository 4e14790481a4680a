// The frame being drawn: quads gathered into batches that share a texture
// and a blend mode, kept as a list of commands and handed to SDL as late as
// possible, so that a frame exactly like the one on screen can be left out:
// an idle screen then costs next to nothing to keep up.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display.h"
#include "platform/shared/render2d.h"
#include "platform/shared/render2d_internal.h"

namespace r2d {

// The frame will be shown whatever it holds: some of it went to SDL already,
// or what is on screen changed outside the lists (a texture's pixels, the
// window).
bool MustShow = true;
bool RepeatsSkipped = true;

namespace {

// The batch: quads that share one texture and blend mode.
std::vector<int> Indices;
SDL_Texture* BatchTex = nullptr;
int BatchBlend = 0;
// Drawn at full alpha, and whether every texel of the batch's texture (or
// plain colour) is opaque: together they allow plain copying.
bool BatchOpaque = true;
bool BatchTexOpaque = true;
// Quads that go to SDL as triangles whatever the renderer (see Quad).
bool BatchTriangles = false;
constexpr std::size_t MaxBatchQuads = 8192;

struct Command {
  bool clear = false;
  SDL_Texture* tex = nullptr;
  // Frames are compared by serial, not address: a new texture may be made
  // where a freed one was.
  unsigned serial = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  bool triangles = false;
  std::size_t first = 0, count = 0;  // vertices in FrameVerts
  bool Same(const Command& o) const {
    return clear == o.clear && serial == o.serial && blend == o.blend && triangles == o.triangles && first == o.first &&
           count == o.count;
  }
};
std::vector<Command> FrameCommands, ShownCommands;
std::vector<SDL_Vertex> FrameVerts, ShownVerts;
// The batch being gathered is the vertices of FrameVerts from here on.
std::size_t BatchStart = 0;
std::size_t Submitted = 0;  // FrameCommands handed to SDL so far
std::vector<SDL_Vertex> Scratch;
// Images go to SDL as one turned copy per quad rather than as triangles
// (see Attach).
bool CopyImages = false;
std::unordered_set<SDL_Texture*> OpaqueTextures;

// Every texture made gets a serial never used before.
std::unordered_map<SDL_Texture*, unsigned> Serials;
unsigned LastSerial = 0;
unsigned SerialOf(SDL_Texture* tex) {
  auto it = tex ? Serials.find(tex) : Serials.end();
  return it == Serials.end() ? 0 : it->second;
}

constexpr SDL_BlendMode SdlBlendOf(int mode) {
  switch (mode) {
    case plat::BlendSolid: return SDL_BLENDMODE_NONE;
    case plat::BlendLight: return SDL_BLENDMODE_ADD;
    // Multiply that leaves transparent pixels of a masked image alone.
    case plat::BlendShade: return SDL_BLENDMODE_MUL;
    // Mask: the images here are fully opaque or fully clear, so plain
    // alpha blending drops the same pixels.
    default: return SDL_BLENDMODE_BLEND;
  }
}

void GrowIndices(std::size_t quads) {
  std::size_t have = Indices.size() / 6;
  for (std::size_t q = have; q < quads; q++) {
    int b = static_cast<int>(q * 4);
    Indices.insert(Indices.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
  }
}

// SDL's software renderer turns untextured quads that line up with the axes
// into rectangle fills that pick their blend mode from the alpha alone; fill
// those ourselves so every blend kind holds. Turned quads go through as
// triangles.
std::size_t FillUprightQuads(std::vector<SDL_Vertex>& verts, SDL_BlendMode bm) {
  std::size_t kept = 0;
  for (std::size_t q = 0; q + 3 < verts.size(); q += 4) {
    const SDL_Vertex* v = &verts[q];
    bool upright = v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
                   v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x;
    if (!upright) {
      for (int i = 0; i < 4; i++) verts[kept++] = v[i];
      continue;
    }
    float x0 = std::fmin(v[0].position.x, v[2].position.x), x1 = std::fmax(v[0].position.x, v[2].position.x);
    float y0 = std::fmin(v[0].position.y, v[2].position.y), y1 = std::fmax(v[0].position.y, v[2].position.y);
    SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
    SDL_SetRenderDrawColor(Ren, v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a);
    SDL_SetRenderDrawBlendMode(Ren, bm);
    SDL_RenderFillRectF(Ren, &r);
  }
  return kept;
}

// Sends textured quads as turned copies. Each quad is a rectangle, scaled,
// maybe mirrored and turned: its corners give back the size, the angle and
// the part of the texture.
void CopyQuads(SDL_Texture* tex, const SDL_Vertex* v, std::size_t count) {
  int tw = 0, th = 0;
  if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return;
  SDL_Color mod{255, 255, 255, 255};
  for (std::size_t i = 0; i + 3 < count; i += 4) {
    const SDL_Vertex* q = v + i;
    float ex = q[1].position.x - q[0].position.x, ey = q[1].position.y - q[0].position.y;
    float fx = q[3].position.x - q[0].position.x, fy = q[3].position.y - q[0].position.y;
    float w = std::hypot(ex, ey), h = std::hypot(fx, fy);
    if (w <= 0 || h <= 0) continue;
    bool mirrored = ex * fy - ey * fx < 0;
    double angle = mirrored ? std::atan2(-ey, -ex) : std::atan2(ey, ex);
    float cx = (q[0].position.x + q[2].position.x) / 2, cy = (q[0].position.y + q[2].position.y) / 2;
    SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    SDL_Rect src{static_cast<int>(std::lround(q[0].tex_coord.x * tw)), static_cast<int>(std::lround(q[0].tex_coord.y * th)),
                 static_cast<int>(std::lround((q[2].tex_coord.x - q[0].tex_coord.x) * tw)),
                 static_cast<int>(std::lround((q[2].tex_coord.y - q[0].tex_coord.y) * th))};
    const SDL_Color& c = q[0].color;
    if (c.r != mod.r || c.g != mod.g || c.b != mod.b) SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    if (c.a != mod.a) SDL_SetTextureAlphaMod(tex, c.a);
    mod = c;
    SDL_RenderCopyExF(Ren, tex, &src, &dst, angle * 57.29577951308232, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
}

// A box in virtual units.
struct Box {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  bool Empty() const { return x1 < x0; }
  void Add(const SDL_FPoint& p) {
    x0 = std::fmin(x0, p.x);
    y0 = std::fmin(y0, p.y);
    x1 = std::fmax(x1, p.x);
    y1 = std::fmax(y1, p.y);
  }
  void Add(const SDL_Vertex* v, std::size_t count) {
    for (std::size_t i = 0; i < count; i++) Add(v[i].position);
  }
  bool Meets(const SDL_Rect& r) const { return x1 >= r.x && y1 >= r.y && x0 <= r.x + r.w && y0 <= r.y + r.h; }
};

// The quads of v[0, count) that reach into the rectangle, copied to
// Scratch: the others could not change a pixel inside it.
void QuadsWithin(const SDL_Rect& r, const SDL_Vertex* v, std::size_t count) {
  Scratch.clear();
  for (std::size_t q = 0; q + 3 < count; q += 4) {
    Box b;
    b.Add(v + q, 4);
    if (b.Meets(r)) Scratch.insert(Scratch.end(), v + q, v + q + 4);
  }
}

// Hands the frame's commands not yet sent over to SDL; with a clip
// rectangle, only what reaches into it, clipped to it. SDL's clearing
// ignores the clip rectangle, so a frame redrawn in part clears by filling.
void SendCommands(const SDL_Rect* clip = nullptr) {
  if (clip) SDL_RenderSetClipRect(Ren, clip);
  for (; Submitted < FrameCommands.size(); Submitted++) {
    const Command& c = FrameCommands[Submitted];
    if (c.clear) {
      SDL_SetRenderDrawColor(Ren, 0, 0, 0, 255);
      if (clip) {
        SDL_SetRenderDrawBlendMode(Ren, SDL_BLENDMODE_NONE);
        SDL_FRect all{0, 0, static_cast<float>(VirtW), static_cast<float>(VirtH)};
        SDL_RenderFillRectF(Ren, &all);
      } else {
        SDL_RenderClear(Ren);
      }
      continue;
    }
    const SDL_Vertex* v = FrameVerts.data() + c.first;
    std::size_t count = c.count;
    if (clip) {
      QuadsWithin(*clip, v, count);
      if (Scratch.empty()) continue;
      v = Scratch.data();
      count = Scratch.size();
    }
    if (!c.tex && SoftwareRenderer) {
      if (v != Scratch.data()) Scratch.assign(v, v + count);
      count = FillUprightQuads(Scratch, c.blend);
      v = Scratch.data();
    }
    if (c.tex) SDL_SetTextureBlendMode(c.tex, c.blend);
    else SDL_SetRenderDrawBlendMode(Ren, c.blend);
    if (c.tex && CopyImages && !c.triangles) {
      CopyQuads(c.tex, v, count);
      continue;
    }
    std::size_t quads = count / 4;
    GrowIndices(quads);
    if (quads > 0)
      SDL_RenderGeometry(Ren, c.tex, v, static_cast<int>(count), Indices.data(), static_cast<int>(quads * 6));
  }
  if (clip) SDL_RenderSetClipRect(Ren, nullptr);
}

// The picture on screen, kept in a texture when it was drawn there: a frame
// that changes a small part of it (a flashing line, a blinking cursor) is
// drawn again within that part only and copied to the screen whole, which
// costs software rasterisers far less than drawing every layer again.
SDL_Texture* Screen = nullptr;
int ScreenW = 0, ScreenH = 0;
bool ScreenKept = false;

// Whether the frame so far has the commands of the frame on screen, its
// vertices aside; the box grows by what the differing commands cover, on
// screen now and in this frame.
bool ShapedLikeShown(Box& changed) {
  if (MustShow || Submitted != 0 || FrameCommands.size() > ShownCommands.size()) return false;
  for (std::size_t i = 0; i < FrameCommands.size(); i++) {
    const Command& a = FrameCommands[i];
    if (!a.Same(ShownCommands[i])) return false;
    if (!a.count || std::memcmp(&FrameVerts[a.first], &ShownVerts[a.first], a.count * sizeof(SDL_Vertex)) == 0)
      continue;
    // Quad by quad: a batch may hold many, most of them unchanged.
    for (std::size_t q = a.first; q + 4 <= a.first + a.count; q += 4)
      if (std::memcmp(&FrameVerts[q], &ShownVerts[q], 4 * sizeof(SDL_Vertex)) != 0) {
        changed.Add(&FrameVerts[q], 4);
        changed.Add(&ShownVerts[q], 4);
      }
  }
  return true;
}

// A change small enough to draw in part: a quarter of the screen at most.
bool SmallChange(const Box& changed) {
  return !changed.Empty() && VirtW > 0 && VirtH > 0 &&
         (changed.x1 - changed.x0) * (changed.y1 - changed.y0) <= VirtW * VirtH / 4.0f;
}

// The rectangle to draw again for a changed box: two units more each way,
// as filtered pictures reach a little past their corners.
SDL_Rect ClipOf(const Box& changed) {
  int x0 = static_cast<int>(std::floor(changed.x0)) - 2, y0 = static_cast<int>(std::floor(changed.y0)) - 2;
  int x1 = static_cast<int>(std::ceil(changed.x1)) + 2, y1 = static_cast<int>(std::ceil(changed.y1)) + 2;
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// No batch being gathered: the next quad starts one.
void ForgetBatch() {
  BatchTex = nullptr;
  BatchTexOpaque = true;
  BatchTriangles = false;
}

void DropScreen() {
  if (Screen) SDL_DestroyTexture(Screen);
  Screen = nullptr;
  ScreenKept = false;
}

// Draws the frame into the kept picture, within the changed box when the
// picture holds the frame on screen and whole otherwise, and copies it to
// the back buffer. False when the renderer cannot draw into textures.
bool DrawInPart(const Box& changed) {
  int w = 0, h = 0;
  if (!CanvasesAllowed || DrawingInto || VirtW <= 0 || VirtH <= 0 || !SDL_RenderTargetSupported(Ren) ||
      SDL_GetRendererOutputSize(Ren, &w, &h) != 0 || w <= 0 || h <= 0)
    return false;
  if (!Screen || w != ScreenW || h != ScreenH) {
    DropScreen();
    Screen = SDL_CreateTexture(Ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!Screen) return false;
    ScreenW = w;
    ScreenH = h;
    SDL_SetTextureScaleMode(Screen, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(Screen, SDL_BLENDMODE_NONE);
  }
  if (SDL_SetRenderTarget(Ren, Screen) != 0) {
    DropScreen();
    return false;
  }
  SDL_RenderSetScale(Ren, static_cast<float>(w) / VirtW, static_cast<float>(h) / VirtH);
  SDL_Rect clip = ClipOf(changed);
  SendCommands(ScreenKept ? &clip : nullptr);
  SDL_SetRenderTarget(Ren, nullptr);
  SDL_RenderCopy(Ren, Screen, nullptr, nullptr);
  ScreenKept = true;
  return true;
}

// Draws the frame on the back buffer within the changed box alone and has
// the back end put that box on screen; the rest of the screen stays as it
// is, whatever the back buffer holds outside the box. False when the back
// end cannot show part of the screen.
bool ShowInPart(const Box& changed) {
  int w = 0, h = 0;
  if (!ShowPart || DrawingInto || VirtW <= 0 || VirtH <= 0 || SDL_GetRendererOutputSize(Ren, &w, &h) != 0 || w <= 0 ||
      h <= 0)
    return false;
  SDL_Rect clip = ClipOf(changed);
  SendCommands(&clip);
  SDL_RenderFlush(Ren);
  // In output pixels, every one the rectangle touches.
  int x0 = std::max(0, static_cast<int>(std::floor(static_cast<double>(clip.x) * w / VirtW)));
  int y0 = std::max(0, static_cast<int>(std::floor(static_cast<double>(clip.y) * h / VirtH)));
  int x1 = std::min(w, static_cast<int>(std::ceil(static_cast<double>(clip.x + clip.w) * w / VirtW)));
  int y1 = std::min(h, static_cast<int>(std::ceil(static_cast<double>(clip.y + clip.h) * h / VirtH)));
  if (x1 > x0 && y1 > y0) ShowPart(x0, y0, x1 - x0, y1 - y0);
  // The kept picture did not see this change.
  ScreenKept = false;
  return true;
}

}  // namespace

void Made(SDL_Texture* tex, TextureKind kind) {
  Serials[tex] = ++LastSerial;
  if (kind == TextureKind::Opaque) OpaqueTextures.insert(tex);
}
void Unmade(SDL_Texture* tex) {
  Serials.erase(tex);
  OpaqueTextures.erase(tex);
}

namespace {
std::vector<SDL_Texture*> Retired;

// Destroys the retired textures that no command of the frame on screen (or
// of every frame, when the renderer goes) names.
void DropRetired(bool all) {
  std::size_t kept = 0;
  for (SDL_Texture* tex : Retired) {
    bool named = false;
    for (const Command& c : ShownCommands) named = named || c.tex == tex;
    if (named && !all) {
      Retired[kept++] = tex;
      continue;
    }
    // A texture made later may get the same address.
    if (BatchTex == tex) ForgetBatch();
    Unmade(tex);
    SDL_DestroyTexture(tex);
  }
  Retired.resize(kept);
}
}  // namespace

void Retire(SDL_Texture* tex) {
  if (tex) Retired.push_back(tex);
}

void StartFrames(bool copyImages) {
  ScreenKept = false;
  CopyImages = copyImages;
  ForgetBatch();
  FrameCommands.clear();
  FrameVerts.clear();
  BatchStart = 0;
  ShownCommands.clear();
  ShownVerts.clear();
  Submitted = 0;
  MustShow = true;
}

void StopFrames() {
  DropRetired(true);
  DropScreen();
  ForgetBatch();
  Serials.clear();
  OpaqueTextures.clear();
}

// Ends the batch being gathered: it becomes a command of the frame.
void CloseBatch() {
  std::size_t count = FrameVerts.size() - BatchStart;
  if (count == 0 || !Ren) {
    FrameVerts.resize(BatchStart);
    return;
  }
  SDL_BlendMode bm = SdlBlendOf(BatchBlend);
  // Fully opaque, alpha blending is plain replacement, which rasterisers
  // fill faster.
  if (BatchTexOpaque && BatchOpaque && BatchBlend == plat::BlendAlpha) bm = SDL_BLENDMODE_NONE;
  Command c;
  c.tex = BatchTex;
  c.serial = SerialOf(BatchTex);
  c.blend = bm;
  c.triangles = BatchTriangles;
  c.first = BatchStart;
  c.count = count;
  FrameCommands.push_back(c);
  BatchStart = FrameVerts.size();
}

// Everything drawn so far goes to SDL now, before an operation that SDL
// carries out at once (a texture changed or freed, a new target, a read);
// the frame will then be shown.
void FlushBatch() {
  CloseBatch();
  if (!Ren) return;
  SendCommands();
  MustShow = true;
}

// Sends what is drawn and not yet sent, before reading pixels. Reading alone
// changes nothing on screen: with nothing to send, the next frame may still
// repeat the one on screen or change it in part.
void FlushPending() {
  CloseBatch();
  if (Submitted < FrameCommands.size()) FlushBatch();
}

// The frame is complete: to be presented, the frame on screen again and
// dropped, or shown in part already.
render2d::Finish CompleteFrame() {
  CloseBatch();
  Box changed;
  bool shaped = RepeatsSkipped && FrameCommands.size() == ShownCommands.size() && ShapedLikeShown(changed);
  bool repeat = shaped && changed.Empty();
  bool small = shaped && SmallChange(changed);
  render2d::Finish how = repeat ? render2d::Finish::Repeat : render2d::Finish::Present;
  if (!repeat && Ren) {
    if (small && ShowInPart(changed)) {
      how = render2d::Finish::ShownInPart;
    } else if (!(small && DrawInPart(changed))) {
      // Drawn on the back buffer itself, or some of it was already: the kept
      // picture is out of date.
      SendCommands();
      ScreenKept = false;
    }
  }
  if (!repeat) {
    FrameCommands.swap(ShownCommands);
    FrameVerts.swap(ShownVerts);
  }
  MustShow = false;
  FrameCommands.clear();
  FrameVerts.clear();
  BatchStart = 0;
  Submitted = 0;
  if (!Retired.empty()) DropRetired(false);
  return how;
}

bool Invisible() {
  return SkipInvisible && Alpha <= 0.0f && (Blend == plat::BlendAlpha || Blend == plat::BlendLight);
}

namespace {

// The corners of the rectangle (ox, oy, w, h) around the pivot (x, y),
// scaled and turned about the pivot: top left, top right, bottom right,
// bottom left before turning.
void TurnedCorners(float x, float y, float ox, float oy, float w, float h, SDL_FPoint out[4]) {
  const float xs[4] = {ox, ox + w, ox + w, ox};
  const float ys[4] = {oy, oy, oy + h, oy + h};
  for (int i = 0; i < 4; i++) {
    float px = xs[i] * ScaleX, py = ys[i] * ScaleY;
    out[i] = SDL_FPoint{x + px * RotCos - py * RotSin, y + px * RotSin + py * RotCos};
  }
}

}  // namespace

// Queues one quad: the rectangle (ox, oy, w, h) around the pivot (x, y),
// scaled and turned about the pivot, with texture coordinates u0..u1, v0..v1.
void Quad(SDL_Texture* tex, float x, float y, float ox, float oy, float w, float h, float u0, float v0,
          float u1, float v1, bool asTriangles) {
  if (!Ren) return;
  bool opaque = Alpha >= 1.0f;
  if (tex != BatchTex || Blend != BatchBlend || (BatchTexOpaque && opaque != BatchOpaque) ||
      asTriangles != BatchTriangles || FrameVerts.size() - BatchStart >= MaxBatchQuads * 4) {
    CloseBatch();
    BatchTex = tex;
    BatchBlend = Blend;
    BatchOpaque = opaque;
    BatchTriangles = asTriangles;
    BatchTexOpaque = !tex || OpaqueTextures.count(tex) != 0;
  }
  // Shade multiplies by the colour alone: at full vertex alpha SDL's
  // multiply mode is exactly that, and clear texels still leave the screen
  // as it was.
  Uint8 a = Blend == plat::BlendShade ? 255 : static_cast<Uint8>(std::lround(Alpha * 255.0f));
  SDL_Color c{static_cast<Uint8>(ColR), static_cast<Uint8>(ColG), static_cast<Uint8>(ColB), a};
  SDL_FPoint corners[4];
  TurnedCorners(x, y, ox, oy, w, h, corners);
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; i++) FrameVerts.push_back(SDL_Vertex{corners[i], c, SDL_FPoint{us[i], vs[i]}});
}

// Whether any corner box of the turned rectangle can touch the virtual
// screen.
bool PieceOnScreen(float x, float y, float ox, float oy, float w, float h) {
  if (VirtW <= 0 || VirtH <= 0) return true;
  SDL_FPoint corners[4];
  TurnedCorners(x, y, ox, oy, w, h, corners);
  Box b;
  for (const SDL_FPoint& p : corners) b.Add(p);
  return b.Meets(SDL_Rect{-1, -1, VirtW + 2, VirtH + 2});
}

}  // namespace r2d

using namespace r2d;

namespace plat {

void Cls() {
  if (!Ren) return;
  // Everything drawn since SDL was last handed the frame would be cleared
  // away: it is left out, so a frame that is computed but never shown (frame
  // skip) costs no rendering. Whatever went before went to this same target,
  // since changing targets hands everything over.
  std::size_t keep = BatchStart;
  for (std::size_t i = Submitted; i < FrameCommands.size(); i++)
    if (!FrameCommands[i].clear && FrameCommands[i].first < keep) keep = FrameCommands[i].first;
  FrameCommands.resize(Submitted);
  FrameVerts.resize(keep);
  BatchStart = keep;
  Command c;
  c.clear = true;
  FrameCommands.push_back(c);
}

void DrawRect(float x, float y, float w, float h) {
  if (Invisible()) return;
  // A long turned rectangle spans a huge bounding box, which rasterisers
  // walk in full; cut it along its length into short pieces with shared
  // edges (same pixels) and leave out the pieces that are off screen.
  if (RotSin != 0.0f && w > 64.0f && w > 2.0f * h) {
    constexpr float Piece = 64.0f;
    for (float o = 0; o < w; o += Piece) {
      float pw = w - o < Piece ? w - o : Piece;
      if (PieceOnScreen(x, y, o, 0, pw, h)) Quad(nullptr, x, y, o, 0, pw, h, 0, 0, 0, 0);
    }
    return;
  }
  Quad(nullptr, x, y, 0, 0, w, h, 0, 0, 0, 0);
}

void RepeatShownFrame() {
  if (!Ren) return;
  // The back buffer itself is undefined after a present, so the picture is
  // drawn again from the commands that made it.
  FrameCommands = ShownCommands;
  FrameVerts = ShownVerts;
  BatchStart = FrameVerts.size();
  Submitted = 0;
}

void FlushDrawing() {
  if (!Ren) return;
  CloseBatch();
  // A frame that so far repeats the one on screen may yet be left out
  // whole, and one that changes a small part of it is drawn in part: both
  // are kept back until they are complete.
  Box changed;
  if (RepeatsSkipped && ShapedLikeShown(changed) && (changed.Empty() || SmallChange(changed))) return;
  FlushBatch();
  SDL_RenderFlush(Ren);
  if (GlFlush) GlFlush();
}

int BackBufferWidth() {
  int w = 0, h = 0;
  render2d::OutputSize(w, h);
  return w;
}
int BackBufferHeight() {
  int w = 0, h = 0;
  render2d::OutputSize(w, h);
  return h;
}

std::vector<std::uint32_t> ReadBackBuffer() {
  std::vector<std::uint32_t> px;
  if (!Ren) return px;
  FlushPending();
  int w = 0, h = 0;
  render2d::OutputSize(w, h);
  if (w <= 0 || h <= 0) return px;
  px.assign(static_cast<std::size_t>(w) * h, 0);
  if (SDL_RenderReadPixels(Ren, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) px.clear();
  return px;
}

}  // namespace plat
