// The movement rules, frame by frame, on small walled levels.
#include <gtest/gtest.h>

#include <vector>

#include "app/reset.h"
#include "audio/sfx.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "game/game_loop.h"
#include "game/level.h"
#include "game/movement.h"
#include "game/playfield.h"
#include "platform/headless.h"
#include "support/level_fixture.h"
#include "support/sandbox.h"
#include "ui/popups.h"

namespace {

constexpr int KeyUp = 38, KeyLeft = 37, KeyRight = 39, KeyZ = 90;

class Movement : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameTables();
  }
  // A level with one gem out of the way, so that it never counts as done.
  void Load(std::vector<std::pair<int, std::string>> rows) {
    rows.insert(rows.begin(), {1, "1200000000000001"});
    Health = 5;
    LoadLevelFrom(BoxLevel(rows), 1);
    HurtTimer = FallDelay = HoverTimer = LeftDelay = RightDelay = JumpLatch = 0;
    BeatCounter = PhaseCounter = 0;
    EndReason = 0;
    Air = FullAir;
    SetCellScales();
    ComputePlayfield();
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) RulesFrame();
  }
  int Cues(int effect) {
    int n = 0;
    for (const headless::AudioOp& op : headless::AudioOps()) n += op.what == "Cue" && op.sound == SfxSounds[effect];
    return n;
  }
  std::vector<float> Rates() {
    std::vector<float> r;
    for (const headless::AudioOp& op : headless::AudioOps())
      if (op.what == "Rate") r.push_back(op.value);
    return r;
  }
  Sandbox sb;
};

TEST_F(Movement, HeldDirectionMovesAtOnceThenEveryTenFrames) {
  Load({});
  headless::KeyDown(KeyLeft);
  Frames(1);
  EXPECT_EQ(PlayerCol, 6);
  Frames(24);
  EXPECT_EQ(PlayerCol, 4);  // frames 0, 10 and 20
  // Let go and press again: at once.
  headless::KeyUp(KeyLeft);
  Frames(1);
  headless::KeyDown(KeyLeft);
  Frames(1);
  EXPECT_EQ(PlayerCol, 3);
  // Both held: left, then right, in the same frame.
  headless::KeyUp(KeyLeft);
  Frames(1);
  headless::KeyDown(KeyLeft);
  headless::KeyDown(KeyRight);
  Frames(1);
  EXPECT_EQ(PlayerCol, 3);
}

TEST_F(Movement, JumpHoversFallsAndNeedsBothJumpControlsReleased) {
  Load({});
  headless::KeyDown(KeyUp);
  headless::KeyDown(KeyZ);
  Frames(1);
  EXPECT_EQ(PlayerRow, 16);
  EXPECT_EQ(Cues(3), 1);
  Frames(19);
  EXPECT_EQ(PlayerRow, 16);  // hovering
  Frames(1);
  EXPECT_EQ(PlayerRow, 17);  // the hover ran out: down at once
  Frames(40);
  EXPECT_EQ(Cues(3), 1);  // held through the landing: no second jump
  headless::KeyUp(KeyUp);
  Frames(1);
  EXPECT_EQ(PlayerRow, 17);  // one jump control still held
  headless::KeyUp(KeyZ);
  Frames(1);
  headless::KeyDown(KeyZ);
  Frames(1);
  EXPECT_EQ(PlayerRow, 16);
  EXPECT_EQ(Cues(3), 2);
}

TEST_F(Movement, SidewaysStepEndsTheHover) {
  Load({});
  headless::KeyDown(KeyUp);
  Frames(1);
  headless::KeyUp(KeyUp);
  ASSERT_EQ(PlayerRow, 16);
  headless::KeyDown(KeyRight);
  Frames(1);
  EXPECT_EQ(PlayerCol, 8);
  EXPECT_EQ(HoverTimer, 0);
  Frames(1);
  EXPECT_EQ(PlayerRow, 17);
}

// Off a ledge: the first drop in the next frame's fall check, then one row
// every 10 frames, and no jump in between.
TEST_F(Movement, FallingDropsEveryTenFramesWithoutAJump) {
  Load({{14, "1000000100000001"}});
  PlayerRow = 13;
  headless::KeyDown(KeyRight);
  Frames(1);
  headless::KeyUp(KeyRight);
  EXPECT_EQ(PlayerCol, 8);
  EXPECT_EQ(PlayerRow, 13);
  Frames(1);
  EXPECT_EQ(PlayerRow, 14);
  headless::KeyDown(KeyUp);
  Frames(9);
  EXPECT_EQ(PlayerRow, 14);
  Frames(1);
  EXPECT_EQ(PlayerRow, 15);
  EXPECT_EQ(Cues(3), 0);
}

