// Frames that repeat the one on screen are left out; everything that changes
// what a frame shows must still reach the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/headless.h"
#include "platform/shared/frame_gutters.h"
#include "support/sandbox.h"

namespace {

std::uint32_t At(float x, float y) { return headless::PixelAt(x, y) & 0xFFFFFF; }

void Box(int r, int g, int b) {
  plat::Cls();
  plat::SetColour(r, g, b);
  plat::DrawRect(10, 10, 100, 100);
}

// A one-colour picture written as a PNG and loaded.
plat::ImageId Picture(const std::string& name, std::uint32_t colour) {
  std::vector<std::uint32_t> px(16 * 16, 0xFF000000u | colour);
  EXPECT_TRUE(plat::SavePng(name, px, 16, 16));
  return plat::LoadImage(name, 0);
}

// A 640x480 display drawn at its own size.
class ImageTransforms : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::OpenDisplay(640, 480, 0, 60, 0));
    plat::SetVirtualResolution(640, 480);
  }
  void TearDown() override { plat::CloseDisplay(); }
  Sandbox sb;
};

// The same, with a black frame on screen.
class RepeatedFrames : public ImageTransforms {
 protected:
  void SetUp() override {
    ImageTransforms::SetUp();
    plat::Cls();
    plat::Flip(false);
  }
};

TEST_F(RepeatedFrames, ARepeatIsLeftOutAndAChangeIsShown) {
  Box(200, 0, 0);
  plat::Flip(false);
  int repeated = headless::RepeatedFrames();
  Box(200, 0, 0);
  plat::Flip(false);
  EXPECT_EQ(headless::RepeatedFrames(), repeated + 1);
  EXPECT_EQ(At(50, 50), 0xC80000u);
  EXPECT_EQ(headless::Frame(), 3);  // still counted as frames

  // One colour step, one unit of position: both are shown.
  Box(201, 0, 0);
  plat::Flip(false);
  EXPECT_EQ(At(50, 50), 0xC90000u);
  plat::Cls();
  plat::SetColour(201, 0, 0);
  plat::DrawRect(11, 10, 100, 100);
  plat::Flip(false);
  EXPECT_EQ(At(10.5f, 50), 0u);
  EXPECT_EQ(headless::RepeatedFrames(), repeated + 1);
}

// A white square moves over a background that changes once; a reader
// checks the square, the place it left and two far corners of the screen.
void MoveSquare(std::uint32_t (*read)(float, float)) {
  struct Step {
    const char* what;
    int background;  // colour of the whole screen
    int x, y;        // where the white square stands
  };
  const Step steps[] = {
      {"first", 0xC00000, 10, 10},        {"moved, picture kept from now", 0xC00000, 100, 100},
      {"moved in part", 0xC00000, 200, 50}, {"background changed", 0x0000C0, 200, 50},
      {"moved after it", 0x0000C0, 250, 150},
  };
  float w = static_cast<float>(plat::VirtualWidth()), h = static_cast<float>(plat::VirtualHeight());
  int lastX = -1, lastY = -1;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    plat::Cls();
    plat::SetColour(s.background >> 16, (s.background >> 8) & 0xFF, s.background & 0xFF);
    plat::DrawRect(0, 0, w, h);
    plat::SetColour(255, 255, 255);
    plat::DrawRect(static_cast<float>(s.x), static_cast<float>(s.y), 20, 20);
    plat::FlushDrawing();
    plat::Flip(false);
    EXPECT_EQ(read(s.x + 10.5f, s.y + 10.5f), 0xFFFFFFu);
    if (lastX >= 0 && (lastX != s.x || lastY != s.y)) {
      EXPECT_EQ(read(lastX + 10.5f, lastY + 10.5f), static_cast<unsigned>(s.background));
    }
    EXPECT_EQ(read(w - 39.5f, 20.5f), static_cast<unsigned>(s.background));
    EXPECT_EQ(read(20.5f, h - 19.5f), static_cast<unsigned>(s.background));
    lastX = s.x;
    lastY = s.y;
  }
}

