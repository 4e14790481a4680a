/*
 * Draws the game's sprite sheets in code: the small interface icons, the 128-pixel world tiles,
 * the flame frames and the round badges. Each frame builder starts from a blank image and layers
 * filled rectangles, ellipses and polygons in painting order, so later shapes cover earlier ones.
 * Many builders then call Outline to give the whole shape a dark rim. Bricks and flames get their
 * grain from Hash2 and Noise, which are seeded from fixed numbers. The four public Make…Sheet
 * functions call the builders and put each result in a fixed slot with PlaceFrame.
 */
#include "tools/sprites.h"

#include <cmath>

#include "tools/wave.h"  // Dice

namespace {

constexpr float Pi = 3.14159265358979f;

// Icon palette: near-white shapes with a dark rim, so that the colour the
// interface draws them in shows through.
const Rgb IconWhite{240, 240, 240};
const Rgb IconLight{196, 196, 204};
const Rgb IconMid{132, 132, 144};
const Rgb IconDark{44, 44, 54};
// Slightly lighter than IconDark, used for recessed faces such as key tops, button wells and
// screen glass.
const Rgb IconInset{58, 58, 70};

// Each OutlineImage pass adds one more ring, so `times` sets the rim's thickness in passes.
void Outline(Image& im, Rgb c, int times) {
  for (int i = 0; i < times; i++) OutlineImage(im, c);
}

// Packs alternating x, y coordinates into the vector form FillPolygon takes, e.g. {8, 1, 10, 6} is
// the two points (8,1) and (10,6).
std::vector<float> Poly(std::initializer_list<float> xy) { return std::vector<float>(xy); }

// ---- icons ----------------------------------------------------------------

Image IconTestSprite() {
  Image im = NewImage(16, 16);
  // An eight-pointed star: the even entries are the tips at the edges, the odd ones the inner
  // corners at about 6 or 10.
  FillPolygon(im, Poly({8, 1, 10, 6, 15, 8, 10, 10, 8, 15, 6, 10, 1, 8, 6, 6}), IconWhite);
  FillEllipse(im, 8, 8, 2, 2, IconLight);
  return im;
}

Image IconKeyCap() {
  Image im = NewImage(16, 16);
  // These three overlapping rectangles make a square with each corner cut by one pixel, which
  // reads as rounded at 16 pixels.
  FillRect(im, 1, 1, 14, 14, IconLight);
  FillRect(im, 0, 2, 16, 12, IconLight);
  FillRect(im, 2, 0, 12, 16, IconLight);
  // A white top and left edge and a mid-grey bottom and right edge give the key a raised bevel
  // around its inset face.
  FillRect(im, 2, 1, 12, 1, IconWhite);
  FillRect(im, 1, 2, 1, 11, IconWhite);
  FillRect(im, 2, 14, 12, 1, IconMid);
  FillRect(im, 14, 2, 1, 12, IconMid);
  FillRect(im, 3, 3, 10, 10, IconInset);
  return im;
}

Image IconDot() {
  Image im = NewImage(16, 16);
  FillEllipse(im, 8, 8, 5, 5, IconDark);
  FillEllipse(im, 8, 8, 4, 4, IconLight);
  // Offset half a pixel up and left of the centre so the highlight sits towards the top-left.
  FillEllipse(im, 7.5f, 7.5f, 2.5f, 2.5f, IconWhite);
  return im;
}

Image IconHat() {
  Image im = NewImage(16, 16);
  // A plus shape, outlined before the arrowheads are added, so the four arrows inside the arms get
  // no rim of their own.
  FillRect(im, 6, 2, 4, 12, IconWhite);
  FillRect(im, 2, 6, 12, 4, IconWhite);
  Outline(im, IconDark, 1);
  FillRect(im, 7, 7, 2, 2, IconMid);
  FillPolygon(im, Poly({8, 3, 9.5f, 5, 6.5f, 5}), IconMid);
  FillPolygon(im, Poly({8, 13, 6.5f, 11, 9.5f, 11}), IconMid);
  FillPolygon(im, Poly({3, 8, 5, 6.5f, 5, 9.5f}), IconMid);
  FillPolygon(im, Poly({13, 8, 11, 9.5f, 11, 6.5f}), IconMid);
  return im;
}

Image IconAxis() {
  Image im = NewImage(16, 16);
  // Drawn first so the stick and the ball cover it and it reads as a shadow at the base.
  FillEllipse(im, 8, 13, 6, 2.5f, IconMid);
  FillRect(im, 7, 5, 2, 8, IconLight);
  FillEllipse(im, 8, 5, 3.5f, 3.5f, IconWhite);
  Outline(im, IconDark, 1);
  return im;
}

Image IconButton() {
  Image im = NewImage(16, 16);
  FillEllipse(im, 8, 8, 8, 8, IconLight);
  FillEllipse(im, 8, 7.5f, 7, 7, IconWhite);
  FillEllipse(im, 8, 8, 5.5f, 5.5f, IconInset);
  return im;
}

Image IconScreen(bool wide) {
  Image im = NewImage(16, 16);
  // Both cases end at y + h = 11, so the neck and foot of the stand land at the same rows. For
  // example, narrow gives x = (16 - 12) / 2 = 2, y = 1, h = 10.
  int w = wide ? 16 : 12, h = wide ? 9 : 10, x = (16 - w) / 2, y = wide ? 2 : 1;
  FillRect(im, x, y, w, h, IconWhite);
  FillRect(im, x + 1, y + 1, w - 2, h - 2, IconInset);
  FillRect(im, 7, y + h, 2, 2, IconLight);
  FillRect(im, 4, y + h + 2, 8, 2, IconLight);
  return im;
}

Image IconWindow() {
  Image im = NewImage(16, 16);
  FillRect(im, 1, 2, 14, 12, IconLight);
  FillRect(im, 1, 2, 14, 3, IconWhite);
  FillRect(im, 2, 5, 12, 8, IconInset);
  FillRect(im, 12, 3, 2, 1, IconDark);
  return im;
}

Image IconFullScreen() {
  Image im = NewImage(16, 16);
  // k picks the corner: bit 0 mirrors x (right), bit 1 mirrors y (down), so one arrow shape is
  // reused for all four corners via fx and fy.
  for (int k = 0; k < 4; k++) {
    bool right = k % 2 == 1, down = k / 2 == 1;
    auto fx = [&](float v) { return right ? 16 - v : v; };
    auto fy = [&](float v) { return down ? 16 - v : v; };
    FillPolygon(im, Poly({fx(0), fy(0), fx(6), fy(0), fx(4), fy(2), fx(7), fy(5), fx(5), fy(7),
                          fx(2), fy(4), fx(0), fy(6)}),
                IconWhite);
  }
  FillRect(im, 6, 6, 4, 4, IconMid);
  Outline(im, IconDark, 1);
  return im;
}

// Only pips 1 to 3 draw dots; any other value leaves a blank face.
Image IconDie(int pips) {
  Image im = NewImage(16, 16);
  FillRect(im, 1, 2, 14, 12, IconWhite);
  FillRect(im, 2, 1, 12, 14, IconWhite);
  FillRect(im, 2, 14, 12, 1, IconMid);
  FillRect(im, 14, 2, 1, 12, IconMid);
  auto pip = [&](int x, int y) { FillRect(im, x, y, 3, 3, IconDark); };
  if (pips == 1) pip(6, 6);
  if (pips == 2) {
    pip(3, 3);
    pip(10, 10);
  }
  if (pips == 3) {
    pip(3, 3);
    pip(6, 6);
    pip(10, 10);
  }
  return im;
}

Image IconTrackHalf(bool right) {
  Image im = NewImage(16, 16);
  FillRect(im, 0, 6, 16, 4, IconWhite);
  FillRect(im, 0, 9, 16, 1, IconMid);
  // Target for the mirrored copy; it stays blank unless `right` is set.
  Image out = NewImage(16, 16);
  // The rounded end sits at the outer side of each half.
  ClearPixel(im, 0, 6);
  ClearPixel(im, 0, 9);
  // The dark rim runs along the bar's top and bottom. The single pixels cleared and set after it
  // shape the rounded end at x = 0.
  FillRect(im, 0, 5, 16, 1, IconDark);
  FillRect(im, 0, 10, 16, 1, IconDark);
  ClearPixel(im, 0, 5);
  ClearPixel(im, 0, 10);
  PutPixel(im, 0, 7, IconDark);
  PutPixel(im, 0, 8, IconDark);
  PutPixel(im, 1, 6, IconDark);
  PutPixel(im, 1, 9, IconDark);
  if (!right) return im;
  // Copies only opaque pixels, reading column 15 - x, so the right half is the left half flipped
  // with its rounded end on the right.
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++)
      if (IsOpaque(im, 15 - x, y)) PutPixel(out, x, y, PixelAt(im, 15 - x, y));
  return out;
}

