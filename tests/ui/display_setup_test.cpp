// Opening the display from the settings: the log, the modes, the virtual
// screen, the crash marker and the renderer fallbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reset.h"
#include "base/clock.h"
#include "base/game_folder.h"
#include "base/log.h"
#include "base/text.h"
#include "config/setup_file.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "support/sandbox.h"
#include "ui/assets.h"
#include "ui/display_setup.h"
#include "ui/draw.h"
#include "ui/frame.h"

namespace {

// Each test starts in the sandbox's game folder with the program reset and a fresh log. The
// relative files the tests use, such as test-log.txt and crash.dat, are therefore in that folder.
class DisplaySetup : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ChangeDir(sb.FilesPath(GameFolder()));
    ResetProgram();
    LogStream = plat::CreateWriteStream("test-log.txt");
    // Slow frames end the engine test at its second step.
    headless::SetFrameCost(30);
  }
  void TearDown() override { CloseLog(); }
  // The log lines from the first "Applying" block's rule to the line before
  // "Loading : Common Objects", and the ones written after the engine test.
  std::vector<std::string> Log() {
    // Closing the stream first means the file holds every line written so far before it is read.
    // Opening test-log-more.txt afterwards sends later log lines there, which is where the
    // no-renderer test looks for its error.
    CloseLog();
    std::vector<std::string> lines = SplitLines(ReadFileBytes("test-log.txt"));
    LogStream = plat::CreateWriteStream("test-log-more.txt");
    return lines;
  }
  static std::vector<std::string> Head(const std::vector<std::string>& lines, std::size_t from) {
    std::vector<std::string> out;
    // Copying stops before the first "Loading : Common Objects" line, or at the end of the log if
    // there is none.
    for (std::size_t i = from; i < lines.size() && lines[i] != "Loading : Common Objects"; i++) out.push_back(lines[i]);
    return out;
  }
  Sandbox sb;
};