// A frame that changes a small part of the one on screen is drawn again in
// that part only: what moved away must go, and a kept picture that a larger
// change made out of date must not show through.
TEST_F(RepeatedFrames, ASmallChangeIsDrawnInPartAndTheRestStays) { MoveSquare(At); }

// Where the back end can put part of the back buffer on screen, the three
// small changes go there alone, drawn whole within their part: the back
// buffer may hold anything outside it. At half the virtual size too, where
// the part's pixels are found by scaling.
TEST_F(RepeatedFrames, AFrameShownInPartLeavesTheRestOfTheScreenAsItWas) {
  headless::ShowFramesInPart();
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    plat::SetVirtualResolution(640 / scale, 480 / scale);
    int parts = headless::PartsShown();
    MoveSquare(headless::ShownPixelAt);
    EXPECT_EQ(headless::PartsShown(), parts + 3);
  }
}

// A frame held back at the frame's wait because it began like the last one
// is shown whole when what follows differs.
TEST_F(RepeatedFrames, AFrameHeldBackAtTheWaitIsShownWholeWhenItEndsDifferently) {
  Box(0, 200, 0);
  plat::Flip(false);
  Box(0, 200, 0);
  plat::FlushDrawing();
  plat::SetColour(0, 0, 200);
  plat::DrawRect(300, 300, 20, 20);
  plat::Flip(false);
  EXPECT_EQ(At(50, 50), 0x00C800u);
  EXPECT_EQ(At(310, 310), 0x0000C8u);
  EXPECT_EQ(headless::RepeatedFrames(), 0);
}

// A new image may take the place (and address) of a freed one; drawing it
// where the old one was must show the new picture.
TEST_F(RepeatedFrames, AnImageLoadedInPlaceOfAFreedOneIsShown) {
  plat::ImageId red = Picture("red.png", 0xC00000);
  plat::Cls();
  plat::DrawImage(red, 0, 0, 0);
  plat::FreeImage(red);
  plat::ImageId green = Picture("green.png", 0x00C000);
  plat::Flip(false);
  EXPECT_EQ(At(8, 8), 0xC00000u);
  for (int f = 0; f < 2; f++) {
    plat::Cls();
    plat::DrawImage(green, 0, 0, 0);
    plat::Flip(false);
    EXPECT_EQ(At(8, 8), 0x00C000u);
  }
}

// Text whose glyphs are new grows the font's atlas during the frame.
TEST_F(RepeatedFrames, TextWithNewGlyphsIsShown) {
  plat::FontId font = plat::LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 40);
  ASSERT_NE(font, 0);
  plat::SetFont(font);
  plat::SetColour(255, 255, 255);
  auto lit = [] {
    int n = 0;
    for (std::uint32_t p : plat::ReadBackBuffer()) n += (p & 0xFFFFFF) != 0;
    return n;
  };
  plat::Cls();
  plat::DrawText(0, 0, "ii");
  plat::Flip(false);
  int thin = lit();
  plat::Cls();
  plat::DrawText(0, 0, "WW");
  plat::Flip(false);
  EXPECT_GT(lit(), thin);
}

