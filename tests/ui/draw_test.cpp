// Drawing conventions read back as pixels of the headless display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "config/setup_file.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "support/display_fixture.h"
#include "support/sandbox.h"
#include "ui/assets.h"
#include "ui/display_setup.h"
#include "ui/draw.h"
#include "ui/frame.h"

namespace {

struct Rgb {
  int r, g, b;
};
Rgb Px(float x, float y) {
  std::uint32_t p = headless::PixelAt(x, y);
  return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}
bool Near(Rgb a, Rgb b, int tol = 1) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
bool Lit(float x, float y) { return headless::PixelAt(x, y) != 0; }

// A 1280x960 display under a 1280x960 virtual screen, so virtual units are
// pixels.
class DrawTest : public DisplayFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DisplayFixture::SetUp());
    plat::SetAutoMidHandle(true);
    ResetDrawState();
    BeginFrame(1);
  }
  // A 32x16 sheet of two 16x16 frames: red, then green with a black
  // (masked) pixel at its top-left.
  plat::ImageId Sheet(int flags = plat::ImageMasked) {
    std::vector<std::uint32_t> px(32 * 16);
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 32; x++) px[y * 32 + x] = x < 16 ? 0xFFFF0000u : 0xFF00FF00u;
    px[16] = 0xFF000000u;
    plat::SavePng("sheet.png", px, 32, 16);
    return plat::LoadAnimImage("sheet.png", 16, 16, 0, 2, flags);
  }
};

TEST_F(DrawTest, BlendKindsOverAKnownBackground) {
  struct Case {
    int kind;
    float alpha;
    Rgb expected;
  };
  // Source (200, 50, 0) over destination (100, 100, 100).
  const Case cases[] = {
      {0, 0.5f, {200, 50, 0}},    // solid: replaces, alpha ignored
      {1, 0.5f, {150, 75, 50}},   // alpha: mix
      {2, 1.0f, {78, 19, 0}},     // shade: multiply
      {2, 0.5f, {78, 19, 0}},     // shade: alpha has no part in it
      {3, 0.5f, {200, 125, 100}}, // light: add source x alpha
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ResetDrawState();
    SetBlendKind(0);
    SetDrawColour(100, 100, 100);
    plat::DrawRect(0, 0, 50, 50);
    SetBlendKind(c.kind);
    SetDrawColour(200, 50, 0, c.alpha);
    plat::DrawRect(10, 10, 20, 20);
    EXPECT_TRUE(Near(Px(20, 20), c.expected, 2)) << Px(20, 20).r << "," << Px(20, 20).g << "," << Px(20, 20).b;
    EXPECT_TRUE(Near(Px(5, 5), {100, 100, 100}));
  }
  // An unknown kind leaves the blend mode as it was.
  SetBlendKind(3);
  SetBlendKind(7);
  EXPECT_EQ(plat::GetBlend(), plat::BlendLight);
}

TEST_F(DrawTest, SpritesAreMaskedPlacedByTopLeftAndBudgeted) {
  plat::ImageId img = Sheet();
  ASSERT_NE(img, 0);
  EXPECT_EQ(plat::ImageWidth(img), 16);
  EXPECT_EQ(plat::ImageFrames(img), 2);
  DrawLimits[1] = 3;
  SetDrawScale(2);
  for (int i = 0; i < 4; i++) DrawSprite(img, 100 + 50 * i, 100, 1, 1);
  // Frame 1 at scale 2 covers 100..131; its black pixel stays clear.
  EXPECT_TRUE(Near(Px(101, 131), {0, 255, 0}));
  EXPECT_TRUE(Near(Px(131, 101), {0, 255, 0}));
  EXPECT_FALSE(Lit(132, 110));
  EXPECT_FALSE(Lit(99, 110));
  EXPECT_FALSE(Lit(100, 100));  // the masked corner
  EXPECT_TRUE(Lit(210, 110));
  EXPECT_FALSE(Lit(260, 110));  // the fourth is over the limit
  EXPECT_EQ(DrawCounts[1], 3);
  BeginFrame(1);
  EXPECT_EQ(DrawCounts[1], 0);
  for (int i = 0; i < 3; i++) DrawSprite(img, 100 + 50 * i, 300, 0, 1);
  EXPECT_TRUE(Near(Px(210, 310), {255, 0, 0}));
}

