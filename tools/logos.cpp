#include "tools/logos.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Coverage of rendered text, 0 to 1 per pixel.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> v;
  float At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return v[static_cast<size_t>(y) * w + x];
  }
};

// Renders one line of text at a pixel size, centred on (cx, cy) of a w x h
// mask; false when the font cannot be loaded.
bool TextMask(const std::string& fontPath, const std::string& text, int px, int w, int h, float cx,
              float cy, Mask& out) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return false;
  FT_Face face;
  if (FT_New_Face(lib, fontPath.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    return false;
  }
  // Sizes are those of the packaged faces, none of more than 2048 units
  // per em; the game's copies of some have a larger em (see FONTS.txt),
  // which would letter the logos smaller.
  long em = face->units_per_EM > 2048 ? face->units_per_EM : 2048;
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(px * 64L * em / 2048), 72, 72);
  // First pass measures the ink, second pass draws it centred.
  int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
  struct Glyph {
    int x, y, w, h;
    std::vector<unsigned char> bits;
  };
  std::vector<Glyph> glyphs;
  int penX = 0;
  FT_UInt prev = 0;
  for (unsigned char ch : text) {
    FT_UInt gi = FT_Get_Char_Index(face, ch);
    if (prev && gi && FT_HAS_KERNING(face)) {
      FT_Vector k;
      FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
      penX += static_cast<int>(k.x >> 6);
    }
    if (FT_Load_Glyph(face, gi, FT_LOAD_RENDER)) continue;
    FT_GlyphSlot g = face->glyph;
    Glyph gl{penX + g->bitmap_left, -g->bitmap_top, static_cast<int>(g->bitmap.width),
             static_cast<int>(g->bitmap.rows), {}};
    for (int r = 0; r < gl.h; r++)
      for (int c = 0; c < gl.w; c++) gl.bits.push_back(g->bitmap.buffer[r * g->bitmap.pitch + c]);
    if (gl.w > 0 && gl.h > 0) {
      minX = std::min(minX, gl.x);
      maxX = std::max(maxX, gl.x + gl.w);
      minY = std::min(minY, gl.y);
      maxY = std::max(maxY, gl.y + gl.h);
    }
    glyphs.push_back(std::move(gl));
    penX += static_cast<int>(g->advance.x >> 6);
    prev = gi;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  if (out.w != w || out.h != h) {
    out.w = w;
    out.h = h;
    out.v.assign(static_cast<size_t>(w) * h, 0);
  }
  int offX = static_cast<int>(std::lround(cx - (minX + maxX) / 2.0f));
  int offY = static_cast<int>(std::lround(cy - (minY + maxY) / 2.0f));
  for (const Glyph& gl : glyphs)
    for (int r = 0; r < gl.h; r++)
      for (int c = 0; c < gl.w; c++) {
        int x = gl.x + c + offX, y = gl.y + r + offY;
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        float& d = out.v[static_cast<size_t>(y) * w + x];
        d = std::min(1.0f, d + gl.bits[static_cast<size_t>(r) * gl.w + c] / 255.0f);
      }
  return true;
}

// Grows the solid part of a mask by a round brush of the given radius.
Mask Grow(const Mask& m, int radius) {
  Mask out{m.w, m.h, std::vector<float>(m.v.size(), 0)};
  for (int y = 0; y < m.h; y++)
    for (int x = 0; x < m.w; x++) {
      if (m.At(x, y) < 0.5f) continue;
      for (int dy = -radius; dy <= radius; dy++)
        for (int dx = -radius; dx <= radius; dx++)
          if (dx * dx + dy * dy <= radius * radius + radius) {
            int X = x + dx, Y = y + dy;
            if (X >= 0 && Y >= 0 && X < m.w && Y < m.h) out.v[static_cast<size_t>(Y) * m.w + X] = 1;
          }
    }
  return out;
}