// Images go to some renderers as turned copies made from each quad's
// corners; mirrored and turned images must land as drawn: the middle of
// every texel is where scale and turn about the handle put it.
TEST_F(ImageTransforms, MirroredAndTurnedImagesLandWhereDrawn) {
  // 16x16 in four colours, one per quarter.
  constexpr std::uint32_t Quarter[4] = {0x0000C0, 0x00C000, 0xC00000, 0xC0C000};
  std::vector<std::uint32_t> px(16 * 16);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) px[y * 16 + x] = 0xFF000000u | Quarter[(y / 8) * 2 + x / 8];
  ASSERT_TRUE(plat::SavePng("quarters.png", px, 16, 16));
  plat::ImageId img = plat::LoadImage("quarters.png", 0);
  ASSERT_NE(img, 0);
  struct Case {
    float sx, sy, turn;
  };
  const Case cases[] = {{4, 4, 0}, {-4, 4, 0}, {4, -4, 0}, {-4, -4, 0}, {4, 4, 90}, {-4, 4, 30}, {3, 5, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sx) + "," + std::to_string(c.sy) + "," + std::to_string(c.turn));
    plat::Cls();
    plat::SetScale(c.sx, c.sy);
    plat::SetRotation(c.turn);
    plat::DrawImage(img, 300, 200, 0);
    plat::Flip(false);
    double r = c.turn * 3.14159265358979 / 180;
    int wrong = 0;
    for (int v = 0; v < 16; v++)
      for (int u = 0; u < 16; u++) {
        double lx = (u + 0.5) * c.sx, ly = (v + 0.5) * c.sy;
        float x = static_cast<float>(300 + lx * std::cos(r) - ly * std::sin(r));
        float y = static_cast<float>(200 + lx * std::sin(r) + ly * std::cos(r));
        wrong += At(x, y) != (px[v * 16 + u] & 0xFFFFFF);
      }
    EXPECT_EQ(wrong, 0);
  }
}

// A big turned picture goes to some renderers as pieces, those on screen
// only: every texel must still land where the whole picture puts it.
TEST_F(ImageTransforms, ABigTurnedPictureLandsWhole) {
  // 512x384 with a colour per 32-texel square, so a piece out of place
  // shows.
  constexpr int Wd = 512, Ht = 384, Sq = 32;
  std::vector<std::uint32_t> px(Wd * Ht);
  for (int y = 0; y < Ht; y++)
    for (int x = 0; x < Wd; x++) px[y * Wd + x] = 0xFF000000u | ((x / Sq) * 16) << 16 | ((y / Sq) * 20) << 8 | 0x40;
  ASSERT_TRUE(plat::SavePng("big.png", px, Wd, Ht));
  plat::SetAutoMidHandle(true);
  plat::ImageId img = plat::LoadImage("big.png", 0);
  plat::SetAutoMidHandle(false);
  ASSERT_NE(img, 0);
  plat::Cls();
  plat::SetScale(1.5f, 1.25f);
  plat::SetRotation(20);
  plat::DrawImage(img, 320, 240, 0);
  plat::Flip(false);
  plat::SetScale(1, 1);
  plat::SetRotation(0);
  double r = 20 * 3.14159265358979 / 180;
  int wrong = 0, seen = 0;
  // The middle of every square that lands on screen.
  for (int v = Sq / 2; v < Ht; v += Sq)
    for (int u = Sq / 2; u < Wd; u += Sq) {
      double lx = (u - Wd / 2.0) * 1.5, ly = (v - Ht / 2.0) * 1.25;
      double x = 320 + lx * std::cos(r) - ly * std::sin(r), y = 240 + lx * std::sin(r) + ly * std::cos(r);
      if (x < 0 || y < 0 || x >= 640 || y >= 480) continue;
      seen++;
      wrong += At(static_cast<float>(x), static_cast<float>(y)) != (px[v * Wd + u] & 0xFFFFFF);
    }
  EXPECT_GT(seen, 100);
  EXPECT_EQ(wrong, 0);
}

