#include <gtest/gtest.h>

#include <functional>

#include "audio/sfx.h"
#include "config/setup_file.h"
#include "core/clock.h"
#include "core/display_setup.h"
#include "core/game_folder.h"
#include "core/log.h"
#include "core/startup.h"
#include "core/title_screen.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "support/sandbox.h"
#include "ui/frame.h"

namespace {

// Taps Escape every half second of the virtual clock: the title loop quits
// on the first tap it sees, the closing page waits for the key to be let go
// and ends on the next tap.
void ScriptQuitFromTitle() {
  for (std::uint32_t t = 0; t < 600000; t += 500) {
    headless::AtMs(t, [] { headless::KeyDown(27); });
    headless::AtMs(t + 100, [] { headless::KeyUp(27); });
  }
}

const char* const LogHeader =
    "Morvanek's Plinthory Engine\r\n"
    "----------------------------\r\n"
    "Week #214\r\n"
    "----------------------------\r\n"
    "#214 : Quillon 50 - Zorvel Keep\r\n"
    "----------------------------\r\n"
    "\r\n"
    "Loading\r\n"
    "Setting Audio Driver\r\n"
    "Set Audio Driver\r\n"
    "\r\n"
    "\tRequested Resolution : 800x600\r\n"
    "\tSetup Loaded\r\n"
    "\r\n"
    "Grabbing Previous Scores\r\n"
    "\r\n";

TEST(Startup, FirstStartWritesTheLogHeaderAndSetupFile) {
  Sandbox sb;
  ScriptQuitFromTitle();
  EXPECT_EQ(headless::RunUntilExit(RunProgram), 0);

  std::string log = sb.Read("Debug.txt");
  ASSERT_GE(log.size(), std::string(LogHeader).size());
  EXPECT_EQ(log.substr(0, std::string(LogHeader).size()), LogHeader);
  EXPECT_NE(log.find("Finished Loading\r\n"), std::string::npos);
  EXPECT_EQ(TitleLine, "#214 : Quillon 50 - Zorvel Keep");
  // Closing saves the defaults, with the driver the platform offered.
  std::string setup = sb.Read("Setup.ini");
  EXPECT_EQ(setup.substr(0, 40), "[Graphics]\r\nFullscreen = False\r\nGFX Engi");
  EXPECT_NE(setup.find("AudioDriver = FreeAudio headless\r\n; AudioDriver = FreeAudio headless\r\n"),
            std::string::npos);
}

// Watches every poll of input: the first one after loading has finished
// comes 2.5 seconds after the display began to open when loading was
// quicker than that, and at once when it was slower. A slow machine (each
// frame taking 25 ms more) fails the engine test early and loads quickly.
TEST(Startup, SplashStandsTwoAndAHalfSecondsButNoLonger) {
  for (int frameCost : {25, 0}) {
    SCOPED_TRACE(frameCost);
    ResetStartup();
    Sandbox sb;
    headless::SetFrameCost(frameCost);
    std::uint32_t lastLoadingPoll = 0, firstPollAfterLoading = 0;
    std::function<void()> watch = [&] {
      bool loaded = sb.Read("Debug.txt").find("Finished Loading") != std::string::npos;
      if (!loaded) {
        lastLoadingPoll = headless::ClockMs();
        headless::AtMs(headless::ClockMs() + 1, watch);
      } else if (firstPollAfterLoading == 0) {
        firstPollAfterLoading = headless::ClockMs();
      }
    };
    headless::AtMs(0, watch);
    ScriptQuitFromTitle();
    EXPECT_EQ(headless::RunUntilExit(RunProgram), 0);
    if (frameCost > 0) {
      EXPECT_LT(lastLoadingPoll, 2400u);
      EXPECT_GE(firstPollAfterLoading, 2500u);
      EXPECT_LT(firstPollAfterLoading, 2500u + 2 * frameCost);
    } else {
      EXPECT_GT(lastLoadingPoll, 2500u);
      EXPECT_LT(firstPollAfterLoading - lastLoadingPoll, 40u);
    }
  }
}

TEST(Startup, ReadOnlyFilesFolderStillRuns) {
  Sandbox sb;
  headless::FailWritesUnder(sb.FilesPath(""));
  ScriptQuitFromTitle();
  EXPECT_EQ(headless::RunUntilExit(RunProgram), 0);
  EXPECT_EQ(sb.Read("Debug.txt"), "");
  EXPECT_EQ(sb.Read("Setup.ini"), "");
}

TEST(Startup, RunsOnlyOnce) {
  Sandbox sb;
  ScriptQuitFromTitle();
  EXPECT_EQ(headless::RunUntilExit(RunProgram), 0);
  // A second entry does nothing and returns.
  EXPECT_EQ(headless::RunUntilExit(RunProgram), -1);
}

// Escape still held as a game ends must not leave the title screen; letting
// go and pressing it again does.
TEST(TitleLoop, EscapeLatchNeedsARelease) {
  Sandbox sb;
  EscapeLatch = 1;
  headless::KeyDown(27);
  headless::AtFrame(5, [] { headless::KeyUp(27); });
  headless::AtFrame(8, [] { headless::KeyDown(27); });
  RunTitleLoop();
  EXPECT_GE(headless::Frame(), 8);
  EXPECT_LE(headless::Frame(), 10);
}

TEST(TitleLoop, EscapeQuitsAtOnceWithoutTheLatch) {
  Sandbox sb;
  headless::AtFrame(3, [] { headless::KeyDown(27); });
  RunTitleLoop();
  EXPECT_GE(headless::Frame(), 3);
  EXPECT_LE(headless::Frame(), 5);
}

// Return starts one game, with its sound, however long it stays held, and
// the game leaves the title as it found it. The game (no level file: over
// at once) waits at its end and in name entry until Return is let go;
// Escape confirms the name and, once let go and pressed again, leaves.
TEST(TitleLoop, ReturnHeldStartsOneGame) {
  Sandbox sb;
  StoreDefaultSettings();
  ResetSfxTables();
  SfxSounds[98] = headless::MakeSound(100);
  headless::AtFrame(2, [] { headless::KeyDown(13); });
  headless::AtMs(3000, [] { headless::KeyUp(13); });
  headless::AtMs(3200, [] { headless::KeyDown(27); });
  headless::AtMs(3300, [] { headless::KeyUp(27); });
  headless::AtMs(3500, [] {
    EXPECT_EQ(PauseState, 0);
    EXPECT_EQ(plat::MouseX(), static_cast<float>(W));
    EXPECT_EQ(plat::MouseY(), static_cast<float>(H));
    headless::KeyDown(27);
  });
  // Should Escape fail to leave, the window's close ends the run instead.
  headless::AtMs(6000, [] { headless::RequestClose(); });
  EXPECT_EQ(headless::RunUntilExit(RunTitleLoop), -1);
  EXPECT_LE(headless::ClockMs(), 3600u);
  int cues = 0;
  float rate = 0;
  for (const headless::AudioOp& op : headless::AudioOps()) {
    cues += op.what == "Cue" && op.sound == SfxSounds[98];
    if (op.what == "Rate") rate = op.value;
  }
  EXPECT_EQ(cues, 1);
  EXPECT_FLOAT_EQ(rate, 1.5f);
}

}  // namespace
