// Recorded runs: the shipped run through every level, recording and
// playing back through the input seam, and damaged demo files.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "app/reset.h"
#include "base/display_state.h"
#include "base/game_folder.h"
#include "config/controls.h"
#include "game/demo.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/level.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "scores/score_file.h"
#include "support/display_fixture.h"
#include "support/level_fixture.h"
#include "support/sandbox.h"
#include "ui/popups.h"

namespace {

class Demos : public DisplayFixture {
 protected:
  Demos() : DisplayFixture(320, 240, true) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DisplayFixture::SetUp());
    ResetDemo();
  }
  void TearDown() override { ResetDemo(); }
  // Plays one game and confirms the name once name entry runs.
  void PlayOneGame() {
    endedAtFrame = -1;
    headless::AtMs(headless::ClockMs() + 600000, [] { headless::TapKey(key::Return); });
    PlayGameWatched();
  }
  void PlayGameWatched() {
    int start = headless::Frame();
    // The end screen is the first frame the game loop did not draw.
    headless::AtFrame(start + 1, [this, start] { Watch(start); });
    PlayGame();
  }
  void Watch(int start) {
    if (EndReason != 0 && endedAtFrame < 0) {
      endedAtFrame = headless::Frame() - start;
      // Name entry starts soon after; confirm the name.
      headless::AtFrame(headless::Frame() + 3, [] { headless::TapKey(key::Return); });
      return;
    }
    if (EndReason == 0) {
      levelBeforeEnd = LevelNumber;
      headless::AtFrame(headless::Frame() + 1, [this, start] { Watch(start); });
    }
  }
  int endedAtFrame = -1, levelBeforeEnd = 0;
};

// The run was recorded on a 4:3 screen; on a 16:9 one the level banner
// crosses a wider virtual screen, yet it takes the recorded frames, and the
// same keys play the same game.
TEST_F(Demos, ShippedRunCompletesEveryLevelWithTheExactScoreAtEveryShape) {
  struct Shape {
    int width, height, virtualW, virtualH;
  };
  for (Shape shape : {Shape{800, 600, 1280, 960}, Shape{1920, 1080, 1600, 900}}) {
    SCOPED_TRACE(shape.width);
    plat::DeleteFile(ScoreFileName);
    ResetProgram();
    ASSERT_TRUE(plat::OpenDisplay(shape.width / 4, shape.height / 4, 0, 60, 0));
    W = shape.virtualW;
    H = shape.virtualH;
    plat::SetVirtualResolution(W, H);
    std::string error;
    ASSERT_TRUE(PlayDemoNext(std::string(TEST_SOURCE_DIR) + "/tests/game/full_run.demo", error)) << error;
    ASSERT_TRUE(DemoReady(error)) << error;
    std::string levels;
    ASSERT_TRUE(plat::ReadFile(LevelFileName, levels));
    int gems = 0;
    for (int n = 1; LoadLevelFrom(levels, n) == 0; n++) gems += GemsLeft;
    ASSERT_EQ(gems, 38);

    PlayOneGame();
    EXPECT_EQ(EndReason, EndComplete);
    EXPECT_EQ(levelBeforeEnd, 4);  // the last frame played level 4, then found no level 5
    EXPECT_EQ(LevelNumber, 5);
    EXPECT_EQ(endedAtFrame, 1282);  // the run's end line
    EXPECT_EQ(GameScore, 16580);
    EXPECT_EQ(GameScore, 4 * LevelBonus + 10 * gems);
    ASSERT_EQ(LocalScores.size(), 1u);
    EXPECT_EQ(LocalScores.front().Score, 16580);
    EXPECT_EQ(LocalScores.front().Quit, 0);
    plat::CloseDisplay();
  }
}

// A short game recorded through the input seam plays back to the same end
// in the same frame, and the keyboard cannot disturb the playback.
TEST_F(Demos, RecordedGamePlaysBackExactly) {
  sb.Write(GameFolder() + "level.dat", LevelFile({BoxLevel({{16, "1000002000000001"}, {17, "1000002000000001"}})}));
  std::string error;
  std::string file = sb.FilesPath("run.demo");
  ASSERT_TRUE(RecordDemoNext(file, error));
  ASSERT_TRUE(DemoReady(error)) << error;
  headless::AtFrame(3, [] { headless::KeyDown(key::Left); });
  headless::AtFrame(5, [] { headless::KeyUp(key::Left); });
  headless::AtFrame(9, [] { headless::KeyDown(key::Z); });
  headless::AtFrame(10, [] { headless::KeyUp(key::Z); });
  PlayOneGame();
  ASSERT_EQ(EndReason, EndComplete);
  int recordedEnd = endedAtFrame;
  int score = GameScore;
  EXPECT_EQ(score, 20 + LevelBonus);

  Demo demo;
  ASSERT_TRUE(ParseDemo(ReadFileBytes(file), demo, error)) << error;
  EXPECT_EQ(demo.endFrame, recordedEnd) << ReadFileBytes(file);
  EXPECT_EQ(demo.bindings[0], key::Up);
  EXPECT_EQ(demo.bindings[3], key::Z);

  EXPECT_EQ(demo.width, W);

  PlayDemo(demo);
  ASSERT_TRUE(DemoReady(error)) << error;
  headless::AtFrame(headless::Frame() + 2, [] { headless::KeyDown(key::Right); });
  PlayOneGame();
  EXPECT_EQ(endedAtFrame, recordedEnd);
  EXPECT_EQ(GameScore, score);
  EXPECT_EQ(LocalScores.size(), 2u);

  // On a wide screen the banner is timed by the recorded width.
  W = 1600;
  H = 900;
  plat::SetVirtualResolution(W, H);
  PlayDemo(demo);
  ASSERT_TRUE(DemoReady(error)) << error;
  PlayOneGame();
  EXPECT_EQ(endedAtFrame, recordedEnd);
  EXPECT_EQ(GameScore, score);
  EXPECT_EQ(BannerWidth, 1280);

  // Against other levels it is refused, and no game starts.
  sb.Write(GameFolder() + "level.dat", LevelFile({BoxLevel()}));
  PlayDemo(demo);
  EXPECT_FALSE(DemoReady(error));
  EXPECT_NE(error.find("recorded with other levels"), std::string::npos) << error;
  EXPECT_FALSE(DemoRequested());
}