Image IconKnob() {
  Image im = NewImage(16, 16);
  FillRect(im, 5, 2, 6, 12, IconWhite);
  FillRect(im, 6, 1, 4, 14, IconWhite);
  // A one-pixel lighter strip down the right side shades the knob; the three grips are mid-grey
  // bars.
  FillRect(im, 9, 2, 1, 12, IconLight);
  FillRect(im, 7, 5, 2, 1, IconMid);
  FillRect(im, 7, 7, 2, 1, IconMid);
  FillRect(im, 7, 9, 2, 1, IconMid);
  Outline(im, IconDark, 1);
  return im;
}

// Shared by the speaker variants of IconAudio: a box at the left and a cone widening out to x = 8.
void Speaker(Image& im) {
  FillRect(im, 1, 6, 3, 4, IconWhite);
  FillPolygon(im, Poly({4, 6, 8, 2, 8, 14, 4, 10}), IconWhite);
}

// kind 0 to 4 picks a drawing; any other value falls to the crossed speaker.
Image IconAudio(int kind) {
  Image im = NewImage(16, 16);
  switch (kind) {
    case 0:  // speaker with sound waves
      Speaker(im);
      FillRect(im, 10, 6, 1, 4, IconWhite);
      FillRect(im, 12, 4, 1, 8, IconWhite);
      FillRect(im, 14, 2, 1, 12, IconWhite);
      break;
    case 1:  // mixer
      for (int i = 0; i < 3; i++) {
        int x = 3 + i * 4;
        FillRect(im, x, 1, 2, 14, IconMid);
        // Slider knobs at staggered heights (3, 9, 6) so the three channels look set to different
        // levels.
        int y = i == 0 ? 3 : (i == 1 ? 9 : 6);
        FillRect(im, x - 1, y, 4, 3, IconWhite);
      }
      break;
    case 2:  // headphones
      FillEllipse(im, 8, 9, 7, 7, IconWhite);
      // Leaves only the band: the disc loses everything at or below row 9 and everything within
      // radius 5 of its centre, and the earcups are then drawn over the cut.
      for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
          if (y >= 9 || std::hypot(x + 0.5f - 8, y + 0.5f - 9) < 5) ClearPixel(im, x, y);
      FillRect(im, 1, 9, 4, 6, IconWhite);
      FillRect(im, 11, 9, 4, 6, IconWhite);
      break;
    case 3:  // a note
      FillEllipse(im, 5, 12, 3.5f, 2.5f, IconWhite);
      FillRect(im, 7, 2, 2, 10, IconWhite);
      FillPolygon(im, Poly({8, 1, 14, 4, 14, 7, 8, 4}), IconWhite);
      break;
    case 4:  // speaker with one short wave
      Speaker(im);
      FillRect(im, 11, 5, 2, 6, IconWhite);
      break;
    default:  // speaker, crossed: no driver
      Speaker(im);
      // Two pairs of lines, the second one pixel inside the first, make each stroke of the cross
      // two pixels thick.
      DrawLine(im, 10, 5, 15, 10, IconWhite);
      DrawLine(im, 10, 10, 15, 5, IconWhite);
      DrawLine(im, 10, 6, 14, 10, IconWhite);
      DrawLine(im, 10, 9, 14, 5, IconWhite);
      break;
  }
  Outline(im, IconDark, 1);
  return im;
}