TEST_F(DrawTest, FrameSkipLeavesOutBudgetedDrawsOfUnshownFrames) {
  plat::ImageId img = Sheet();
  Settings[setting::FrameSkip] = 1;
  FrameParity = 1;
  DrawSprite(img, 100, 100, 0, 1);
  DrawGlowSprite(img, 300, 100, 0, 0, 1.1f, 0.8f);
  EXPECT_EQ(DrawCounts[1], 0);
  EXPECT_EQ(DrawCounts[2], 0);
  EXPECT_FALSE(Lit(108, 108));
  FrameParity = 0;
  DrawSprite(img, 100, 100, 0, 1);
  EXPECT_EQ(DrawCounts[1], 1);
  EXPECT_TRUE(Lit(108, 108));
}

TEST_F(DrawTest, GlowSpriteHasSeparateBudgetsAndRestoresState) {
  plat::ImageId img = Sheet();
  DrawLimits[1] = 0;
  DrawLimits[2] = 5;
  SetDrawScale(1);
  SetDrawColour(255, 255, 255, 0.5f);
  SetBlendKind(1);
  DrawGlowSprite(img, 100, 100, 0, 0, 2.0f, 1.0f);
  EXPECT_EQ(DrawCounts[1], 0);
  EXPECT_EQ(DrawCounts[2], 1);
  // The halo, twice the size, centred on the sprite: it reaches 4 beyond.
  EXPECT_TRUE(Lit(94, 108));
  EXPECT_FALSE(Lit(90, 108));
  float sx = 0, sy = 0;
  plat::GetScale(sx, sy);
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(plat::GetAlpha(), 0.5f);
  EXPECT_EQ(plat::GetBlend(), plat::BlendAlpha);
}

TEST_F(DrawTest, RectanglesTurnClockwiseAboutTheirCorner) {
  SetDrawRotation(90);
  plat::DrawRect(200, 200, 40, 10);
  EXPECT_TRUE(Lit(195, 220));
  EXPECT_FALSE(Lit(220, 205));
  // A long stripe turned -45 degrees runs up to the right, unbroken.
  BeginFrame(1);
  SetDrawRotation(-45);
  plat::DrawRect(-100, 600, 3000, 30);
  for (int x = 0; x < 480; x += 7) EXPECT_TRUE(Lit(x + 10.0f, 600 - 100 - x + 10.0f)) << x;
}

TEST_F(DrawTest, BackdropStripesAndEasing) {
  DrawBackdrop();
  // Stripe j (k = 26 + j) is the last drawn over points with
  // x + 100 + y in 30j .. 30j + 30; the middle of a stripe has its colour.
  for (int j : {4, 20, 40, 60}) {
    float s = 30.0f * j + 15;
    float x = s / 2 - 100 + 40, y = s - 100 - x;
    int k = 26 + j;
    SCOPED_TRACE(j);
    EXPECT_TRUE(Near(Px(x, y), {static_cast<int>(k * 0.2f), 0, k}, 0));
  }
  // Easing: one sixteenth of the way per frame, snapping when close.
  BackdropTarget[0] = 1.0f;
  BackdropTarget[2] = 0.0f;
  DrawBackdrop();
  EXPECT_FLOAT_EQ(BackdropColour[0], 0.2f + 0.8f / 16);
  EXPECT_FLOAT_EQ(BackdropColour[2], 1.0f - 1.0f / 16);
  BackdropColour[1] = 0.004f;
  BackdropTarget[1] = 0.0f;
  BackdropColour[0] = 1.003f;
  DrawBackdrop();
  EXPECT_EQ(BackdropColour[1], 0.0f);
  EXPECT_EQ(BackdropColour[0], 1.0f);
  // It leaves the drawing state reset.
  EXPECT_EQ(plat::GetRotation(), 0.0f);
}

// The backdrop is kept in a canvas between frames; what reaches the screen
// must be what drawing it straight would give, and follow the tint.
TEST_F(DrawTest, BackdropKeptInACanvasLooksTheSameAndFollowsTheTint) {
  for (auto [w, h] : {std::pair{1280, 960}, std::pair{1000, 600}}) {
    SCOPED_TRACE(w);
    plat::SetVirtualResolution(w, h);
    W = w;
    H = h;
    ResetDrawTables();
    BeginFrame(1);
    DrawBackdrop();
    BeginFrame(1);
    DrawBackdrop();  // this one comes from the canvas
    std::vector<std::uint32_t> kept = plat::ReadBackBuffer();
    headless::SetCanvasesAvailable(false);
    ResetDrawTables();
    BeginFrame(1);
    DrawBackdrop();
    EXPECT_TRUE(kept == plat::ReadBackBuffer());
    headless::SetCanvasesAvailable(true);
  }
  BackdropTarget[0] = 1.0f;
  BackdropTarget[2] = 0.0f;
  for (int f = 0; f < 200; f++) {
    BeginFrame(1);
    DrawBackdrop();
  }
  float x = 1280.0f / 1000 * 500, y = 960.0f / 600 * 300;
  std::uint32_t p = headless::PixelAt(x, y);
  EXPECT_GT((p >> 16) & 255, 30u);
  EXPECT_EQ(p & 0xFFFF, 0u);
}

