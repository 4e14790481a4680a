// The data set as the game itself loads it: every sheet, logo and font
// through the platform's loaders on an open display, cut into the frames the
// game asks for.
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/headless.h"
#include "support/sandbox.h"

namespace {

TEST(DataSetLoading, SheetsLogosAndFontsLoadThroughTheGamesLoaders) {
  Sandbox sb(true);
  ASSERT_TRUE(plat::OpenDisplay(1280, 960, 0, 60, 2));
  plat::SetVirtualResolution(1280, 960);
  plat::SetAutoMidHandle(true);
  struct Sheet {
    const char* file;
    int frameW, frameH, frames;
  };
  const Sheet sheets[] = {
      {"Common/icons.png", 16, 16, 64},
      {"214/badges.png", 64, 64, 16},
      {"214/gfxa.png", 128, 128, 16},
      {"214/flames.png", 128, 128, 16},
  };
  for (const Sheet& s : sheets) {
    SCOPED_TRACE(s.file);
    plat::ImageId id = plat::LoadAnimImage(sb.FilesPath(s.file), s.frameW, s.frameH, 0, s.frames,
                                           plat::ImageMasked);
    ASSERT_NE(id, 0);
    EXPECT_EQ(plat::ImageFrames(id), s.frames);
    EXPECT_EQ(plat::ImageWidth(id), s.frameW);
    EXPECT_EQ(plat::ImageHeight(id), s.frameH);
  }
  for (const char* logo : {"Common/logo50.png", "Common/logo.png", "Common/Tessaly.png", "214/logo.png"}) {
    SCOPED_TRACE(logo);
    plat::ImageId id = plat::LoadImage(sb.FilesPath(logo), plat::ImageMasked | plat::ImageFiltered);
    ASSERT_NE(id, 0);
    EXPECT_GT(plat::ImageWidth(id), 0);
  }
  for (const char* font : {"SVBasicManual.ttf", "November.ttf", "Blue Highway.ttf", "Acknowledge TT BRK.ttf"}) {
    SCOPED_TRACE(font);
    plat::FontId id = plat::LoadFont(sb.FilesPath(std::string("Common/") + font), 24);
    ASSERT_NE(id, 0);
    plat::SetFont(id);
    EXPECT_GT(plat::TextWidth("Zorvel Keep"), 60);
    // The faces are drawn at a little over half to nearly all of their
    // pixel size (see FONTS.txt).
    EXPECT_GT(plat::FontHeight(), 12);
  }

  // The gem drawn in the middle of a blue screen shows, and its masked
  // corners leave the blue alone.
  plat::ImageId tiles = plat::LoadAnimImage(sb.FilesPath("214/gfxa.png"), 128, 128, 0, 16, plat::ImageMasked);
  plat::Cls();
  plat::SetBlend(plat::BlendSolid);
  plat::SetColour(0, 0, 255);
  plat::DrawRect(0, 0, 1280, 960);
  plat::SetColour(255, 255, 255);
  plat::SetBlend(plat::BlendMask);
  plat::DrawImage(tiles, 640, 480, 6);
  EXPECT_NE(headless::PixelAt(640, 480), 0x0000FFu);
  EXPECT_EQ(headless::PixelAt(577, 417), 0x0000FFu);
}

}  // namespace