Image IconPointer() {
  // Drawn by hand: the tip is the frame's top-left pixel.
  const char* rows[16] = {
      "X...............", "XX..............", "XWX.............", "XWWX............",
      "XWWWX...........", "XWWWWX..........", "XWWWWWX.........", "XWWWWWWX........",
      "XWWWWWWWX.......", "XWWWWWWWWX......", "XWWWWWXXXXX.....", "XWWXWWX.........",
      "XWX.XWWX........", "XX...XWWX.......", "X....XWWX.......", "......XX........",
  };
  Image im = NewImage(16, 16);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) {
      // 'X' is the rim, 'W' the fill, and any other character stays transparent.
      if (rows[y][x] == 'X') PutPixel(im, x, y, IconDark);
      if (rows[y][x] == 'W') PutPixel(im, x, y, IconWhite);
    }
  return im;
}

// ---- tiles ----------------------------------------------------------------

float Hash2(int x, int y, std::uint32_t seed) {
  // Unsigned arithmetic wraps on overflow, which is what mixes the bits; negative x or y convert
  // to large unsigned values, so they hash too.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 16 bits scaled to the range 0 to 1 inclusive.
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Smooth value noise, period `cell` pixels.
float Noise(float x, float y, float cell, std::uint32_t seed) {
  float fx = x / cell, fy = y / cell;
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  float tx = fx - ix, ty = fy - iy;
  // Smoothstep easing, so the slope is zero at cell corners and the noise has no visible creases.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  float a = Hash2(ix, iy, seed), b = Hash2(ix + 1, iy, seed);
  float c = Hash2(ix, iy + 1, seed), d = Hash2(ix + 1, iy + 1, seed);
  // Bilinear blend of the four corner hashes: first along x on the top and bottom edges, then
  // between those along y. The result stays within 0 to 1.
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Bricks filling the whole cell, so neighbouring walls join up.
Image Bricks(Rgb base, Rgb mortar, std::uint32_t seed) {
  Image im = NewImage(128, 128);
  // 128 / 32 gives four rows and 128 / 64 two bricks per row; the last 5 pixels of each row and
  // brick are mortar.
  const int rowH = 32, brickW = 64, gap = 5;
  for (int y = 0; y < 128; y++) {
    int row = y / rowH, yIn = y % rowH;
    int shift = row % 2 ? brickW / 2 : 0;
    for (int x = 0; x < 128; x++) {
      // Wrapping modulo 128 makes the offset rows tile seamlessly. For example, on row 1 (shift
      // 32) x = 100 gives xs = 4: brick 0, 4 pixels in.
      int xs = (x + shift) % 128;
      int brick = xs / brickW, xIn = xs % brickW;
      bool joint = yIn >= rowH - gap || xIn >= brickW - gap;
      float grain = Noise(static_cast<float>(x), static_cast<float>(y), 6, seed) - 0.5f;
      if (joint) {
        PutPixel(im, x, y, ScaleRgb(mortar, 1.0f + 0.2f * grain));
        continue;
      }
      // One tone per brick, between 0.88 and 1.12, from hashing its column and row, so each brick
      // is evenly lit but differs from its neighbours.
      float tone = 0.88f + 0.24f * Hash2(brick, row, seed + 7);
      Rgb c = ScaleRgb(base, tone + 0.18f * grain);
      // A lit band on the first 4 pixels of the top and left and a shaded band on the 4 pixels
      // before the mortar bevel each brick.
      if (yIn < 4 || xIn < 4) c = MixRgb(c, Rgb{255, 255, 255}, 0.22f);
      if (yIn >= rowH - gap - 4 || xIn >= brickW - gap - 4) c = ScaleRgb(c, 0.72f);
      PutPixel(im, x, y, c);
    }
  }
  return im;
}

Image TileGem() {
  Image im = NewImage(128, 128);
  const Rgb deep{20, 110, 150}, mid{50, 190, 220}, light{140, 240, 250}, pale{225, 255, 255};
  // Crown facets, girdle, pavilion down to the point.
  FillPolygon(im, Poly({42, 18, 86, 18, 110, 46, 18, 46}), mid);
  FillPolygon(im, Poly({42, 18, 64, 18, 54, 46, 18, 46}), light);
  FillPolygon(im, Poly({64, 18, 86, 18, 110, 46, 74, 46}), deep);
  FillPolygon(im, Poly({50, 18, 78, 18, 70, 34, 58, 34}), pale);
  FillPolygon(im, Poly({18, 46, 110, 46, 64, 118}), mid);
  FillPolygon(im, Poly({18, 46, 54, 46, 64, 118}), light);
  FillPolygon(im, Poly({74, 46, 110, 46, 64, 118}), deep);
  FillPolygon(im, Poly({54, 46, 74, 46, 64, 118}), Rgb{90, 215, 235});
  Outline(im, Rgb{14, 50, 74}, 3);
  FillEllipse(im, 40, 30, 5, 3, Rgb{255, 255, 255});
  return im;
}

Image TileHazard() {
  Image im = NewImage(128, 128);
  std::vector<float> star;
  const int points = 10;
  for (int i = 0; i < points * 2; i++) {
    float a = Pi * i / points;
    // Odd vertices are inner corners at radius 26. Even ones alternate between 50 (i divisible by
    // 4) and 58, so the ten spikes alternate long and short.
    float r = i % 2 ? 26.0f : (i % 4 ? 58.0f : 50.0f);
    star.push_back(64 + r * std::cos(a));
    star.push_back(64 + r * std::sin(a));
  }
  FillPolygon(im, star, Rgb{200, 40, 30});
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 128; x++) {
      if (!IsOpaque(im, x, y)) continue;
      // Distance as a fraction of the longest spike. Pale to yellow up to 0.3, then yellow to red,
      // reaching full red at 0.8, about 46 pixels out.
      float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64) / 58.0f;
      Rgb c = d < 0.3f ? MixRgb(Rgb{255, 255, 210}, Rgb{255, 220, 70}, d / 0.3f)
                       : MixRgb(Rgb{255, 220, 70}, Rgb{220, 40, 30}, std::fmin(1.0f, (d - 0.3f) / 0.5f));
      PutPixel(im, x, y, c);
    }
  Outline(im, Rgb{90, 10, 20}, 2);
  return im;
}

