// Score pop-ups rising and fading through EndFrame.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "support/display_fixture.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/popups.h"

namespace {

class Popups : public DisplayFixture {
 protected:
  Popups() : DisplayFixture(640, 480) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DisplayFixture::SetUp());
    OverlayOn = 0;
  }
  void Frame() {
    BeginFrame(1);
    EndFrame(0);
  }
};

TEST_F(Popups, RiseThirtyUnitsAndFadeOutInTwoSeconds) {
  AwardPoints(10, 100, 200, 255, 255, 0);
  EXPECT_EQ(GameScore, 10);
  Frame();
  ASSERT_EQ(PopupList.size(), 1u);
  // One frame moves the pop-up 0.25 up (30 units over 120 frames), so it starts at 200 and reads
  // 199.75, with 119 frames left.
  EXPECT_FLOAT_EQ(PopupList.front().y, 199.75f);
  EXPECT_EQ(PopupList.front().t, 119);
  // Drawn in yellow, nearly opaque, about its centre.
  int yellow = 0;
  for (int y = 190; y < 210; y++)
    for (int x = 90; x < 110; x++) {
      std::uint32_t p = headless::PixelAt(static_cast<float>(x), static_cast<float>(y));
      // A pixel counts as yellow when red and green are above 200 and blue is below 60.
      yellow += (p >> 16) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) < 60;
    }
  EXPECT_GT(yellow, 0);
  for (int i = 2; i <= 119; i++) Frame();
  ASSERT_EQ(PopupList.size(), 1u);
  // After 119 frames: 200 - 119 × 0.25 = 170.25.
  EXPECT_FLOAT_EQ(PopupList.front().y, 170.25f);
  Frame();  // the 120th drawing, fully transparent, at 170; then gone
  EXPECT_TRUE(PopupList.empty());
}

TEST_F(Popups, ManyInOneFrameGoTogetherAndZeroScoresNothing) {
  GameScore = 5;
  // Ten awards of zero points leave GameScore unchanged but still make ten pop-ups, all ageing in
  // step.
  for (int i = 0; i < 10; i++) AwardPoints(0, 10 * i, 300, 255, 0, 0);
  EXPECT_EQ(GameScore, 5);
  for (int i = 1; i < 120; i++) Frame();
  EXPECT_EQ(PopupList.size(), 10u);
  // The 120th frame removes all ten at once.
  Frame();
  EXPECT_TRUE(PopupList.empty());
}

}  // namespace
