// Images, fonts, the drawing state and the triangle batch over an SDL
// renderer, shared by the real and the headless back end.
#include "platform/shared/render2d.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/shared/png_codec.h"

namespace {

SDL_Renderer* Ren = nullptr;
bool SkipInvisible = false;
bool SoftwareRenderer = false;
bool CanvasesAllowed = true;
plat::ImageId DrawingInto = 0;  // the canvas being drawn into, 0 the back buffer
// The GL renderers only queue commands, even after SDL hands them over;
// glFlush sets them going.
using GlFlushFn = void (*)();
GlFlushFn GlFlush = nullptr;
int VirtW = 0, VirtH = 0;

// Drawing state.
int ColR = 255, ColG = 255, ColB = 255;
float Alpha = 1.0f;
int Blend = plat::BlendAlpha;
float ScaleX = 1.0f, ScaleY = 1.0f;
float Rotation = 0.0f, RotCos = 1.0f, RotSin = 0.0f;
bool MidHandle = false;

struct ImageEntry {
  SDL_Texture* tex = nullptr;
  int sheetW = 0, sheetH = 0;
  int frameW = 0, frameH = 0;
  int first = 0, count = 0, cols = 1;
  float handleX = 0, handleY = 0;
  // A canvas: the real size it was made at, and whether it lost its picture.
  bool canvas = false, lost = false;
  int realW = 0, realH = 0;
};
// Handles are indexes + 1 and are never reused, so a handle kept from a
// closed display can never name a newer image.
std::vector<ImageEntry> Images;

struct Glyph {
  bool ready = false;
  bool placed = false;
  int advance = 0;
  int left = 0, top = 0, w = 0, h = 0;
  int ax = 0, ay = 0;  // position in the atlas
};

struct FontFields {
  bool live = false;
  std::string bytes;  // FreeType reads the face from here while it lives
  FT_Face face = nullptr;
  int ascent = 0, height = 0;
  Glyph glyphs[256];
  int atlasSide = 0;
  SDL_Surface* atlas = nullptr;
  SDL_Texture* tex = nullptr;
  bool dirty = false;
  int penX = 1, penY = 1, rowH = 0;
};
struct FontEntry : FontFields {
  FontEntry() = default;
  FontEntry(const FontEntry&) = delete;
  FontEntry& operator=(const FontEntry&) = delete;
  // The atlas and the face are plain memory and go with the entry, also when
  // the program ends; the atlas texture belongs to the renderer (Detach).
  ~FontEntry() { FreeMemory(); }
  void FreeMemory() {
    if (atlas) SDL_FreeSurface(atlas);
    if (face) FT_Done_Face(face);
    atlas = nullptr;
    face = nullptr;
  }
};
std::vector<std::unique_ptr<FontEntry>> Fonts;
FontEntry DefaultFont;
bool DefaultTried = false;
plat::FontId CurrentFont = 0;

FT_Library Ft = nullptr;

// The platform's default font, for text drawn without a font loaded.
constexpr const char* DefaultFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
constexpr int DefaultFontSize = 14;

// The batch: quads that share one texture and blend mode.
std::vector<int> Indices;
SDL_Texture* BatchTex = nullptr;
int BatchBlend = 0;
bool BatchOpaque = true;
constexpr std::size_t MaxBatchQuads = 8192;

// The frame being drawn is kept as a list of commands and handed to SDL as
// late as possible, so that a frame exactly like the one on screen can be
// left out: an idle screen then costs next to nothing to keep up.
struct Command {
  bool clear = false;
  SDL_Texture* tex = nullptr;
  // Frames are compared by serial, not address: a new texture may be made
  // where a freed one was.
  unsigned serial = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  std::size_t first = 0, count = 0;  // vertices in FrameVerts
  bool Same(const Command& o) const {
    return clear == o.clear && serial == o.serial && blend == o.blend && first == o.first && count == o.count;
  }
};
std::vector<Command> FrameCommands, ShownCommands;
std::vector<SDL_Vertex> FrameVerts, ShownVerts;
// The batch being gathered is the vertices of FrameVerts from here on.
std::size_t BatchStart = 0;
std::size_t Submitted = 0;  // FrameCommands handed to SDL so far
// The frame will be shown whatever it holds: some of it went to SDL already,
// or what is on screen changed outside the lists (a texture's pixels, the
// window).
bool MustShow = true;
bool RepeatsSkipped = true;
std::vector<SDL_Vertex> Scratch;
// Whether images go to SDL as one copy per quad rather than as triangles:
// SDL's software renderer and its OpenGL ES 2 one draw turned copies faster
// than the same quads as geometry; the OpenGL one the other way round. The
// software renderer's triangles also sample a texel off at times; its
// copies land every texel where drawn.
bool CopyImages = false;

// Every texture made gets a serial never used before.
std::unordered_map<SDL_Texture*, unsigned> Serials;
unsigned LastSerial = 0;
void Made(SDL_Texture* tex) { Serials[tex] = ++LastSerial; }
void Unmade(SDL_Texture* tex) { Serials.erase(tex); }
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

// Ends the batch being gathered: it becomes a command of the frame.
void CloseBatch() {
  std::size_t count = FrameVerts.size() - BatchStart;
  if (count == 0 || !Ren) {
    FrameVerts.resize(BatchStart);
    return;
  }
  SDL_BlendMode bm = SdlBlendOf(BatchBlend);
  // Untextured and fully opaque, alpha blending is plain replacement, which
  // rasterisers fill faster.
  if (!BatchTex && BatchOpaque && BatchBlend == plat::BlendAlpha) bm = SDL_BLENDMODE_NONE;
  Command c;
  c.tex = BatchTex;
  c.serial = SerialOf(BatchTex);
  c.blend = bm;
  c.first = BatchStart;
  c.count = count;
  FrameCommands.push_back(c);
  BatchStart = FrameVerts.size();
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

// Hands the frame's commands not yet sent over to SDL.
void SendCommands() {
  for (; Submitted < FrameCommands.size(); Submitted++) {
    const Command& c = FrameCommands[Submitted];
    if (c.clear) {
      SDL_SetRenderDrawColor(Ren, 0, 0, 0, 255);
      SDL_RenderClear(Ren);
      continue;
    }
    const SDL_Vertex* v = FrameVerts.data() + c.first;
    std::size_t count = c.count;
    if (!c.tex && SoftwareRenderer) {
      Scratch.assign(v, v + count);
      count = FillUprightQuads(Scratch, c.blend);
      v = Scratch.data();
    }
    if (c.tex) SDL_SetTextureBlendMode(c.tex, c.blend);
    else SDL_SetRenderDrawBlendMode(Ren, c.blend);
    if (c.tex && CopyImages) {
      CopyQuads(c.tex, v, count);
      continue;
    }
    std::size_t quads = count / 4;
    GrowIndices(quads);
    if (quads > 0)
      SDL_RenderGeometry(Ren, c.tex, v, static_cast<int>(count), Indices.data(), static_cast<int>(quads * 6));
  }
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

// Whether the frame so far starts like the frame on screen.
bool StartsLikeShown() {
  if (MustShow || FrameCommands.size() > ShownCommands.size()) return false;
  for (std::size_t i = 0; i < FrameCommands.size(); i++) {
    const Command& a = FrameCommands[i];
    if (!a.Same(ShownCommands[i])) return false;
    if (a.count && std::memcmp(&FrameVerts[a.first], &ShownVerts[a.first], a.count * sizeof(SDL_Vertex)) != 0)
      return false;
  }
  return true;
}

// The frame is complete: true when it must be shown, false when it is the
// frame on screen again and has been dropped.
bool CompleteFrame() {
  CloseBatch();
  bool repeat = RepeatsSkipped && FrameCommands.size() == ShownCommands.size() && StartsLikeShown();
  if (!repeat && Ren) SendCommands();
  if (!repeat) {
    FrameCommands.swap(ShownCommands);
    FrameVerts.swap(ShownVerts);
  }
  MustShow = false;
  FrameCommands.clear();
  FrameVerts.clear();
  BatchStart = 0;
  Submitted = 0;
  return !repeat;
}


bool Invisible() {
  return SkipInvisible && Alpha <= 0.0f && (Blend == plat::BlendAlpha || Blend == plat::BlendLight);
}

// Queues one quad: the rectangle (ox, oy, w, h) around the pivot (x, y),
// scaled and turned about the pivot, with texture coordinates u0..u1, v0..v1.
void Quad(SDL_Texture* tex, float x, float y, float ox, float oy, float w, float h, float u0, float v0,
          float u1, float v1) {
  if (!Ren) return;
  bool opaque = Alpha >= 1.0f;
  if (tex != BatchTex || Blend != BatchBlend || (!tex && opaque != BatchOpaque) ||
      FrameVerts.size() - BatchStart >= MaxBatchQuads * 4) {
    CloseBatch();
    BatchTex = tex;
    BatchBlend = Blend;
    BatchOpaque = opaque;
  }
  // Shade multiplies by the colour alone: at full vertex alpha SDL's
  // multiply mode is exactly that, and clear texels still leave the screen
  // as it was.
  Uint8 a = Blend == plat::BlendShade ? 255 : static_cast<Uint8>(std::lround(Alpha * 255.0f));
  SDL_Color c{static_cast<Uint8>(ColR), static_cast<Uint8>(ColG), static_cast<Uint8>(ColB), a};
  const float xs[4] = {ox, ox + w, ox + w, ox};
  const float ys[4] = {oy, oy, oy + h, oy + h};
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; i++) {
    float px = xs[i] * ScaleX, py = ys[i] * ScaleY;
    SDL_Vertex v;
    v.position.x = x + px * RotCos - py * RotSin;
    v.position.y = y + px * RotSin + py * RotCos;
    v.color = c;
    v.tex_coord.x = us[i];
    v.tex_coord.y = vs[i];
    FrameVerts.push_back(v);
  }
}

// Whether any corner box of the turned rectangle can touch the virtual
// screen.
bool PieceOnScreen(float x, float y, float ox, float oy, float w, float h) {
  float vw = static_cast<float>(VirtW), vh = static_cast<float>(VirtH);
  if (vw <= 0 || vh <= 0) return true;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  const float xs[4] = {ox, ox + w, ox + w, ox};
  const float ys[4] = {oy, oy, oy + h, oy + h};
  for (int i = 0; i < 4; i++) {
    float px = xs[i] * ScaleX, py = ys[i] * ScaleY;
    float cx = x + px * RotCos - py * RotSin, cy = y + px * RotSin + py * RotCos;
    minX = cx < minX ? cx : minX;
    maxX = cx > maxX ? cx : maxX;
    minY = cy < minY ? cy : minY;
    maxY = cy > maxY ? cy : maxY;
  }
  return maxX >= -1 && maxY >= -1 && minX <= vw + 1 && minY <= vh + 1;
}

ImageEntry* ImageOf(plat::ImageId id) {
  if (id <= 0 || id > static_cast<int>(Images.size())) return nullptr;
  ImageEntry* e = &Images[static_cast<std::size_t>(id - 1)];
  return e->tex ? e : nullptr;
}

plat::ImageId NewImage(const std::vector<Uint32>& px, int w, int h, int frameW, int frameH, int first, int count,
                       int flags) {
  if (!Ren || w <= 0 || h <= 0 || frameW <= 0 || frameH <= 0 || frameW > w || frameH > h || first < 0 ||
      count <= 0)
    return 0;
  int cols = w / frameW, rows = h / frameH;
  int available = cols * rows - first;
  if (available <= 0) return 0;
  if (count > available) count = available;
  SDL_Texture* tex = SDL_CreateTexture(Ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) return 0;
  Made(tex);
  SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
  SDL_SetTextureScaleMode(tex, (flags & plat::ImageFiltered) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  ImageEntry e;
  e.tex = tex;
  e.sheetW = w;
  e.sheetH = h;
  e.frameW = frameW;
  e.frameH = frameH;
  e.first = first;
  e.count = count;
  e.cols = cols;
  if (MidHandle) {
    e.handleX = frameW / 2.0f;
    e.handleY = frameH / 2.0f;
  }
  Images.push_back(e);
  return static_cast<plat::ImageId>(Images.size());
}

plat::ImageId LoadImageFile(const std::string& path, int frameW, int frameH, int first, int count, int flags) {
  if (!Ren) return 0;
  std::string bytes;
  if (!plat::ReadFile(path, bytes)) return 0;
  std::vector<Uint32> px;
  int w = 0, h = 0;
  // Nothing larger than the renderer can hold as one texture is decoded.
  int maxSide = plat::MaxImageSide;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(Ren, &info) == 0) {
    if (info.max_texture_width > 0 && info.max_texture_width < maxSide) maxSide = info.max_texture_width;
    if (info.max_texture_height > 0 && info.max_texture_height < maxSide) maxSide = info.max_texture_height;
  }
  if (!plat::DecodePng(bytes, px, w, h, maxSide)) return 0;
  if (flags & plat::ImageMasked)
    for (Uint32& p : px)
      if ((p & 0x00FFFFFFu) == 0) p = 0;
  if (frameW == 0) {
    frameW = w;
    frameH = h;
  }
  return NewImage(px, w, h, frameW, frameH, first, count, flags);
}

// Fonts.

bool OpenFace(FontEntry& f, std::string bytes, int size) {
  if (!Ft && FT_Init_FreeType(&Ft) != 0) return false;
  if (size <= 0 || size > 1024 || bytes.empty()) return false;
  f.bytes = std::move(bytes);
  if (FT_New_Memory_Face(Ft, reinterpret_cast<const FT_Byte*>(f.bytes.data()), static_cast<FT_Long>(f.bytes.size()),
                         0, &f.face) != 0) {
    f.face = nullptr;
    return false;
  }
  if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(size)) != 0) {
    FT_Done_Face(f.face);
    f.face = nullptr;
    return false;
  }
  f.ascent = static_cast<int>((f.face->size->metrics.ascender + 63) >> 6);
  int descent = static_cast<int>((-f.face->size->metrics.descender + 63) >> 6);
  f.height = f.ascent + descent;
  // Room for the 224 printable Latin-1 characters in one square atlas.
  int cell = f.height + 2;
  int side = 256;
  while (side < 4096 && static_cast<long>(side) * side < 224L * cell * cell) side *= 2;
  // The atlas itself is made when the first glyph is drawn: many fonts are
  // loaded and never used.
  f.atlasSide = side;
  f.live = true;
  return true;
}