Image TileLift(int frame) {
  Image im = NewImage(128, 128);
  const Rgb rail{96, 122, 118}, railLight{160, 190, 180}, railDark{52, 70, 70};
  for (int side = 0; side < 2; side++) {
    // Rails at x = 8 and x = 106, each 14 wide with a lit left and dark right strip. Bolts are
    // every 32 pixels from y = 12, so rails join between stacked cells.
    int x = side ? 106 : 8;
    FillRect(im, x, 0, 14, 128, rail);
    FillRect(im, x, 0, 3, 128, railLight);
    FillRect(im, x + 11, 0, 3, 128, railDark);
    for (int y = 12; y < 128; y += 32) FillEllipse(im, x + 7, static_cast<float>(y), 3, 3, railLight);
  }
  // Two chevrons per cell climb 16 pixels a frame: four frames make one
  // 64-pixel loop, so a column of lift cells shows a steady upward flow.
  for (int k = -1; k < 3; k++) {
    float top = 8.0f + 64.0f * k - 16.0f * frame;
    // sin over frames 0 to 3 gives 0, 1, 0, -1, so the glow pulses through 0.75, 1, 0.75 and 0.5
    // over the loop.
    float glow = 0.75f + 0.25f * std::sin(frame * Pi / 2);
    Rgb c = ScaleRgb(Rgb{150, 255, 120}, glow);
    std::vector<float> chevron = {64, top, 96, top + 28, 96, top + 42, 64, top + 16, 32, top + 42, 32, top + 28};
    // Each chevron is drawn and outlined on its own image so its rim surrounds it alone, then
    // composited onto the rails.
    Image one = NewImage(128, 128);
    FillPolygon(one, chevron, c);
    Outline(one, Rgb{40, 110, 50}, 2);
    Blit(im, one, 0, 0);
  }
  return im;
}

