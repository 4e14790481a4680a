// Fonts: FreeType faces whose glyphs are rendered once into an atlas per
// font, and text drawn as quads from it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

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
  std::string bytes;  // FreeType reads the face from here while it lives
  FT_Face face = nullptr;
  int ascent = 0, height = 0;
  int margin = 0;  // after a line, inside its measured width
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
  MeasureLine(f);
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
           static_cast<float>(g.h), g.ax * iw, g.ay * ih, (g.ax + g.w) * iw, (g.ay + g.h) * ih, true);
    pen += g.advance;
  }
}

}  // namespace plat
