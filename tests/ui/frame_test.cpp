// Whole frames through EndFrame: notices, pacing, frame skip, the overlay
// key, and the ways out to the closing page.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "base/clock.h"
#include "base/log.h"
#include "base/text.h"
#include "config/setup_file.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "support/display_fixture.h"
#include "support/sandbox.h"
#include "ui/assets.h"
#include "ui/display_setup.h"
#include "ui/draw.h"
#include "ui/exit_screen.h"
#include "ui/frame.h"

namespace {

class FrameTest : public DisplayFixture {
 protected:
  // One frame over a white screen.
  void WhiteFrame() {
    BeginFrame(1);
    ResetDrawState();
    plat::DrawRect(0, 0, static_cast<float>(W), static_cast<float>(H));
    EndFrame(0);
  }
  std::uint32_t Px(float x, float y) { return headless::PixelAt(x, y); }
};

// The frame's steps run in one fixed order, and a frame run from inside a
// step (here from the event poll that follows presenting, as a scripted
// action runs) goes through all of them before the outer frame finishes.
TEST_F(FrameTest, StepsRunInOrderAndNest) {
  static std::vector<std::string> seen;
  seen.clear();
  WatchFrameSteps = [](const char* step, int depth) { seen.push_back(std::to_string(depth) + " " + step); };
  const std::vector<std::string> steps = {
      "events",  "pop-ups", "settings key", "heap sample", "screenshot key", "pause key", "settings panel",
      "overlay", "pointer", "sample pointer", "pacing", "music", "notices", "present", "frame rate", "parity",
      "events",  "input script", "close"};
  // The nested frame runs inside the last event poll.
  const std::size_t afterEvents = steps.size() - 2;
  std::vector<std::string> expected;
  auto add = [&](int depth, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; i++) expected.push_back(std::to_string(depth) + " " + steps[i]);
  };
  add(1, 0, steps.size());
  EndFrame(0);
  EXPECT_EQ(seen, expected);

  seen.clear();
  expected.clear();
  int frames = headless::Frame();
  headless::AtFrame(frames + 1, [] { EndFrame(0); });
  EXPECT_EQ(EndFrame(0), PauseNone);
  add(1, 0, afterEvents);
  add(2, 0, steps.size());
  add(1, afterEvents, steps.size());
  EXPECT_EQ(seen, expected);
  // Both frames were presented and flipped the parity.
  EXPECT_EQ(headless::Frame(), frames + 2);
  EXPECT_EQ(FrameParity, 1);
  WatchFrameSteps = nullptr;
}

// Notices in spaces only, so their backgrounds show whole.
TEST_F(FrameTest, NoticeIsYellowThenBlackThenGone) {
  ShowNotice("      ", 1);
  WhiteFrame();
  ASSERT_EQ(NoticeList.size(), 1u);
  EXPECT_EQ(NoticeList.front().tick, 1);
  const std::uint32_t yellow = 0xFFFF4C, black = 0x4C4C4C;
  EXPECT_EQ(Px(2, H - 15.0f), yellow);
  for (int i = 2; i <= 59; i++) WhiteFrame();
  EXPECT_EQ(Px(2, H - 15.0f), yellow);
  WhiteFrame();  // tick 60
  EXPECT_EQ(Px(2, H - 15.0f), black);
  for (int i = 61; i <= 179; i++) WhiteFrame();
  ASSERT_EQ(NoticeList.size(), 1u);
  WhiteFrame();  // tick 180: drawn, then removed
  EXPECT_EQ(Px(2, H - 15.0f), black);
  EXPECT_TRUE(NoticeList.empty());
  WhiteFrame();
  EXPECT_EQ(Px(2, H - 15.0f), 0xFFFFFFu);
}

TEST_F(FrameTest, NoticesStackUpwardOldestLowest) {
  ShowNotice("      ", 1);
  ShowNotice("    ", 1);
  ShowNotice("  ", 1);
  WhiteFrame();
  plat::SetFont(SystemFonts[3]);
  float w2 = static_cast<float>(plat::TextWidth("    ")), w3 = static_cast<float>(plat::TextWidth("  "));
  const std::uint32_t yellow = 0xFFFF4C, white = 0xFFFFFF;
  EXPECT_EQ(Px(w2 + 1, H - 16.0f), yellow);
  EXPECT_EQ(Px(w2 + 1, H - 17.0f), white);
  EXPECT_EQ(Px(w3 + 1, H - 30.0f), yellow);
  EXPECT_EQ(Px(w3 + 1, H - 31.0f), white);
  EXPECT_EQ(Px(1, H - 44.0f), yellow);
  EXPECT_EQ(Px(1, H - 45.0f), white);
}