struct Pose {
  int legA, legB;  // forward offsets of the two feet
  int bob;         // body lift
  int arm;         // arm swing
};

Image TilePlayer(int frame) {
  const Pose poses[4] = {{-12, 12, 0, 8}, {0, 0, 3, 0}, {12, -12, 0, -8}, {0, 0, 3, 0}};
  // frame must be 0 to 3. Frames 1 and 3 are the same passing pose, lifted 3 pixels by bob.
  Pose p = poses[frame];
  Image im = NewImage(128, 128);
  const Rgb skinSteel{224, 230, 242}, steelShade{168, 176, 196}, tunic{96, 206, 196},
      tunicShade{60, 150, 150}, belt{236, 196, 80}, leg{206, 206, 216}, boot{136, 90, 58},
      visor{40, 46, 86}, plume{236, 76, 64};
  int by = -p.bob;
  // legs and boots
  auto legAt = [&](int dx, Rgb shade) {
    // The leg moves half as far as the boot, and its height 22 - by keeps its bottom at y = 114
    // whatever the bob. Boots stay fixed at y = 112 on the ground.
    FillRect(im, 56 + dx / 2 - 8, 92 + by, 14, 22 - by, shade);
    FillRect(im, 56 + dx - 9, 112, 20, 10, boot);
  };
  // The far leg is shaded and drawn first so the near leg paints over it.
  legAt(p.legA, ScaleRgb(leg, 0.85f));
  legAt(p.legB, leg);
  // arms behind the body
  FillRect(im, 34, 54 + by + p.arm / 2, 11, 30, steelShade);
  FillRect(im, 83, 54 + by - p.arm / 2, 11, 30, steelShade);
  // body
  FillRect(im, 44, 50 + by, 40, 44, tunic);
  FillRect(im, 72, 50 + by, 12, 44, tunicShade);
  FillRect(im, 44, 80 + by, 40, 7, belt);
  FillRect(im, 60, 80 + by, 8, 7, Rgb{255, 240, 160});
  // helmet
  FillEllipse(im, 64, 30.0f + by, 22, 22, skinSteel);
  FillEllipse(im, 70, 34.0f + by, 14, 16, steelShade);
  FillEllipse(im, 62, 28.0f + by, 16, 16, skinSteel);
  FillRect(im, 46, 29 + by, 36, 7, visor);
  FillPolygon(im, Poly({58, 10.0f + by, 70, 10.0f + by, 84, 0.0f + by + 4, 66, 16.0f + by}), plume);
  // A single three-pass rim around the whole figure, drawn last so it also borders the plume.
  Outline(im, Rgb{28, 30, 46}, 3);
  return im;
}

