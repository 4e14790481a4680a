// Fonts: FreeType faces whose glyphs are rendered into an atlas texture per
// font as they are first drawn, and text drawn as quads from it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/shared/render2d_internal.h"

namespace r2d {

namespace {

struct Glyph {
  bool ready = false;
  bool placed = false;
  int advance = 0;
  int left = 0, top = 0, w = 0, h = 0;
  int ax = 0, ay = 0;  // position in the atlas
};

struct FontFields {
  bool live = false;
  // FreeType reads the face from here while it lives; fonts loaded from the
  // same file at several sizes share one copy.
  std::shared_ptr<const std::string> bytes;
  FT_Face face = nullptr;
  int ascent = 0, height = 0;
  int margin = 0;  // after a line, inside its measured width
  Glyph glyphs[256];
  // The atlas: its size (0 until a glyph is placed), where the next glyph
  // goes, and the texture that holds every placed glyph (null until text is
  // drawn, or after the atlas grew or the display closed; it is then made
  // again from the face). No copy of its pixels is kept.
  int atlasW = 0, atlasH = 0;
  int atlasSide = 0;  // the width, and the height it may grow to
  int penX = 1, penY = 1, rowH = 0;
  SDL_Texture* tex = nullptr;
};
struct FontEntry : FontFields {
  FontEntry() = default;
  FontEntry(const FontEntry&) = delete;
  FontEntry& operator=(const FontEntry&) = delete;
  // The face is plain memory and goes with the entry, also when the program
  // ends; the atlas texture belongs to the renderer (Detach).
  ~FontEntry() { FreeMemory(); }
  void FreeMemory() {
    if (face) FT_Done_Face(face);
    face = nullptr;
    bytes.reset();
  }
};
std::vector<std::unique_ptr<FontEntry>> Fonts;
FontEntry DefaultFont;
bool DefaultTried = false;
plat::FontId CurrentFont = 0;
render2d::TextWatchFn TextWatch = nullptr;

FT_Library Ft = nullptr;

// The platform's default font, for text drawn without a font loaded.
constexpr const char* DefaultFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
constexpr int DefaultFontSize = 14;

// A line's box reaches from the top of the highest printable ASCII glyph
// to the bottom of the lowest, as drawn: a face's own ascender and
// descender leave room for accents and line gaps, which would make lines
// set at the layout's spacing overlap on paper while their ink does not.
// A face without those glyphs keeps its own figures. The width of a line
// has a margin after the text of an eighth of its height, so text set
// flush right or in a box keeps clear of the edge.
void MeasureLine(FontEntry& f) {
  int top = 0, bottom = 0;
  bool any = false;
  for (unsigned ch = 33; ch < 127; ch++) {
    if (FT_Load_Char(f.face, ch, FT_LOAD_TARGET_NORMAL) != 0) continue;
    FT_GlyphSlot s = f.face->glyph;
    if (s->format != FT_GLYPH_FORMAT_OUTLINE || s->outline.n_points == 0) continue;
    FT_BBox box;
    FT_Outline_Get_CBox(&s->outline, &box);
    int t = static_cast<int>((box.yMax + 63) >> 6), b = static_cast<int>(box.yMin >> 6);
    if (!any || t > top) top = t;
    if (!any || b < bottom) bottom = b;
    any = true;
  }
  if (any && top > bottom) {
    f.ascent = top;
    f.height = top - bottom;
  } else {
    f.ascent = static_cast<int>((f.face->size->metrics.ascender + 63) >> 6);
    f.height = f.ascent + static_cast<int>((-f.face->size->metrics.descender + 63) >> 6);
  }
  f.margin = (f.height + 4) / 8;
}

// Glyphs are placed in rows across the atlas's full width, sized as for all
// the printable Latin-1 characters, but its texture is only as tall as the
// rows used so far (doubling, up to square): a big font that draws a few
// glyphs takes a strip, not a square of mostly empty texels.
constexpr int SmallestAtlasHeight = 64;
constexpr int LargestAtlasSide = 4096;
// Texels between glyphs, and around the edge, stay clear white: smoothing
// at a glyph's edge blends with nothing.
constexpr Uint32 ClearTexel = 0x00FFFFFFu;
// Rows of clear texels uploaded at a time when an atlas texture is made.
constexpr int ClearRows = 64;

// The same file loaded before at another size, or the bytes given.
std::shared_ptr<const std::string> SharedBytes(std::string bytes) {
  for (const auto& f : Fonts)
    if (f->bytes && *f->bytes == bytes) return f->bytes;
  return std::make_shared<const std::string>(std::move(bytes));
}

bool OpenFace(FontEntry& f, std::shared_ptr<const std::string> bytes, int size) {
  if (!Ft && FT_Init_FreeType(&Ft) != 0) return false;
  if (size <= 0 || size > 1024 || !bytes || bytes->empty()) return false;
  f.bytes = std::move(bytes);
  if (FT_New_Memory_Face(Ft, reinterpret_cast<const FT_Byte*>(f.bytes->data()), static_cast<FT_Long>(f.bytes->size()),
                         0, &f.face) != 0) {
    f.face = nullptr;
    f.bytes.reset();
    return false;
  }
  if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(size)) != 0) {
    f.FreeMemory();
    return false;
  }
  MeasureLine(f);
  // Room for the 224 printable Latin-1 characters in one square atlas.
  int cell = f.height + 2;
  int side = 256;
  while (side < LargestAtlasSide && static_cast<long>(side) * side < 224L * cell * cell) side *= 2;
  f.atlasSide = side;
  f.live = true;
  return true;
}