// For 1920x1080 the display opens at that size under a 1600x900 virtual screen. For 1280x1024,
// which is not offered, the size falls back to 800x600, and Width and Height in the settings are
// rewritten to match.
TEST_F(DisplaySetup, LogAndVirtualScreenForEachShape) {
  struct Case {
    int w, h;
    int openW, openH, vw, vh, wide;
    std::vector<std::string> extra;
  };
  const Case cases[] = {
      {1920, 1080, 1920, 1080, 1600, 900, 1, {"\tWidescreen mode!"}},
      {1680, 1050, 1680, 1050, 1440, 900, 1, {"\tWidescreen mode B (10:16)!"}},
      {1024, 768, 1024, 768, 1280, 960, 0, {}},
      {1366, 768, 1366, 768, 1600, 900, 1, {"\tWidescreen mode!"}},
      // 5:4 is not offered: the size opened last (800x600 at start-up).
      {1280, 1024, 800, 600, 1280, 960, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    StoreDefaultSettings();
    ResetDisplayTables();
    CloseLog();
    // Restarting the log for each case makes Head start at this case's own blank line and rule.
    LogStream = plat::CreateWriteStream("test-log.txt");
    Settings[setting::Width] = c.w;
    Settings[setting::Height] = c.h;
    ApplyGraphicsSettings();
    std::vector<std::string> expected = {"",
                                         "-=-=-=-=-=-=-=-=-=-=-=-=-=-",
                                         "Applying Graphical Settings",
                                         "\tUsing OpenGL Driver",
                                         "\tResolution : " + std::to_string(c.openW) + "x" + std::to_string(c.openH) +
                                             ",0"};
    expected.insert(expected.end(), c.extra.begin(), c.extra.end());
    expected.push_back("");
    EXPECT_EQ(Head(Log(), 0), expected);
    EXPECT_EQ(headless::OpenedWidth(), c.openW);
    EXPECT_EQ(W, c.vw);
    EXPECT_EQ(H, c.vh);
    EXPECT_EQ(plat::VirtualWidth(), c.vw);
    EXPECT_EQ(Settings[setting::Widescreen], c.wide);
    EXPECT_EQ(Settings[setting::Width], c.openW);
    EXPECT_EQ(Settings[setting::Height], c.openH);
    // After a successful open, no crash marker is left behind.
    EXPECT_EQ(plat::FileType("crash.dat"), 0);
  }
}

TEST_F(DisplaySetup, ModesAreListedOncePerSizeOfAWantedShape) {
  // 1280x1024 is dropped, and 1024x768 is listed once despite its three depths and rates. The
  // order of first appearance gives the list 1024, 1366, 800, so the wanted 1366x768 is mode 2 in
  // this 1-based list.
  headless::SetDisplayModes({{1024, 768, 16, 60}, {1280, 1024, 32, 60}, {1024, 768, 32, 75}, {1366, 768, 32, 60},
                             {1024, 768, 32, 60}, {800, 600, 32, 60}});
  Settings[setting::Width] = 1366;
  Settings[setting::Height] = 768;
  ApplyGraphicsSettings();
  ASSERT_EQ(DisplayModes.count, 3);
  EXPECT_EQ(DisplayModes.width[1], 1024);
  EXPECT_EQ(DisplayModes.width[2], 1366);
  EXPECT_EQ(DisplayModes.width[3], 800);
  EXPECT_EQ(Settings[setting::DisplayMode], 2);
}

TEST_F(DisplaySetup, LeftoverCrashMarkerSwitchesOpenGLToTheNextBackEnd) {
  plat::CreateEmptyFile("crash.dat");
  ApplyGraphicsSettings();
  std::vector<std::string> head = Head(Log(), 0);
  ASSERT_GE(head.size(), 4u);
  // Index 3 is the driver line: it follows the blank line, the rule and "Applying Graphical
  // Settings".
  EXPECT_EQ(head[3], "\tUsing DirectX 9 Driver");
  EXPECT_EQ(Settings[setting::Backend], 1);
  EXPECT_EQ(headless::OpenedBackend(), 1);
  EXPECT_EQ(plat::FileType("crash.dat"), 0);
}

TEST_F(DisplaySetup, SecondCallReopensAndSaysSo) {
  ApplyGraphicsSettings();
  int frames = headless::Frame();
  Settings[setting::FrameSkip] = 0;  // the slow first test turned frame skip on
  Settings[setting::Width] = 1024;
  Settings[setting::Height] = 768;
  ApplyGraphicsSettings();
  std::vector<std::string> lines = Log();
  std::size_t second = 0;
  // The loop keeps the last match. The first block's heading sits at index 2, so a value above 2
  // shows that a second block was found.
  for (std::size_t i = 1; i < lines.size(); i++)
    if (lines[i] == "Applying Graphical Settings") second = i;
  ASSERT_GT(second, 2u);
  EXPECT_EQ(lines[second + 1], "\tChanged Graphics Mode ingame.");
  EXPECT_EQ(headless::DisplaysOpened(), 2);
  EXPECT_EQ(headless::OpenedWidth(), 1024);
  // No first-load backdrop frame the second time: only the engine test's.
  EXPECT_EQ(headless::Frame() - frames, 30 + 16);
}

TEST_F(DisplaySetup, FullScreenWithoutSuchAModeOpensAWindowWithANotice) {
  // The only 1024x768 mode is 8-bit, so no full-screen mode fits. The display opens as a window at
  // depth 0, the Fullscreen setting stays 1, and a notice is queued.
  headless::SetDisplayModes({{800, 600, 32, 60}, {1024, 768, 8, 60}});
  Settings[setting::Fullscreen] = 1;
  Settings[setting::Width] = 1024;
  Settings[setting::Height] = 768;
  ApplyGraphicsSettings();
  EXPECT_EQ(ColourDepth, 0);
  EXPECT_EQ(headless::OpenedDepth(), 0);
  EXPECT_EQ(Settings[setting::Fullscreen], 1);
  ASSERT_FALSE(NoticeList.empty());
  EXPECT_EQ(NoticeList.front().txt, "Can't set to fullscreen in this resolution.");
  // With a 32-bit mode of that size it goes full screen.
  headless::SetDisplayModes({{1024, 768, 16, 60}, {1024, 768, 32, 60}});
  ApplyGraphicsSettings();
  EXPECT_EQ(headless::OpenedDepth(), 32);
}

TEST_F(DisplaySetup, MissingBackEndFallsBackAndNoRendererEndsWithAnError) {
  // Bit 2 alone means only renderer 2 exists, so a request for backend 0 opens 2.
  headless::SetRenderersAvailable(0b100);
  Settings[setting::Backend] = 0;
  ApplyGraphicsSettings();
  EXPECT_EQ(headless::OpenedBackend(), 2);
  EXPECT_EQ(Head(Log(), 0)[3], "\tUsing OpenGL Driver");

  headless::SetRenderersAvailable(0);
  // With no renderer at all, the apply ends the program with code 1. The error line lands in
  // test-log-more.txt because Log() has already switched the stream there.
  int code = headless::RunUntilExit([] { ApplyGraphicsSettings(); });
  EXPECT_EQ(code, 1);
  std::vector<std::string> lines = SplitLines(ReadFileBytes("test-log-more.txt"));
  bool said = false;
  for (const std::string& l : lines) said = said || Find(l, "No display could be opened") > 0;
  EXPECT_TRUE(said);
}

}  // namespace