// ---- flames ---------------------------------------------------------------

Rgb FlameColour(float t) {
  // black, deep red, orange, yellow: brightest where the flame is thickest
  if (t <= 0) return {};
  if (t < 0.35f) return MixRgb(Rgb{}, Rgb{150, 24, 6}, t / 0.35f);
  if (t < 0.7f) return MixRgb(Rgb{150, 24, 6}, Rgb{240, 110, 20}, (t - 0.35f) / 0.35f);
  return MixRgb(Rgb{240, 110, 20}, Rgb{255, 214, 90}, std::fmin(1.0f, (t - 0.7f) / 0.3f));
}

Image Flame(int index) {
  Image im = NewImage(128, 128);
  // Seeded from the index, so each of the sixteen frames gets its own tongue count, phase and
  // shape.
  Dice d = NewDice(0x0F1A3E00u + static_cast<std::uint32_t>(index) * 7919u);
  int tongues = RollInt(d, 3, 6);
  float phase = RollFloat(d, 0, 2 * Pi);
  float wobble = RollFloat(d, 0.12f, 0.3f);
  float stretch = RollFloat(d, 1.0f, 1.25f);
  // Keep the widest tongue inside the frame.
  float size = RollFloat(d, 0.85f, 1.0f) * 58.0f / ((1.0f + wobble + 0.15f) * stretch);
  std::uint32_t seed = RollBits(d);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 128; x++) {
      // Dividing dy by stretch makes the flame taller than it is wide.
      float dx = x + 0.5f - 64, dy = (y + 0.5f - 64) / stretch;
      float a = std::atan2(dy, dx);
      // Edge noise is read around a circle so it joins up all the way round.
      float edge = Noise(40 + 6 * std::cos(a), 40 + 6 * std::sin(a), 2.5f, seed) - 0.5f;
      float reach = size * (1.0f + wobble * std::sin(tongues * a + phase) + 0.3f * edge);
      float r = std::hypot(dx, dy);
      float t = 1.0f - r / reach;
      if (t <= 0) continue;
      float swirl = Noise(static_cast<float>(x), static_cast<float>(y), 12, seed + 3) +
                    0.5f * Noise(static_cast<float>(x), static_cast<float>(y), 5, seed + 4);
      // The power below 1 fattens the body. Swirl lies in 0 to 1.5, so the 0.6 to 1.275 factor
      // mottles it, and the result is clamped to 1 below.
      t = std::pow(t, 0.8f) * (0.6f + 0.45f * swirl);
      AddPixel(im, x, y, FlameColour(std::fmin(t, 1.0f)));
    }
  return im;
}