void DropTexture(FontEntry& f) {
  if (!f.tex) return;
  FlushBatch();
  Unmade(f.tex);
  SDL_DestroyTexture(f.tex);
  f.tex = nullptr;
}

void CloseFace(FontEntry& f) {
  DropTexture(f);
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
      if (plat::ReadFile(path, bytes) &&
          OpenFace(DefaultFont, std::make_shared<const std::string>(std::move(bytes)), DefaultFontSize))
        break;
    }
  }
  return DefaultFont.live ? &DefaultFont : nullptr;
}

// Renders a character into the face's glyph slot; false when it has no
// picture to draw.
bool RenderGlyph(FontEntry& f, unsigned char ch) {
  if (ch < 32 || FT_Load_Char(f.face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return false;
  const FT_Bitmap& b = f.face->glyph->bitmap;
  return b.width > 0 && b.rows > 0 && b.pixel_mode == FT_PIXEL_MODE_GRAY;
}

// Finds the glyph a place at the pen, row by row, and makes the texture
// taller when the row reaches below it. The texture that was too short may
// still be named by text drawn this frame: it goes once no frame needs it,
// and the taller one is made when text is next drawn. False when the atlas
// is full: the glyph is not drawn.
bool Pack(FontEntry& f, Glyph& g) {
  if (f.atlasW == 0) {
    f.atlasW = f.atlasSide;
    f.atlasH = std::min(SmallestAtlasHeight, f.atlasSide);
  }
  if (f.penX + g.w + 1 > f.atlasW) {
    f.penX = 1;
    f.penY += f.rowH + 1;
    f.rowH = 0;
  }
  if (f.penY + g.h + 1 > f.atlasSide || g.w + 2 > f.atlasW) return false;
  g.ax = f.penX;
  g.ay = f.penY;
  f.penX += g.w + 1;
  if (g.h > f.rowH) f.rowH = g.h;
  if (f.penY + g.h + 1 > f.atlasH) {
    while (f.penY + g.h + 1 > f.atlasH) f.atlasH *= 2;
    if (f.tex) Retire(f.tex);
    f.tex = nullptr;
  }
  return true;
}

// Puts the glyph just rendered into the face's slot at its place in the
// atlas texture, as white with the coverage for alpha.
void Upload(FontEntry& f, const Glyph& g) {
  const FT_Bitmap& b = f.face->glyph->bitmap;
  std::vector<Uint32> px(static_cast<std::size_t>(g.w) * g.h);
  for (int y = 0; y < g.h; y++) {
    const unsigned char* src = b.buffer + y * b.pitch;
    for (int x = 0; x < g.w; x++) px[static_cast<std::size_t>(y * g.w + x)] = (Uint32{src[x]} << 24) | ClearTexel;
  }
  SDL_Rect r{g.ax, g.ay, g.w, g.h};
  SDL_UpdateTexture(f.tex, &r, px.data(), g.w * 4);
}

// Renders a character and gives it a place in the atlas, and in the atlas
// texture when there is one. Only texels that no glyph uses change, so
// text already queued from the texture is drawn the same. Measuring text
// places its glyphs too, as it will mostly be drawn.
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
  if (g.w <= 0 || g.h <= 0 || s->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !Pack(f, g)) return g;
  g.placed = true;
  if (f.tex) Upload(f, g);
  return g;
}

// The atlas texture, made when missing from every glyph placed so far.
SDL_Texture* AtlasTexture(FontEntry& f) {
  if (!Ren || f.atlasW == 0) return nullptr;
  if (f.tex) return f.tex;
  f.tex = SDL_CreateTexture(Ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, f.atlasW, f.atlasH);
  if (!f.tex) return nullptr;
  Made(f.tex);
  SDL_SetTextureScaleMode(f.tex, SDL_ScaleModeLinear);
  std::vector<Uint32> clear(static_cast<std::size_t>(f.atlasW) * ClearRows, ClearTexel);
  for (int y = 0; y < f.atlasH; y += ClearRows) {
    SDL_Rect r{0, y, f.atlasW, std::min(ClearRows, f.atlasH - y)};
    SDL_UpdateTexture(f.tex, &r, clear.data(), f.atlasW * 4);
  }
  for (int ch = 0; ch < 256; ch++) {
    const Glyph& g = f.glyphs[ch];
    if (g.placed && RenderGlyph(f, static_cast<unsigned char>(ch))) Upload(f, g);
  }
  return f.tex;
}

}  // namespace

