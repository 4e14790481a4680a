// The engine test's limits on machines of chosen speed: each presented
// frame "takes" a time the test sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "base/log.h"
#include "base/text.h"
#include "config/setup_file.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "support/display_fixture.h"
#include "support/sandbox.h"
#include "ui/display_setup.h"
#include "ui/draw.h"
#include "ui/engine_test.h"
#include "ui/frame.h"

namespace {

class EngineTestRun : public DisplayFixture {
 protected:
  EngineTestRun() : DisplayFixture(640, 480) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DisplayFixture::SetUp());
    LogStream = plat::CreateWriteStream("engine.txt");
  }
  // Runs the test; from the load step of n sprites on, frames take 20 ms.
  std::vector<std::string> Run(int slowFrom) {
    if (slowFrom > 0) headless::AtFrame(30 + (slowFrom / 500 - 1) * 8, [] { headless::SetFrameCost(20); });
    EngineTest(60, 2);
    CloseLog();
    return SplitLines(ReadFileBytes("engine.txt"));
  }
  static std::vector<std::string> Results(int target, int main, int glow, int particles) {
    return {"",
            "Engine Test Results",
            "",
            "\tMaximum Sprites Allowed for " + std::to_string(target) + " Frames Per Second",
            "\tMain sprites : " + std::to_string(main),
            "\tGlowy Sprites : " + std::to_string(glow),
            "\tParticles : " + std::to_string(particles),
            ""};
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
};

TEST_F(EngineTestRun, HoldsTo6000AndMissesAt6500) {
  std::vector<std::string> log = Run(6500);
  ASSERT_GE(log.size(), 11u);
  EXPECT_EQ(log[0], "Starting Engine Test");
  EXPECT_EQ(log[1], "Aiming for 60,2");
  EXPECT_EQ(log[2], "Test Complete");
  EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.begin() + 11), Results(60, 2400, 2400, 1200));
  EXPECT_FALSE(Has(log, "Settings Overwritten, Set to Default Lower Limits at 30fps."));
  EXPECT_EQ(DrawLimits[1], 2400);
  EXPECT_EQ(DrawLimits[3], 1200);
  EXPECT_EQ(Settings[setting::FrameSkip], 0);
  EXPECT_EQ(OverlayOn, 0);
  // 30 slide-in frames and eight frames for each of 13 load steps.
  EXPECT_EQ(headless::Frame(), 30 + 13 * 8);
}

TEST_F(EngineTestRun, HoldsAllTheWay) {
  std::vector<std::string> log = Run(0);
  EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.begin() + 11), Results(60, 8000, 8000, 4000));
  EXPECT_EQ(headless::Frame(), 350);
}

TEST_F(EngineTestRun, MissingAt1000SetsTheFloorsAndFrameSkip) {
  std::vector<std::string> log = Run(1000);
  EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.begin() + 11), Results(60, 0, 0, 0));
  EXPECT_EQ(log[11], "Settings Overwritten, Set to Default Lower Limits at 30fps.");
  EXPECT_EQ(DrawLimits[1], 1000);
  EXPECT_EQ(DrawLimits[2], 500);
  EXPECT_EQ(DrawLimits[3], 250);
  EXPECT_EQ(Settings[setting::FrameSkip], 1);
  EXPECT_EQ(TargetFrameRate, 30);
}

TEST_F(EngineTestRun, FrameSkipAlreadyOnAimsFor30) {
  Settings[setting::FrameSkip] = 1;
  std::vector<std::string> log = Run(0);
  EXPECT_EQ(log[1], "Aiming for 30,2");
  EXPECT_EQ(log[6], "\tMaximum Sprites Allowed for 30 Frames Per Second");
  EXPECT_TRUE(Has(log, "Settings Overwritten, Set to Default Lower Limits at 30fps."));
  EXPECT_GE(DrawLimits[1], 1000);
}

// A frame of 315 ms where the others take 15: the last frame of the load
// step of 3000 sprites (frames 71 to 78), and again the last one of its
// second measurement (79 to 86). One stall has the step measured once more
// and the test holds all the way; a stall in the second measurement counts.
TEST_F(EngineTestRun, AStalledFrameHasItsStepMeasuredOnceMore) {
  struct Case {
    std::vector<int> stalledFrames;
    std::vector<std::string> results;
    int frames;
  };
  const Case cases[] = {
      {{78}, Results(60, 8000, 8000, 4000), 350 + 8},
      {{78, 86}, Results(60, 1000, 1000, 500), 30 + 6 * 8 + 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    ASSERT_NO_FATAL_FAILURE(Restart());
    LogStream = plat::CreateWriteStream("engine.txt");
    for (int f : c.stalledFrames) {
      headless::AtFrame(f - 1, [] { headless::SetFrameCost(300); });
      headless::AtFrame(f, [] { headless::SetFrameCost(0); });
    }
    std::vector<std::string> log = Run(0);
    ASSERT_GE(log.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.begin() + 11), c.results);
    EXPECT_EQ(headless::Frame(), c.frames);
    EXPECT_EQ(Settings[setting::FrameSkip], 0);
  }
}

}  // namespace