// ---- badges ---------------------------------------------------------------

Image Badge(int index) {
  const Rgb hues[16] = {{230, 70, 70},  {240, 150, 50}, {230, 210, 60}, {120, 210, 70},
                        {50, 190, 120}, {50, 200, 200}, {60, 140, 230}, {110, 100, 230},
                        {180, 90, 220}, {230, 90, 180}, {200, 120, 80}, {150, 160, 170},
                        {90, 170, 90},  {220, 180, 120}, {100, 200, 250}, {250, 120, 120}};
  // index must be 0 to 15 to stay within the hue table.
  Rgb hue = hues[index];
  Image im = NewImage(64, 64);
  // A dark rim at radius 31, a lighter ring at 27, and the plain hue at 24 set one pixel low, so
  // the face looks pressed into its rim.
  FillEllipse(im, 32, 32, 31, 31, ScaleRgb(hue, 0.55f));
  FillEllipse(im, 32, 32, 27, 27, MixRgb(hue, Rgb{255, 255, 255}, 0.35f));
  FillEllipse(im, 32, 33, 24, 24, hue);
  // The symbol is drawn on its own image so the two-pass outline in a dark shade of the hue
  // surrounds only the symbol before it is composited.
  Image sym = NewImage(64, 64);
  const Rgb s{250, 250, 240};
  auto star = [&](int points, float outer, float inner, float turn) {
    std::vector<float> xy;
    for (int i = 0; i < points * 2; i++) {
      // Subtracting π/2 puts the first outer point straight up; `turn` rotates the whole star.
      float a = turn + Pi * i / points - Pi / 2;
      float r = i % 2 ? inner : outer;
      xy.push_back(32 + r * std::cos(a));
      xy.push_back(32 + r * std::sin(a));
    }
    FillPolygon(sym, xy, s);
  };
  switch (index) {
    case 0: star(5, 18, 8, 0); break;
    case 1: FillPolygon(sym, Poly({32, 12, 48, 30, 32, 52, 16, 30}), s); break;  // gem
    case 2:  // heart
      FillEllipse(sym, 25, 26, 8, 8, s);
      FillEllipse(sym, 39, 26, 8, 8, s);
      FillPolygon(sym, Poly({17.5f, 29, 46.5f, 29, 32, 48}), s);
      break;
    case 3:  // flame
      FillEllipse(sym, 32, 38, 11, 11, s);
      FillPolygon(sym, Poly({21.5f, 36, 32, 12, 42.5f, 36}), s);
      break;
    case 4: FillPolygon(sym, Poly({32, 12, 48, 30, 38, 30, 38, 50, 26, 50, 26, 30, 16, 30}), s); break;
    case 5: FillPolygon(sym, Poly({14, 44, 14, 20, 23, 32, 32, 16, 41, 32, 50, 20, 50, 44}), s); break;
    case 6: FillPolygon(sym, Poly({16, 16, 48, 16, 48, 30, 32, 50, 16, 30}), s); break;  // shield
    case 7: FillPolygon(sym, Poly({36, 10, 20, 34, 31, 34, 26, 54, 44, 28, 33, 28}), s); break;
    case 8:  // ring
      FillEllipse(sym, 32, 32, 17, 17, s);
      FillEllipse(sym, 32, 32, 9, 9, Rgb{});
      for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
          if (std::hypot(x + 0.5f - 32, y + 0.5f - 32) < 9) ClearPixel(sym, x, y);
      break;
    case 9:
      FillRect(sym, 27, 14, 10, 36, s);
      FillRect(sym, 14, 27, 36, 10, s);
      break;
    case 10: FillPolygon(sym, Poly({32, 13, 50, 47, 14, 47}), s); break;
    case 11: star(4, 20, 7, 0); break;
    case 12:  // crescent
      FillEllipse(sym, 30, 32, 17, 17, s);
      // Cuts a smaller disc, offset up and right, out of the round shape, leaving the crescent.
      for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
          if (std::hypot(x + 0.5f - 38, y + 0.5f - 27) < 14) ClearPixel(sym, x, y);
      break;
    case 13: FillPolygon(sym, Poly({18, 14, 46, 14, 34, 32, 46, 50, 18, 50, 30, 32}), s); break;
    case 14:  // double chevron
      FillPolygon(sym, Poly({32, 10, 50, 26, 50, 34, 32, 20, 14, 34, 14, 26}), s);
      FillPolygon(sym, Poly({32, 28, 50, 44, 50, 52, 32, 38, 14, 52, 14, 44}), s);
      break;
    default: star(8, 19, 11, 0.2f); break;
  }
  Outline(sym, ScaleRgb(hue, 0.35f), 2);
  Blit(im, sym, 0, 0);
  // A pale highlight at the upper left, drawn over the symbol.
  FillEllipse(im, 22, 17, 5, 3, MixRgb(hue, Rgb{255, 255, 255}, 0.7f));
  return im;
}

}  // namespace