// An idle frame is woken once, at the first whole millisecond past 14.67;
// so is a frame with 14 ms already gone, and a slow frame.
TEST_F(FrameTest, PacingSleepsToSixtyAndMeasuresTheRate) {
  // The first frame after start-up waits no more than 15 ms.
  EndFrame(0);
  EXPECT_EQ(headless::ClockMs(), 15u);
  EXPECT_EQ(headless::Sleeps(), 1);
  EXPECT_EQ(FrameRate, (1000 / 15) / 3);
  headless::SetClockMs(headless::ClockMs() + 14);
  EndFrame(0);
  EXPECT_EQ(headless::ClockMs(), 30u);
  EXPECT_EQ(headless::Sleeps(), 2);
  // A slow frame sleeps once and goes on.
  headless::SetClockMs(headless::ClockMs() + 100);
  EndFrame(0);
  EXPECT_EQ(headless::ClockMs(), 131u);
  EXPECT_EQ(headless::Sleeps(), 3);
  EXPECT_EQ(FrameRate, (1000 / 101 + 2 * ((1000 / 15 + 2 * 22) / 3)) / 3);
}

// The allocator is asked for the overlay's figures only while it shows.
TEST_F(FrameTest, MemoryFiguresAreGatheredOnlyWithTheOverlayOn) {
  OverlayOn = 0;
  for (int i = 0; i < 4; i++) EndFrame(0);
  EXPECT_EQ(HeapGrowthBytes, 0);
  OverlayOn = 1;
  for (int i = 0; i < 2; i++) EndFrame(0);
  EXPECT_NE(HeapGrowthBytes, 0);
}

TEST_F(FrameTest, FrameSkipPresentsEveryOtherFrame) {
  Settings[setting::FrameSkip] = 1;
  for (int i = 0; i < 6; i++) EndFrame(0);
  EXPECT_EQ(headless::Frame(), 3);
  Settings[setting::FrameSkip] = 0;
  for (int i = 0; i < 4; i++) EndFrame(0);
  EXPECT_EQ(headless::Frame(), 7);
}

// What a skipped frame draws is never rendered, only dropped by the next
// frame's clearing: a still screen under frame skip is then recognised as
// repeating and left out, while a frame drawn without clearing keeps it.
TEST_F(FrameTest, FrameSkipRendersNothingOfASkippedFrame) {
  OverlayOn = 0;
  Settings[setting::FrameSkip] = 1;
  for (int i = 0; i < 8; i++) WhiteFrame();
  EXPECT_EQ(headless::Frame(), 4);
  EXPECT_EQ(headless::RepeatedFrames(), 3);
  EXPECT_EQ(Px(640, 480), 0xFFFFFFu);
  // A red square in a skipped frame, then a shown frame drawn over it.
  WhiteFrame();
  BeginFrame(1);
  SetDrawColour(255, 0, 0);
  plat::DrawRect(0, 0, 100, 100);
  EndFrame(0);
  EXPECT_EQ(headless::Frame(), 5);
  BeginFrame(0);
  EndFrame(0);
  EXPECT_EQ(headless::Frame(), 6);
  EXPECT_EQ(Px(50, 50), 0xFF0000u);
}

TEST_F(FrameTest, F12TogglesTheOverlayAndPointerIsSampled) {
  EXPECT_EQ(OverlayOn, 1);
  headless::KeyDown(123);
  EndFrame(0);
  EXPECT_EQ(OverlayOn, 0);
  headless::KeyUp(123);
  headless::KeyDown(123);
  headless::MouseMove(100.7f, 50.2f);
  EndFrame(0);
  EXPECT_EQ(OverlayOn, 1);
  EXPECT_EQ(PointerX, 100);
  EXPECT_EQ(PointerY, 50);
  headless::MouseMove(10, 10);
  EndFrame(0);
  EXPECT_EQ(PrevPointerX, 100);
  EXPECT_EQ(PointerX, 10);
}