// Lettering: a vertical gradient fill with smooth inner edges inside a hard
// outline, so the picture's own edge never fades toward the mask colour.
void PaintText(Image& im, const Mask& m, int rim, Rgb top, Rgb bottom, Rgb edge, int shadow) {
  Mask grown = Grow(m, rim);
  if (shadow > 0)
    for (int y = 0; y < im.h; y++)
      for (int x = 0; x < im.w; x++)
        if (grown.At(x - shadow, y - shadow) > 0 && grown.At(x, y) == 0)
          PutPixel(im, x, y, ScaleRgb(edge, 0.6f));
  int y0 = im.h, y1 = 0;
  for (int y = 0; y < im.h; y++)
    for (int x = 0; x < im.w; x++)
      if (m.At(x, y) > 0) {
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  for (int y = 0; y < im.h; y++)
    for (int x = 0; x < im.w; x++) {
      if (grown.At(x, y) == 0) continue;
      float t = y1 > y0 ? std::clamp(static_cast<float>(y - y0) / (y1 - y0), 0.0f, 1.0f) : 0;
      Rgb fill = MixRgb(top, bottom, t);
      PutPixel(im, x, y, MixRgb(edge, fill, m.At(x, y)));
    }
}

void Plate(Image& im, int x, int y, int w, int h, int radius, Rgb top, Rgb bottom, Rgb rim) {
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++) {
      int cx = std::clamp(i, x + radius, x + w - 1 - radius);
      int cy = std::clamp(j, y + radius, y + h - 1 - radius);
      float d = std::hypot(static_cast<float>(i - cx), static_cast<float>(j - cy));
      if (d > radius) continue;
      float t = static_cast<float>(j - y) / h;
      PutPixel(im, i, j, d > radius - 4 ? rim : MixRgb(top, bottom, t));
    }
}

}  // namespace

Image MakeFamilyLogo(const std::string& fontDir, bool withFifty) {
  Image im = NewImage(320, 128);
  Plate(im, 2, 2, 316, 124, 22, Rgb{70, 40, 110}, Rgb{28, 18, 52}, Rgb{220, 180, 255});
  Mask m;
  if (!TextMask(fontDir + "/Blue Highway.ttf", "QUILLON", withFifty ? 52 : 64, 320, 128, withFifty ? 118 : 160,
                withFifty ? 58 : 62, m))
    return Image{};
  PaintText(im, m, 3, Rgb{255, 250, 220}, Rgb{255, 180, 90}, Rgb{50, 20, 60}, 3);
  if (withFifty) {
    FillEllipse(im, 266, 62, 38, 38, Rgb{250, 200, 60});
    FillEllipse(im, 266, 62, 32, 32, Rgb{200, 70, 60});
    Mask n;
    TextMask(fontDir + "/Blue Highway.ttf", "50", 44, 320, 128, 266, 62, n);
    PaintText(im, n, 2, Rgb{255, 255, 255}, Rgb{255, 230, 180}, Rgb{90, 20, 30}, 0);
  }
  Mask s;
  TextMask(fontDir + "/November.ttf", "arcade series", 18, 320, 128, withFifty ? 118 : 160, 104, s);
  PaintText(im, s, 0, Rgb{200, 180, 240}, Rgb{200, 180, 240}, Rgb{60, 40, 90}, 0);
  return im;
}

Image MakeCommunityLogo(const std::string& fontDir) {
  Image im = NewImage(300, 120);
  // an emblem of three rising waves
  for (int k = 0; k < 3; k++) {
    Rgb c = MixRgb(Rgb{60, 200, 170}, Rgb{40, 120, 210}, k / 2.0f);
    for (int x = 14; x < 96; x++) {
      float y = 78 - 14 * k + 10 * std::sin((x - 14) * 0.09f + k);
      FillRect(im, x, static_cast<int>(y), 1, 9, c);
    }
  }
  FillEllipse(im, 55, 24, 10, 10, Rgb{250, 210, 90});
  Mask m;
  if (!TextMask(fontDir + "/Acknowledge TT BRK.ttf", "Tessaly", 46, 300, 120, 192, 54, m)) return Image{};
  PaintText(im, m, 3, Rgb{210, 255, 240}, Rgb{90, 210, 190}, Rgb{16, 50, 60}, 3);
  Mask s;
  TextMask(fontDir + "/November.ttf", "homebrew games", 16, 300, 120, 192, 98, s);
  PaintText(im, s, 1, Rgb{230, 240, 250}, Rgb{230, 240, 250}, Rgb{20, 40, 60}, 0);
  return im;
}