Image MakeIconSheet() {
  Image sheet = NewSheet(16, 16, 16, 4);
  // Frames go by slot index on a 16-wide grid; slots not listed stay empty.
  auto put = [&](int i, const Image& f) { PlaceFrame(sheet, f, i, 16); };
  put(0, IconTestSprite());
  put(3, IconKeyCap());
  put(7, IconDot());
  put(8, IconHat());
  put(9, IconAxis());
  put(10, IconButton());
  put(11, IconScreen(false));
  put(12, IconScreen(true));
  put(13, IconWindow());
  put(14, IconFullScreen());
  for (int i = 0; i < 3; i++) put(18 + i, IconDie(i + 1));
  put(21, IconTrackHalf(false));
  put(22, IconTrackHalf(true));
  put(23, IconKnob());
  // Slots 24 to 29 hold audio kinds 0 to 5, kind 5 being the crossed speaker.
  for (int i = 0; i < 6; i++) put(24 + i, IconAudio(i));
  put(63, IconPointer());
  return sheet;
}

Image MakeTileSheet() {
  Image sheet = NewSheet(128, 128, 4, 4);
  // Slots 0 to 3 are the walk cycle, 4 to 7 the dark bricks, hazard, gem and pale bricks, and 8 to
  // 11 the four lift frames.
  for (int i = 0; i < 4; i++) PlaceFrame(sheet, TilePlayer(i), i, 4);
  PlaceFrame(sheet, Bricks(Rgb{82, 94, 134}, Rgb{38, 42, 64}, 11), 4, 4);
  PlaceFrame(sheet, TileHazard(), 5, 4);
  PlaceFrame(sheet, TileGem(), 6, 4);
  PlaceFrame(sheet, Bricks(Rgb{214, 214, 222}, Rgb{120, 120, 132}, 23), 7, 4);
  for (int i = 0; i < 4; i++) PlaceFrame(sheet, TileLift(i), 8 + i, 4);
  return sheet;
}

Image MakeFlameSheet() {
  Image sheet = NewSheet(128, 128, 4, 4);
  // Sixteen flame frames, each from its own index-derived seed.
  for (int i = 0; i < 16; i++) PlaceFrame(sheet, Flame(i), i, 4);
  return sheet;
}

Image MakeBadgeSheet() {
  Image sheet = NewSheet(64, 64, 4, 4);
  // One badge per index 0 to 15, matching the sixteen hues.
  for (int i = 0; i < 16; i++) PlaceFrame(sheet, Badge(i), i, 4);
  return sheet;
}
