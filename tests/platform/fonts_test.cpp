// Glyphs are put into a font's atlas as text first uses them, and the atlas
// texture grows when its rows run out: every glyph must still draw as it
// would from an atlas holding it alone, also text queued from the texture
// that was too short.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/headless.h"
#include "support/sandbox.h"

namespace {

constexpr const char* Face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int W = 640, H = 480;

// The printable Latin-1 characters.
std::string Printable() {
  std::string s;
  for (int c = 33; c < 256; c++)
    if (c < 127 || c > 160) s += static_cast<char>(c);
  return s;
}

// The rows [y0, y1) of the back buffer.
std::vector<std::uint32_t> Rows(int y0, int y1) {
  std::vector<std::uint32_t> px = plat::ReadBackBuffer();
  return std::vector<std::uint32_t>(px.begin() + y0 * W, px.begin() + y1 * W);
}

// One frame of text at the top left, read back.
std::vector<std::uint32_t> Drawn(plat::FontId font, const std::string& text) {
  plat::Cls();
  plat::SetFont(font);
  plat::DrawText(4, 4, text);
  plat::Flip(false);
  return Rows(0, H);
}

class FontAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::OpenDisplay(W, H, 0, 60, 0));
    plat::SetVirtualResolution(W, H);
    plat::SetColour(255, 255, 255);
  }
  void TearDown() override { plat::CloseDisplay(); }
  Sandbox sb;
};

// A big font whose atlas grows several times over: each glyph, the first
// ones included, drawn again after all the others, looks as it does from a
// font of its own that never drew anything else.
TEST_F(FontAtlas, EveryGlyphOfABigFontDrawsAsFromAnAtlasOfItsOwn) {
  plat::FontId shared = plat::LoadFont(Face, 96);
  ASSERT_NE(shared, 0);
  const std::string all = Printable();
  for (char c : all) Drawn(shared, std::string(1, c));
  for (char c : all) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c)));
    std::vector<std::uint32_t> fromShared = Drawn(shared, std::string(1, c));
    plat::FontId alone = plat::LoadFont(Face, 96);
    ASSERT_NE(alone, 0);
    std::vector<std::uint32_t> fromAlone = Drawn(alone, std::string(1, c));
    plat::FreeFont(alone);
    ASSERT_EQ(fromShared, fromAlone);
  }
}

// Text drawn before new glyphs make the atlas taller in the same frame
// comes from the texture that was too short, which must outlive the frame;
// the frames after draw it from the new one.
TEST_F(FontAtlas, TextQueuedBeforeTheAtlasGrowsDrawsRight) {
  plat::FontId font = plat::LoadFont(Face, 40);
  plat::FontId reference = plat::LoadFont(Face, 40);
  ASSERT_NE(font, 0);
  ASSERT_NE(reference, 0);
  std::vector<std::uint32_t> expected = Drawn(reference, "Ag");
  expected.resize(60 * W);
  const std::string all = Printable();
  auto frame = [&] {
    plat::Cls();
    plat::SetFont(font);
    plat::DrawText(4, 4, "Ag");
    // Lines of glyphs from y = 100 down.
    for (std::size_t i = 0; i < all.size(); i += 20) plat::DrawText(4, 100 + 45 * (i / 20 % 8), all.substr(i, 20));
    plat::Flip(false);
  };
  frame();
  EXPECT_EQ(Rows(0, 60), expected);
  // The frame on screen drawn again from its commands, as the end of a game
  // does under its end texts, still finds the texture that was too short.
  plat::RepeatShownFrame();
  plat::DrawRect(0, H - 10, 10, 10);
  plat::Flip(false);
  EXPECT_EQ(Rows(0, 60), expected);
  for (int n = 0; n < 2; n++) {
    frame();
    EXPECT_EQ(Rows(0, 60), expected);
  }
}

}  // namespace