// Opaque pictures drawn at full alpha are copied rather than blended; what
// lies outside a turned picture, under its clear pixels, or under a picture
// drawn see-through must still show.
TEST_F(ImageTransforms, OnlyTheOpaquePixelsOfAPictureCover) {
  plat::ImageId opaque = Picture("opaque.png", 0x0000FF);
  std::vector<std::uint32_t> px(16 * 16, 0xFF0000FFu);
  px[0] = 0;
  ASSERT_TRUE(plat::SavePng("holed.png", px, 16, 16));
  plat::ImageId holed = plat::LoadImage("holed.png", plat::ImageMasked);
  struct Case {
    const char* name;
    plat::ImageId image;
    float turn, alpha;
    float x, y;
    std::uint32_t seen;
  };
  // Pictures of 64x64 with their corner at (100, 100). Turned 45 degrees
  // about it, (130, 105) lies in the turned picture's bounding box but
  // outside the picture; upright, it lies inside.
  const Case cases[] = {
      {"turned", opaque, 45, 1.0f, 130, 105, 0xFF0000},
      {"upright", opaque, 0, 1.0f, 130, 105, 0x0000FF},
      {"clear pixel", holed, 0, 1.0f, 101, 101, 0xFF0000},
      {"half alpha", opaque, 0, 0.5f, 120, 120, 0x800080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Cls();
    plat::SetRotation(0);
    plat::SetScale(1, 1);
    plat::SetAlpha(1.0f);
    plat::SetColour(255, 0, 0);
    plat::DrawRect(0, 0, 640, 480);
    plat::SetColour(255, 255, 255);
    plat::SetScale(4, 4);
    // The same picture at full alpha first, out of the way: one copied and
    // one blended may follow each other.
    plat::DrawImage(c.image, 400, 300, 0);
    plat::SetAlpha(c.alpha);
    plat::SetRotation(c.turn);
    plat::DrawImage(c.image, 100, 100, 0);
    plat::Flip(false);
    std::uint32_t got = At(c.x, c.y);
    for (int shift = 0; shift < 24; shift += 8) {
      int want = (c.seen >> shift) & 0xFF, have = (got >> shift) & 0xFF;
        EXPECT_NEAR(have, want, 2) << std::hex << got;
    }
  }
  plat::SetRotation(0);
  plat::SetScale(1, 1);
  plat::SetAlpha(1.0f);
}

}  // namespace

namespace {

// A smoothed sheet keeps its frames apart in the texture: every frame gets a
// border of its own edge pixels, so a filtered draw reading half a pixel past
// the frame's edge sees no line of the neighbouring frame. The frames still
// draw whole and in their own colours.
TEST_F(ImageTransforms, SmoothedFramesStayApart) {
  // Two frames of 3x2 side by side: red with a green right edge, then white.
  const std::uint32_t R = 0xFFFF0000u, G = 0xFF00FF00u, Wh = 0xFFFFFFFFu;
  std::vector<std::uint32_t> px = {R, R, G, Wh, Wh, Wh,  //
                                   R, R, G, Wh, Wh, Wh};
  plat::SpreadSheet s = plat::SpreadFrames(px, 6, 2, 3, 2);
  ASSERT_EQ(s.cellW, 5);
  ASSERT_EQ(s.w, 10);
  ASSERT_EQ(s.h, 4);
  auto at = [&](int x, int y) { return s.px[static_cast<std::size_t>(y) * s.w + x]; };
  for (int y = 0; y < 4; y++) {
    EXPECT_EQ(at(0, y), R);  // left border repeats the red edge
    EXPECT_EQ(at(3, y), G);  // the frame's own green edge
    EXPECT_EQ(at(4, y), G);  // right border: green again, never white
    EXPECT_EQ(at(5, y), Wh);
  }

  std::vector<std::uint32_t> sheet(32 * 16, 0xFF0000FFu);
  for (int y = 0; y < 16; y++)
    for (int x = 16; x < 32; x++) sheet[static_cast<std::size_t>(y) * 32 + x] = 0xFFFFFFFFu;
  ASSERT_TRUE(plat::SavePng("sheet.png", sheet, 32, 16));
  plat::ImageId image = plat::LoadAnimImage("sheet.png", 16, 16, 0, 2, plat::ImageFiltered);
  ASSERT_NE(image, 0);
  plat::Cls();
  plat::SetColour(255, 255, 255);
  plat::SetScale(8, 8);
  plat::DrawImage(image, 0, 0, 0);
  plat::DrawImage(image, 200, 0, 1);
  plat::Flip(false);
  for (int x : {0, 64, 127}) EXPECT_EQ(At(static_cast<float>(x), 64), 0x0000FFu) << x;
  EXPECT_EQ(At(128, 64), 0u);
  for (int x : {200, 264, 327}) EXPECT_EQ(At(static_cast<float>(x), 64), 0xFFFFFFu) << x;
}

}  // namespace