TEST(DemoFile, DamagedFilesAreRefusedWithTheirLine) {
  const std::string head = "ZORVEL-DEMO 1 0123abcd\r\n";
  struct Case {
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"", "empty"},
      {"hello\r\n", "line 1: not a demo file"},
      {"ZORVEL-DEMO 3 0123abcd\r\n", "version 3"},
      {"ZORVEL-DEMO 2 0123abcd\r\nbind 0 38\r\n", "no width line"},
      {"ZORVEL-DEMO 2 0123abcd\r\nwidth 99\r\n", "line 2: a width line"},
      {"ZORVEL-DEMO 2 0123abcd\r\nwidth 1600 x\r\n", "a width line"},
      {"ZORVEL-DEMO 2 0123abcd\r\nwidth 1600\r\nwidth 1280\r\n", "line 3: a second width line"},
      {"ZORVEL-DEMO 2 0123abcd\r\n3 38 down\r\nwidth 1600\r\n", "before the events"},
      {head + "width 1600\r\n", "a version 1 demo has no width line"},
      {"ZORVEL-DEMO 1 0123abc\r\n", "8 hexadecimal"},
      {head + "5 38 sideways\r\n", "line 2: an event line"},
      {head + "5 0 down\r\n", "an event line"},
      {head + "5 256 down\r\n", "an event line"},
      {head + "-5 38 down\r\n", "an event line"},
      {head + "99999999999 38 down\r\n", "an event line"},
      {head + "5 38 down\r\n4 38 up\r\n", "line 3: frames must not go backwards"},
      {head + "bind 7 38\r\n", "control 7"},
      {head + "bind 0\r\n", "a bind line"},
      {head + "end 3\r\n5 38 down\r\n", "nothing may follow"},
      {head + "9 38 down\r\nend 3\r\n", "a bad end line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Demo d;
    std::string error;
    EXPECT_FALSE(ParseDemo(c.text, d, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  Demo d;
  std::string error;
  ASSERT_TRUE(ParseDemo(head + "bind 0 38\r\n\r\n0 38 down\r\n0 37 down\r\n7 38 up\r\nend 9\r\n", d, error)) << error;
  EXPECT_EQ(d.levelSum, 0x0123abcdu);
  EXPECT_EQ(d.width, 1280);  // the width of every run recorded before widths were kept
  EXPECT_EQ(d.events.size(), 3u);
  EXPECT_EQ(d.endFrame, 9);
  ASSERT_TRUE(ParseDemo("ZORVEL-DEMO 2 0123abcd\r\nwidth 1600\r\n", d, error)) << error;
  EXPECT_EQ(d.width, 1600);
  EXPECT_EQ(DemoHeaderText(d).substr(0, 36), "ZORVEL-DEMO 2 0123abcd\r\nwidth 1600\r\n");
}

TEST(DemoFile, CommandLineOptionsReadyTheRun) {
  Sandbox sb;
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* says;
  };
  sb.Write("good.demo", "ZORVEL-DEMO 1 00000000\r\n");
  sb.Write("bad.demo", "ZORVEL-DEMO 1 00000000\r\n1 2 3\r\n");
  const Case cases[] = {
      {{}, true, ""},
      {{"--play", "Files/good.demo"}, true, ""},
      {{"--record=Files/new.demo"}, true, ""},
      {{"--play", "Files/missing.demo"}, false, "cannot read the demo file"},
      {{"--play", "Files/bad.demo"}, false, "bad.demo: line 2"},
      {{"--play", "Files/good.demo", "--record", "x"}, false, "cannot be used together"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    ResetDemo();
    CommandLine cl = ParseCommandLine(c.args);
    ASSERT_EQ(cl.action, CommandLine::Action::Run);
    std::string error;
    EXPECT_EQ(TakeDemoOptions(cl, error), c.ok);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(DemoRequested(), c.ok && !c.args.empty());
  }
  EXPECT_EQ(ParseCommandLine({"--play"}).action, CommandLine::Action::Fail);
  ResetDemo();
}

}  // namespace
