// Frames that repeat the one on screen are left out; everything that changes
// what a frame shows must still reach the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/headless.h"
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

class RepeatedFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::OpenDisplay(640, 480, 0, 60, 0));
    plat::SetVirtualResolution(640, 480);
    plat::Cls();
    plat::Flip(false);
  }
  void TearDown() override { plat::CloseDisplay(); }
  Sandbox sb;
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

}  // namespace