// Screenshots read the whole back buffer whatever the virtual size.
TEST(ReadBack, WholeBackBufferAtAnyVirtualSize) {
  headless::Reset();
  ASSERT_TRUE(plat::OpenDisplay(640, 480, 0, 60, 0));
  plat::SetVirtualResolution(1280, 960);
  plat::SetColour(200, 100, 50);
  plat::DrawRect(0, 0, 1280, 960);
  std::vector<std::uint32_t> px = plat::ReadBackBuffer();
  ASSERT_EQ(px.size(), 640u * 480u);
  EXPECT_EQ(px.front() & 0xFFFFFF, 0xC86432u);
  EXPECT_EQ(px.back() & 0xFFFFFF, 0xC86432u);
  plat::CloseDisplay();
}

TEST_F(DrawTest, TextAlignsByItsUnscaledSize) {
  plat::FontId font = plat::LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20);
  ASSERT_NE(font, 0);
  plat::SetFont(font);
  const std::string text = "Mix";
  int tw = plat::TextWidth(text), th = plat::FontHeight();
  ASSERT_GT(tw, 10);
  ASSERT_GT(th, 10);
  // The left-most and top-most lit pixel of the text drawn with alignment.
  auto edge = [&](int ax, int ay, float scale) {
    BeginFrame(1);
    SetDrawScale(scale);
    DrawTextAt(400, 300, text, ax, ay);
    int left = -1, top = -1;
    for (int x = 300; x < 500 && left < 0; x++)
      for (int y = 200; y < 400; y++)
        if (Lit(static_cast<float>(x), static_cast<float>(y))) {
          left = x;
          break;
        }
    for (int y = 200; y < 400 && top < 0; y++)
      for (int x = 300; x < 500; x++)
        if (Lit(static_cast<float>(x), static_cast<float>(y))) {
          top = y;
          break;
        }
    return std::pair<int, int>(left, top);
  };
  auto base = edge(0, 0, 1);
  ASSERT_GE(base.first, 400);
  EXPECT_EQ(edge(1, 1, 1), std::make_pair(base.first - tw / 2, base.second - th / 2));
  EXPECT_EQ(edge(2, 2, 1), std::make_pair(base.first - tw, base.second - th));
  EXPECT_EQ(edge(5, -1, 1), base);
  // At scale 2 the text grows from the same aligned corner.
  auto scaled = edge(2, 0, 2);
  EXPECT_NEAR(scaled.first, 400 - tw + 2 * (base.first - 400), 1);
  // Glyphs are smoothed: some pixels are between clear and full white.
  BeginFrame(1);
  SetDrawScale(1);
  DrawTextAt(400, 300, text, 0, 0);
  bool partial = false;
  for (int x = 400; x < 400 + tw && !partial; x++)
    for (int y = 300; y < 300 + th; y++) {
      Rgb p = Px(static_cast<float>(x), static_cast<float>(y));
      if (p.r > 20 && p.r < 235) partial = true;
    }
  EXPECT_TRUE(partial);
}

TEST(DrawRules, ColourClampsAndHitTests) {
  Sandbox sb;
  plat::SetAlpha(0.25f);
  SetDrawColour(300, -5, 127.9f);
  int r, g, b;
  plat::GetColour(r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 127);
  EXPECT_EQ(plat::GetAlpha(), 0.25f);
  SetDrawColour(0, 0, 0, 1.5f);
  EXPECT_EQ(plat::GetAlpha(), 1.0f);
  SetDrawScale(2);
  float sx, sy;
  plat::GetScale(sx, sy);
  EXPECT_EQ(sy, 2.0f);
  EXPECT_EQ(ClampInt(5, 10, 0), 10);
  EXPECT_EQ(ClampFloat(-1, 0, 1), 0.0f);
  struct Hit {
    int x, y, in;
  };
  for (Hit h : {Hit{10, 15, 0}, Hit{30, 15, 0}, Hit{11, 15, 1}, Hit{29, 29, 1}, Hit{20, 10, 0}}) {
    PointerX = h.x;
    PointerY = h.y;
    PrevPointerX = h.x;
    PrevPointerY = h.y;
    EXPECT_EQ(MouseInRect(10, 10, 20, 20), h.in) << h.x << "," << h.y;
    EXPECT_EQ(MouseWasInRect(10, 10, 20, 20), h.in);
  }
}