// The overlay's budget line, compared with the same text drawn directly.
TEST_F(FrameTest, OverlayShowsTheImagesBudget) {
  auto band = [] {
    std::vector<std::uint32_t> px = plat::ReadBackBuffer(), rows;
    for (int y = 86; y < 100; y++)
      rows.insert(rows.end(), px.begin() + y * 1280, px.begin() + y * 1280 + 640);
    return rows;
  };
  headless::KeyDown(123);
  EndFrame(0);
  headless::KeyUp(123);
  headless::KeyDown(123);
  EndFrame(0);
  ASSERT_EQ(OverlayOn, 1);
  BeginFrame(1);
  DrawLimits[1] = 1000;
  DrawCounts[1] = 12;
  EndFrame(0);
  std::vector<std::uint32_t> shown = band();
  BeginFrame(1);
  ResetDrawState();
  SetDrawScale(1.5f, 1.5f);
  plat::SetFont(SystemFonts[2]);
  DrawTextAt(2, 80, "Drawn Images : 12/1000", 0, 0);
  std::vector<std::uint32_t> expected = band();
  EXPECT_TRUE(shown == expected);
  int lit = 0;
  for (std::uint32_t p : expected) lit += (p & 0xFFFFFF) != 0;
  EXPECT_GT(lit, 50);
}

TEST_F(FrameTest, AltF4EndsThroughTheClosingPageAfterSaving) {
  LogStream = plat::CreateWriteStream("log.txt");
  headless::KeyDown(164);
  headless::KeyDown(115);
  std::uint32_t start = headless::ClockMs();
  int code = headless::RunUntilExit([] {
    for (;;) EndFrame(1);
  });
  EXPECT_EQ(code, 0);
  // Alt+F4 stays held: the release wait gives up after about two seconds.
  EXPECT_GE(headless::ClockMs() - start, 1900u);
  EXPECT_EQ(plat::FileType("../Setup.ini"), 1);
  EXPECT_EQ(plat::FileType("nuscores.dat"), 1);
  std::string log = ReadFileBytes("log.txt");
  EXPECT_NE(log.find("Closing Up\r\n\r\nBye!\r\n\r\nPlay again, soon!!\r\n"), std::string::npos);
  EXPECT_FALSE(plat::DisplayOpen());
}

// Stopped from outside (a shutdown, Ctrl+C), the program saves as when its
// window is closed and ends by itself once the page has stood.
TEST_F(FrameTest, StopSignalSavesAndEndsWithoutAnInput) {
  ASSERT_TRUE(plat::Startup());
  std::raise(SIGTERM);
  std::uint32_t start = headless::ClockMs();
  int code = headless::RunUntilExit([] {
    for (;;) EndFrame(0);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(plat::FileType("../Setup.ini"), 1);
  EXPECT_EQ(plat::FileType("nuscores.dat"), 1);
  EXPECT_LE(headless::ClockMs() - start, 2200u);
}

TEST_F(FrameTest, WindowCloseShowsThePageUntilAnInput) {
  headless::RequestClose();
  std::uint32_t start = headless::ClockMs();
  headless::AtMs(start + 5000, [] { headless::KeyDown(32); });
  int frames = -1;
  int code = headless::RunUntilExit([&] {
    for (;;) {
      frames = headless::Frame();
      EndFrame(0);
    }
  });
  EXPECT_EQ(code, 0);
  EXPECT_GE(headless::ClockMs(), start + 5000);
  EXPECT_LE(headless::ClockMs(), start + 5100);
  // The page itself was presented once after the last frame.
  EXPECT_EQ(headless::Frame(), frames + 2);
}

// The closing page waits for the input that led to it to be let go, then
// for another one; a second close request counts as one.
TEST_F(FrameTest, ClosingPageEndsOnTheNextInput) {
  struct Case {
    const char* what;
    std::function<void(std::uint32_t)> script;
    std::uint32_t endsAt;
  };
  const Case cases[] = {
      {"second close request",
       [](std::uint32_t t) {
         headless::RequestClose();
         headless::AtMs(t + 3000, [] { headless::RequestClose(); });
       },
       3000},
      {"key let go, then another",
       [](std::uint32_t t) {
         headless::KeyDown(27);
         headless::AtMs(t + 500, [] { headless::KeyUp(27); });
         headless::AtMs(t + 1500, [] { headless::KeyDown(65); });
       },
       1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::KeyUp(27);
    headless::KeyUp(65);
    ASSERT_TRUE(plat::DisplayOpen() || plat::OpenDisplay(1280, 960, 0, 60, 0));
    std::uint32_t start = headless::ClockMs();
    c.script(start);
    EXPECT_EQ(headless::RunUntilExit([] { CloseUp(); }), 0);
    EXPECT_GE(headless::ClockMs() - start, c.endsAt);
    EXPECT_LE(headless::ClockMs() - start, c.endsAt + 40);
  }
}

}  // namespace
