// The rules of a whole game, frame by frame without drawing: air, death,
// level completion and its banner, scoring.
#include <gtest/gtest.h>

#include <vector>

#include "app/reset.h"
#include "audio/sfx.h"
#include "base/display_state.h"
#include "base/game_folder.h"
#include "config/controls.h"
#include "game/game_loop.h"
#include "game/level.h"
#include "game/movement.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "support/level_fixture.h"
#include "support/sandbox.h"
#include "ui/popups.h"

namespace {

const std::string GemOutOfReach = BoxLevel({{1, "1200000000000001"}});
const std::string NoGems = BoxLevel();

class GameRules : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameTables();
    plat::ChangeDir(sb.FilesPath(GameFolder()));
  }
  void Start(const std::vector<std::string>& levels) {
    sb.Write(GameFolder() + "level.dat", LevelFile(levels));
    StartGame();
  }
  // Frames until the game ends, at most limit.
  int RunToEnd(int limit) {
    int n = 0;
    while (EndReason == 0 && n < limit) {
      RulesFrame();
      n++;
    }
    return n;
  }
  Sandbox sb;
};

TEST_F(GameRules, AirRunsOutWithWarnings) {
  Start({GemOutOfReach});
  std::vector<int> warnedAt;
  for (int frame = 1; EndReason == 0; frame++) {
    headless::ClearAudioOps();
    RulesFrame();
    for (const headless::AudioOp& op : headless::AudioOps())
      if (op.what == "Cue" && op.sound == SfxSounds[7]) warnedAt.push_back(Air);
    ASSERT_LE(frame, FullAir);
  }
  EXPECT_EQ(Air, 0);
  EXPECT_EQ(EndReason, EndOutOfAir);
  EXPECT_EQ(warnedAt, (std::vector<int>{300, 240, 180, 120, 60}));
}

TEST_F(GameRules, LastHealthEndsTheGameOneFrameAfterTheHit) {
  Start({BoxLevel({{1, "1200000000000001"}, {17, "1000008000000001"}})});
  Health = 1;
  RulesFrame();  // the game starts with the repeat delays set
  headless::KeyDown(37);
  RulesFrame();
  EXPECT_EQ(Health, 0);
  EXPECT_EQ(EndReason, 0);
  RulesFrame();
  EXPECT_EQ(EndReason, EndDead);
}

// No gems: the banner starts at once. Leaving row 17 freezes it and lets
// the air run down; coming back resumes both.
TEST_F(GameRules, BannerFreezesWhenTheStartRowIsLeft) {
  Start({NoGems, NoGems});
  RulesFrame();
  EXPECT_EQ(Air, FullAir);
  EXPECT_EQ(BannerX, W + 300 - 24);
  ASSERT_EQ(JumpLatch, 0);
  headless::KeyDown(38);
  RulesFrame();
  headless::KeyUp(38);
  ASSERT_EQ(PlayerRow, 16);
  int frozen = BannerX;
  for (int i = 0; i < 19; i++) RulesFrame();
  EXPECT_EQ(BannerX, frozen);
  EXPECT_EQ(Air, FullAir - 20);
  RulesFrame();
  ASSERT_EQ(PlayerRow, 17);
  EXPECT_EQ(BannerX, frozen - 24);
  EXPECT_EQ(Air, FullAir - 20);
  while (LevelNumber == 1) RulesFrame();
  EXPECT_EQ(Air, FullAir - 1);  // the new level's air runs from its first frame
  EXPECT_EQ(BannerX, W + 300);
  EXPECT_EQ(GameScore, LevelBonus);
}

TEST_F(GameRules, LevelFilesOfFourAndOfSixLevelsEndCompleted) {
  for (int levels : {4, 6}) {
    SCOPED_TRACE(levels);
    Start(std::vector<std::string>(static_cast<std::size_t>(levels), NoGems));
    int banner = (W + 300 + 300 + 23) / 24;
    int frames = RunToEnd(100000);
    EXPECT_EQ(EndReason, EndComplete);
    // Four levels: level 5 is looked for and missing. Six: level 5 is the
    // last one played, and completing it ends the game.
    EXPECT_EQ(frames, (levels == 4 ? 4 : 5) * banner);
    EXPECT_EQ(LevelNumber, 5);
    EXPECT_EQ(GameScore, 4 * LevelBonus);
  }
}

TEST_F(GameRules, EmptyLevelFileEndsCompletedAtOnce) {
  Start({});
  EXPECT_EQ(EndReason, EndComplete);
  EXPECT_EQ(Health, 5);
  EXPECT_EQ(Air, FullAir);
}

}  // namespace