Image MakeGameLogo(const std::string& fontDir) {
  // The title screen stands the logo's lower edge on the line the start
  // prompt is centred on, so the picture keeps a clear strip at the bottom
  // for the prompt's upper half.
  const int w = 620, art = 220, h = art + 40;
  Image im = NewImage(w, h);
  // the keep behind the title: towers and battlements
  const Rgb stone{70, 78, 118}, stoneLight{104, 114, 160};
  auto tower = [&](int x, int tw, int top) {
    FillRect(im, x, top, tw, art - 16 - top, stone);
    for (int bx = x; bx < x + tw; bx += 16) FillRect(im, bx, top - 10, 9, 10, stone);
    FillRect(im, x, top, 4, art - 16 - top, stoneLight);
    FillRect(im, x + tw / 2 - 5, top + 18, 10, 18, Rgb{250, 210, 110});
  };
  FillRect(im, 40, 120, w - 80, 84, stone);
  for (int bx = 40; bx < w - 40; bx += 22) FillRect(im, bx, 110, 12, 10, stone);
  tower(60, 64, 40);
  tower(w - 124, 64, 40);
  tower(w / 2 - 40, 80, 14);
  FillRect(im, 20, art - 16, w - 40, 8, Rgb{52, 58, 92});
  Mask m;
  if (!TextMask(fontDir + "/Acknowledge TT BRK.ttf", "Zorvel Keep", 96, w, h, w / 2.0f, 118, m)) return Image{};
  PaintText(im, m, 5, Rgb{255, 246, 170}, Rgb{240, 130, 40}, Rgb{40, 16, 30}, 5);
  return im;
}

Image MakeGameIcon(const std::string& fontDir, int size) {
  Image im = NewImage(size, size);
  // Drawn on a 256-unit square, scaled, so every size is lettered afresh
  // rather than blurred down from a larger picture.
  const float k = size / 256.0f;
  auto S = [k](float v) { return static_cast<int>(std::lround(v * k)); };
  Plate(im, 0, 0, size, size, S(44), Rgb{64, 34, 150}, Rgb{22, 12, 64}, Rgb{150, 130, 240});
  // The keep of the logo: a tall middle tower between two lower ones.
  const Rgb stone{70, 78, 118}, stoneLight{104, 114, 160}, lit{250, 210, 110};
  auto tower = [&](float x, float tw, float top) {
    FillRect(im, S(x), S(top), S(tw), S(206 - top), stone);
    for (float bx = x; bx < x + tw - 4; bx += 14) FillRect(im, S(bx), S(top - 10), S(8), S(10), stone);
    FillRect(im, S(x), S(top), std::max(1, S(4)), S(206 - top), stoneLight);
    FillRect(im, S(x + tw / 2 - 5), S(top + 16), S(10), S(18), lit);
  };
  FillRect(im, S(30), S(132), S(196), S(74), stone);
  tower(38, 48, 84);
  tower(170, 48, 84);
  tower(100, 56, 40);
  FillRect(im, S(20), S(206), S(216), S(8), Rgb{52, 58, 92});
  Mask m;
  if (!TextMask(fontDir + "/Acknowledge TT BRK.ttf", "Z", S(150), size, size, size / 2.0f, S(164), m))
    return Image{};
  PaintText(im, m, std::max(1, S(6)), Rgb{255, 246, 170}, Rgb{240, 130, 40}, Rgb{40, 16, 30}, std::max(1, S(5)));
  return im;
}