void CloseFonts() {
  for (auto& f : Fonts) CloseFace(*f);
  // The default font outlives displays; only its texture belonged to this one.
  if (DefaultFont.tex) SDL_DestroyTexture(DefaultFont.tex);
  DefaultFont.tex = nullptr;
  CurrentFont = 0;
}

void ForgetFonts() {
  Fonts.clear();
  CloseFace(DefaultFont);
  DefaultTried = false;
}

}  // namespace r2d

namespace render2d {
void WatchTexts(TextWatchFn watch) { r2d::TextWatch = watch; }
}  // namespace render2d

using namespace r2d;

namespace plat {

FontId LoadFont(const std::string& path, int pixelSize) {
  std::string bytes;
  if (!plat::ReadFile(path, bytes)) return 0;
  auto f = std::make_unique<FontEntry>();
  if (!OpenFace(*f, SharedBytes(std::move(bytes)), pixelSize)) return 0;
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
  return text.empty() ? 0 : w + f->margin;
}

int FontHeight() {
  FontEntry* f = FontOf(CurrentFont);
  return f ? f->height : 0;
}

void DrawText(float x, float y, const std::string& text) {
  FontEntry* f = FontOf(CurrentFont);
  if (!f || !Ren || Invisible()) return;
  // The watcher sees where the glyphs go: the width without the margin.
  if (TextWatch && !text.empty())
    TextWatch(x, y, static_cast<float>(TextWidth(text) - f->margin) * ScaleX, static_cast<float>(f->height) * ScaleY,
              Rotation, text);
  // Place every glyph first, so the atlas has its size for the whole text.
  for (unsigned char ch : text) GlyphOf(*f, ch);
  SDL_Texture* tex = AtlasTexture(*f);
  if (!tex) return;
  float iw = 1.0f / f->atlasW, ih = 1.0f / f->atlasH;
  int pen = 0;
  for (unsigned char ch : text) {
    const Glyph& g = f->glyphs[ch];
    if (g.placed)
      Quad(tex, x, y, static_cast<float>(pen + g.left), static_cast<float>(f->ascent - g.top), static_cast<float>(g.w),
           static_cast<float>(g.h), g.ax * iw, g.ay * ih, (g.ax + g.w) * iw, (g.ay + g.h) * ih, true);
    pen += g.advance;
  }
}

}  // namespace plat