TEST(DrawRules, UseFontFallsBackToFaceOneAndSizeZero) {
  Sandbox sb;
  for (int i = 0; i < 100; i++) FontTable[i] = 1000 + i;
  struct Case {
    int face, size, slot;
  };
  for (Case c : {Case{0, 5, 5}, Case{2, 9, 10}, Case{3, 8, 28}, Case{4, -1, 0}}) {
    UseFont(c.face, c.size);
    EXPECT_EQ(plat::GetFont(), 1000 + c.slot);
  }
  ResetAssets();
}

TEST_F(DrawTest, BadFilesGiveEmptyHandlesThatDrawNothing) {
  std::vector<std::uint32_t> px(64 * 64, 0xFFFFFFFFu);
  ASSERT_TRUE(plat::SavePng("good.png", px, 64, 64));
  std::string good = ReadFileBytes("good.png");
  std::string corrupt = good;
  for (std::size_t i = 40; i < corrupt.size(); i += 7) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
  std::string zero = good;
  zero[16] = zero[17] = zero[18] = zero[19] = 0;  // width 0 in the header
  auto put = [](const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  put("truncated.png", good.substr(0, good.size() / 2));
  put("corrupt.png", corrupt);
  put("zero.png", zero);
  put("garbage.ttf", std::string(5000, 'x'));
  EXPECT_EQ(plat::LoadImage("missing.png", plat::ImageMasked), 0);
  EXPECT_EQ(plat::LoadImage("truncated.png", plat::ImageMasked), 0);
  EXPECT_EQ(plat::LoadImage("corrupt.png", plat::ImageMasked), 0);
  EXPECT_EQ(plat::LoadImage("zero.png", plat::ImageMasked), 0);
  EXPECT_EQ(plat::LoadAnimImage("good.png", 128, 128, 0, 16, plat::ImageMasked), 0);
  EXPECT_EQ(plat::LoadAnimImage("good.png", 0, 16, 0, 16, plat::ImageMasked), 0);
  EXPECT_EQ(plat::LoadFont("garbage.ttf", 20), 0);
  EXPECT_EQ(plat::LoadFont("missing.ttf", 20), 0);
  EXPECT_NE(plat::LoadImage("good.png", plat::ImageMasked), 0);
  DrawSprite(0, 100, 100, 0, 1);
  plat::DrawImage(0, 100, 100, 0);
  plat::DrawImage(plat::LoadImage("good.png", 0), 100, 100, 5);  // no such frame
  EXPECT_FALSE(Lit(100, 100));
}

TEST_F(DrawTest, ImagesOfAClosedDisplayAreGone) {
  plat::ImageId img = Sheet();
  ASSERT_NE(img, 0);
  ASSERT_TRUE(plat::OpenDisplay(1280, 960, 0, 60, 0));
  plat::SetVirtualResolution(1280, 960);
  EXPECT_EQ(plat::ImageWidth(img), 0);
  plat::DrawImage(img, 100, 100, 0);
  EXPECT_FALSE(Lit(100, 100));
  EXPECT_NE(Sheet(), img);  // handles are never reused
}

TEST_F(DrawTest, VirtualScreenStretchesEachAxis) {
  // An 800x600 display showing a 1600x900 virtual screen.
  ASSERT_TRUE(plat::OpenDisplay(800, 600, 0, 60, 0));
  plat::SetVirtualResolution(1600, 900);
  SetDrawColour(255, 255, 255, 1);
  plat::DrawRect(800, 450, 800, 450);
  std::vector<std::uint32_t> px = plat::ReadBackBuffer();
  ASSERT_EQ(px.size(), 800u * 600u);
  EXPECT_NE(px[300 * 800 + 400] & 0xFFFFFF, 0u);
  EXPECT_EQ(px[299 * 800 + 400] & 0xFFFFFF, 0u);
  EXPECT_EQ(px[300 * 800 + 399] & 0xFFFFFF, 0u);
  EXPECT_NE(px[599 * 800 + 799] & 0xFFFFFF, 0u);
}

}  // namespace