void CloseFace(FontEntry& f) {
  if (f.tex) {
    FlushBatch();
    Unmade(f.tex);
    SDL_DestroyTexture(f.tex);
  }
  f.FreeMemory();
  static_cast<FontFields&>(f) = FontFields();
}

FontEntry* FontOf(plat::FontId id) {
  if (id > 0 && id <= static_cast<int>(Fonts.size()) && Fonts[static_cast<std::size_t>(id - 1)]->live)
    return Fonts[static_cast<std::size_t>(id - 1)].get();
  if (!DefaultTried) {
    DefaultTried = true;
    for (const char* path : DefaultFontPaths) {
      std::string bytes;
      if (plat::ReadFile(path, bytes) && OpenFace(DefaultFont, std::move(bytes), DefaultFontSize)) break;
    }
  }
  return DefaultFont.live ? &DefaultFont : nullptr;
}

// Renders a character once and keeps it in the font's atlas.
Glyph& GlyphOf(FontEntry& f, unsigned char ch) {
  Glyph& g = f.glyphs[ch];
  if (g.ready) return g;
  g.ready = true;
  if (ch < 32 || FT_Load_Char(f.face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return g;
  FT_GlyphSlot s = f.face->glyph;
  g.advance = static_cast<int>((s->advance.x + 32) >> 6);
  g.left = s->bitmap_left;
  g.top = s->bitmap_top;
  g.w = static_cast<int>(s->bitmap.width);
  g.h = static_cast<int>(s->bitmap.rows);
  if (g.w <= 0 || g.h <= 0 || s->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
  if (!f.atlas) {
    f.atlas = SDL_CreateRGBSurfaceWithFormat(0, f.atlasSide, f.atlasSide, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!f.atlas) return g;
    SDL_FillRect(f.atlas, nullptr, 0x00FFFFFFu);
  }
  if (f.penX + g.w + 1 > f.atlas->w) {
    f.penX = 1;
    f.penY += f.rowH + 1;
    f.rowH = 0;
  }
  if (f.penY + g.h + 1 > f.atlas->h || g.w + 2 > f.atlas->w) return g;  // atlas full: not drawn
  g.ax = f.penX;
  g.ay = f.penY;
  for (int y = 0; y < g.h; y++) {
    const unsigned char* src = s->bitmap.buffer + y * s->bitmap.pitch;
    Uint32* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(f.atlas->pixels) + (g.ay + y) * f.atlas->pitch) + g.ax;
    for (int x = 0; x < g.w; x++) dst[x] = (static_cast<Uint32>(src[x]) << 24) | 0x00FFFFFFu;
  }
  g.placed = true;
  f.penX += g.w + 1;
  if (g.h > f.rowH) f.rowH = g.h;
  f.dirty = true;
  return g;
}

SDL_Texture* AtlasTexture(FontEntry& f) {
  if (!Ren || !f.atlas) return nullptr;
  if (!f.tex) {
    f.tex = SDL_CreateTexture(Ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, f.atlas->w, f.atlas->h);
    if (!f.tex) return nullptr;
    Made(f.tex);
    SDL_SetTextureScaleMode(f.tex, SDL_ScaleModeLinear);
    f.dirty = true;
  }
  if (f.dirty) {
    // Glyphs queued earlier from this texture must be drawn before it changes.
    FlushBatch();
    SDL_UpdateTexture(f.tex, nullptr, f.atlas->pixels, f.atlas->pitch);
    f.dirty = false;
  }
  return f.tex;
}

}  // namespace

namespace render2d {

void Attach(SDL_Renderer* renderer, bool skipInvisible) {
  Ren = renderer;
  SkipInvisible = skipInvisible;
  SDL_RendererInfo info;
  SoftwareRenderer = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  CopyImages = renderer && (SoftwareRenderer || std::strcmp(info.name, "opengles2") == 0);
  GlFlush = nullptr;
  if (renderer && !SoftwareRenderer && std::strncmp(info.name, "opengl", 6) == 0 && SDL_GL_GetCurrentContext())
    GlFlush = reinterpret_cast<GlFlushFn>(SDL_GL_GetProcAddress("glFlush"));
  BatchTex = nullptr;
  FrameCommands.clear();
  FrameVerts.clear();
  BatchStart = 0;
  ShownCommands.clear();
  ShownVerts.clear();
  Submitted = 0;
  MustShow = true;
}

void Detach() {
  FlushBatch();
  if (DrawingInto) SDL_SetRenderTarget(Ren, nullptr);
  DrawingInto = 0;
  BatchTex = nullptr;
  for (ImageEntry& e : Images) {
    if (e.tex) SDL_DestroyTexture(e.tex);
    e = ImageEntry();
  }
  for (auto& f : Fonts) CloseFace(*f);
  // The default font outlives displays; only its texture belonged to this one.
  if (DefaultFont.tex) SDL_DestroyTexture(DefaultFont.tex);
  DefaultFont.tex = nullptr;
  Serials.clear();
  CurrentFont = 0;
  Ren = nullptr;
  GlFlush = nullptr;
}

SDL_Renderer* Renderer() { return Ren; }

void Flush() { FlushBatch(); }

bool FinishFrame() { return CompleteFrame(); }

void SkipRepeatedFrames(bool skip) { RepeatsSkipped = skip; }

void ScreenChanged() { MustShow = true; }

void AllowCanvases(bool allowed) { CanvasesAllowed = allowed; }

void CanvasesLost() {
  for (ImageEntry& e : Images)
    if (e.canvas) e.lost = true;
}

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
  Fonts.clear();
  CloseFace(DefaultFont);
  DefaultTried = false;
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

void Cls() {
  if (!Ren) return;
  // The batch being gathered would be cleared away.
  FrameVerts.resize(BatchStart);
  Command c;
  c.clear = true;
  FrameCommands.push_back(c);
}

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

void SetAutoMidHandle(bool centred) { MidHandle = centred; }

ImageId LoadImage(const std::string& path, int flags) { return LoadImageFile(path, 0, 0, 0, 1, flags); }

ImageId LoadAnimImage(const std::string& path, int frameW, int frameH, int first, int count, int flags) {
  if (frameW <= 0 || frameH <= 0) return 0;
  return LoadImageFile(path, frameW, frameH, first, count, flags);
}

void FreeImage(ImageId image) {
  ImageEntry* e = ImageOf(image);
  if (!e) return;
  if (image == DrawingInto) EndCanvas();
  FlushBatch();
  Unmade(e->tex);
  SDL_DestroyTexture(e->tex);
  *e = ImageEntry();
}

void DrawImage(ImageId image, float x, float y, int frame) {
  ImageEntry* e = ImageOf(image);
  if (!e || frame < 0 || frame >= e->count || Invisible()) return;
  int s = e->first + frame;
  float fx = static_cast<float>((s % e->cols) * e->frameW), fy = static_cast<float>((s / e->cols) * e->frameH);
  float iw = 1.0f / e->sheetW, ih = 1.0f / e->sheetH;
  Quad(e->tex, x, y, -e->handleX, -e->handleY, static_cast<float>(e->frameW), static_cast<float>(e->frameH), fx * iw,
       fy * ih, (fx + e->frameW) * iw, (fy + e->frameH) * ih);
}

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
  e.sheetW = e.frameW = VirtW;
  e.sheetH = e.frameH = VirtH;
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
  // whole; it is kept back until it is complete.
  if (RepeatsSkipped && StartsLikeShown()) return;
  FlushBatch();
  SDL_RenderFlush(Ren);
  if (GlFlush) GlFlush();
}

int ImageWidth(ImageId image) {
  ImageEntry* e = ImageOf(image);
  return e ? e->frameW : 0;
}
int ImageHeight(ImageId image) {
  ImageEntry* e = ImageOf(image);
  return e ? e->frameH : 0;
}
int ImageFrames(ImageId image) {
  ImageEntry* e = ImageOf(image);
  return e ? e->count : 0;
}

FontId LoadFont(const std::string& path, int pixelSize) {
  std::string bytes;
  if (!plat::ReadFile(path, bytes)) return 0;
  auto f = std::make_unique<FontEntry>();
  if (!OpenFace(*f, std::move(bytes), pixelSize)) return 0;
  Fonts.push_back(std::move(f));
  return static_cast<FontId>(Fonts.size());
}

void FreeFont(FontId font) {
  if (font <= 0 || font > static_cast<int>(Fonts.size())) return;
  FontEntry& f = *Fonts[static_cast<std::size_t>(font - 1)];
  FlushBatch();
  CloseFace(f);
  if (CurrentFont == font) CurrentFont = 0;
}

void SetFont(FontId font) { CurrentFont = font; }
FontId GetFont() { return CurrentFont; }

int TextWidth(const std::string& text) {
  FontEntry* f = FontOf(CurrentFont);
  if (!f) return 0;
  int w = 0;
  for (unsigned char ch : text) w += GlyphOf(*f, ch).advance;
  return w;
}

int FontHeight() {
  FontEntry* f = FontOf(CurrentFont);
  return f ? f->height : 0;
}

void DrawText(float x, float y, const std::string& text) {
  FontEntry* f = FontOf(CurrentFont);
  if (!f || !Ren || Invisible()) return;
  // Render every glyph first, so the atlas is complete before it is used.
  for (unsigned char ch : text) GlyphOf(*f, ch);
  SDL_Texture* tex = AtlasTexture(*f);
  if (!tex) return;
  float iw = 1.0f / f->atlas->w, ih = 1.0f / f->atlas->h;
  int pen = 0;
  for (unsigned char ch : text) {
    const Glyph& g = f->glyphs[ch];
    if (g.placed)
      Quad(tex, x, y, static_cast<float>(pen + g.left), static_cast<float>(f->ascent - g.top), static_cast<float>(g.w),
           static_cast<float>(g.h), g.ax * iw, g.ay * ih, (g.ax + g.w) * iw, (g.ay + g.h) * ih);
    pen += g.advance;
  }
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
  FlushBatch();
  int w = 0, h = 0;
  render2d::OutputSize(w, h);
  if (w <= 0 || h <= 0) return px;
  px.assign(static_cast<std::size_t>(w) * h, 0);
  if (SDL_RenderReadPixels(Ren, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) px.clear();
  return px;
}

ImageId GrabBackBuffer() {
  std::vector<std::uint32_t> px = ReadBackBuffer();
  if (px.empty()) return 0;
  int w = BackBufferWidth(), h = BackBufferHeight();
  for (std::uint32_t& p : px) p |= 0xFF000000u;
  return NewImage(px, w, h, w, h, 0, 1, ImageFiltered);
}

bool SavePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
  std::string out;
  return EncodePng(pixels, width, height, out) && plat::WriteFileAtomic(path, out);
}

}  // namespace plat