TEST_F(Movement, JumpUnderWallsAndIntoCells) {
  struct Case {
    const char* row16;
    int row, health, gems, score, jumpCues;
  };
  const Case cases[] = {
      {"1000000100000001", 17, 5, 1, 0, 0},  // wall above: nothing, silent
      {"1000000300000001", 17, 5, 1, 0, 0},  // tinted wall
      {"1000000800000001", 16, 4, 1, 0, 1},  // fire taken in the same frame
      {"1000000200000001", 16, 5, 1, 10, 1},  // gem taken in the same frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row16);
    headless::ClearAudioOps();
    Load({{16, c.row16}});
    GameScore = 0;
    headless::KeyDown(KeyUp);
    Frames(1);
    headless::KeyUp(KeyUp);
    EXPECT_EQ(PlayerRow, c.row);
    EXPECT_EQ(Health, c.health);
    EXPECT_EQ(GemsLeft, c.gems);
    EXPECT_EQ(GameScore, c.score);
    EXPECT_EQ(Cues(3), c.jumpCues);
    EXPECT_EQ(CellAt(16, 7), c.row == 16 ? 0 : c.row16[7] - '0');
    Frames(30);
  }
}

TEST_F(Movement, FireWhileProtectedWaitsForTheProtectionToEnd) {
  Load({{17, "1000008000000001"}});
  HurtTimer = 50;
  headless::KeyDown(KeyLeft);
  Frames(1);
  headless::KeyUp(KeyLeft);
  EXPECT_EQ(PlayerCol, 6);
  EXPECT_EQ(Health, 5);
  EXPECT_EQ(CellAt(17, 6), CellFire);
  Frames(48);
  EXPECT_EQ(Health, 5);
  Frames(1);  // protection over: the fire hurts and burns out
  EXPECT_EQ(Health, 4);
  EXPECT_EQ(HurtTimer, 120);
  EXPECT_EQ(CellAt(17, 6), 0);
  EXPECT_EQ(Cues(5), 1);
}

TEST_F(Movement, HazardsLightInTurnAndStay) {
  const int phases[][2] = {{0, 5}, {29, 5}, {30, 6}, {59, 6}, {60, 7}, {65, 7}, {89, 7}, {90, 6}, {95, 6}, {119, 6}};
  for (const auto& p : phases) EXPECT_EQ(LitHazardKind(p[0]), p[1]) << p[0];
  Load({{17, "1000007000000001"}});
  PhaseCounter = 30;
  headless::KeyDown(KeyLeft);
  Frames(1);
  headless::KeyUp(KeyLeft);
  EXPECT_EQ(Health, 5);  // kind 6 lit
  Frames(28);
  EXPECT_EQ(Health, 5);
  Frames(1);  // the counter reaches 60: kind 7 lit
  EXPECT_EQ(Health, 4);
  EXPECT_EQ(CellAt(17, 6), 7);
  EXPECT_EQ(Cues(6), 1);
}

// A lift from the bottom row to the top: up a row every 10 frames, the
// first two frames after it takes hold, each rise's sound pitched by the
// row reached; the top of the playfield stops him.
TEST_F(Movement, LiftCarriesToTheTopRowAndNoFurther) {
  std::vector<std::pair<int, std::string>> rows;
  rows.push_back({0, "1110111111111111"});
  rows.push_back({1, "1209000000000001"});
  for (int r = 2; r <= 18; r++) rows.push_back({r, r == 18 ? "1119111111111111" : "1009000000000001"});
  Load(rows);
  PlayerRow = 18;
  PlayerCol = 3;
  Frames(1);
  EXPECT_EQ(FallDelay, 10);
  Frames(1);
  EXPECT_EQ(PlayerRow, 18);
  Frames(1);
  EXPECT_EQ(PlayerRow, 17);
  Frames(400);
  EXPECT_EQ(PlayerRow, 0);
  std::vector<float> rates = Rates();
  ASSERT_EQ(rates.size(), 18u);
  EXPECT_FLOAT_EQ(rates.front(), 22050.0f / 33000);
  EXPECT_FLOAT_EQ(rates.back(), 22050.0f / 16000);
}

// Without walls the edges of the playfield still hold him in.
TEST_F(Movement, NeverLeavesThePlayfield) {
  std::vector<std::pair<int, std::string>> open;
  for (int r = 0; r <= 18; r++) open.push_back({r, "0000000000000000"});
  Load(open);
  headless::KeyDown(KeyLeft);
  Frames(200);
  EXPECT_EQ(PlayerCol, 0);
  EXPECT_EQ(PlayerRow, 18);
  headless::KeyUp(KeyLeft);
  headless::KeyDown(KeyRight);
  Frames(200);
  EXPECT_EQ(PlayerCol, 15);
  EXPECT_EQ(PlayerRow, 18);
}

}  // namespace
