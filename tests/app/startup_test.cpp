#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/reset.h"
#include "app/startup.h"
#include "app/title_screen.h"
#include "audio/sfx.h"
#include "base/clock.h"
#include "base/data_folders.h"
#include "base/game_folder.h"
#include "base/log.h"
#include "config/setup_file.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "scores/score_file.h"
#include "support/sandbox.h"
#include "ui/display_setup.h"
#include "ui/frame.h"

namespace fs = std::filesystem;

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
    ResetProgram();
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

// A game folder deleted from the tree: the run goes on, says so in the log,
// and the set-up file, the scores and the crash marker stay in the tree
// rather than one folder above wherever the program happened to be.
TEST(Startup, MissingGameFolderIsLoggedAndSavesStayInTheTree) {
  Sandbox sb(true);
  fs::remove_all(sb.FilesPath(GameFolder()));
  const std::string above = sb.Root() + "/../Setup.ini";
  const bool aboveExisted = fs::exists(above);
  ScriptQuitFromTitle();
  EXPECT_EQ(headless::RunUntilExit(RunProgram), 0);

  std::string log = sb.Read("Debug.txt");
  EXPECT_NE(log.find("\tMissing folder: " + sb.FilesPath(GameFolder())), std::string::npos) << log;
  EXPECT_NE(log.find("Finished Loading"), std::string::npos);
  EXPECT_EQ(sb.Read("Setup.ini").substr(0, 10), "[Graphics]");
  EXPECT_FALSE(fs::exists(sb.Root() + "/Setup.ini"));
  EXPECT_EQ(fs::exists(above), aboveExisted);
  // The scores are kept, in a game folder made for them.
  EXPECT_TRUE(fs::exists(sb.FilesPath(GameFolder() + "nuscores.dat")));
  for (const std::string& marker : {sb.FilesPath("crash.dat"), sb.FilesPath(GameFolder() + "crash.dat"),
                                    sb.Root() + "/crash.dat"})
    EXPECT_FALSE(fs::exists(marker)) << marker;
}

// An installed tree that cannot be written: everything the runs write goes
// to the player's folder, and the next run reads it back from there.
TEST(Startup, ReadOnlyTreeKeepsThePlayersFilesInTheirOwnFolder) {
  Sandbox sb;
  const std::string home = sb.Root() + "/xdg";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  for (int run = 1; run <= 2; run++) {
    SCOPED_TRACE(run);
    // Each run is a new process.
    headless::Reset();
    ResetProgram();
    headless::FailWritesUnder(sb.FilesPath(""));
    ASSERT_EQ(ChooseDataTree(sb.FilesPath("")), "");
    ScriptQuitFromTitle();
    if (run == 1)
      headless::AtMs(2450, [] {
        Scores game;
        game.Score = 777;
        game.Name = "Ada";
        game.Timestamp = 5;
        LocalScores.push_front(game);
      });
    EXPECT_EQ(headless::RunUntilExit(RunProgram), 0);
  }
  ASSERT_EQ(LocalScores.size(), 1u);
  EXPECT_EQ(LocalScores.front().Score, 777);
  EXPECT_EQ(PlayerName, "Ada");
  EXPECT_NE(ReadFileBytes(home + "/zorvel/Debug.txt").find("Finished Loading"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(home + "/zorvel/Setup.ini").substr(0, 10), "[Graphics]");
  EXPECT_TRUE(fs::exists(home + "/zorvel/214/nuscores.dat"));
  EXPECT_FALSE(fs::exists(home + "/zorvel/214/crash.dat"));
  // Nothing but what the sandbox made is in the tree.
  for (const auto& entry : fs::recursive_directory_iterator(sb.FilesPath("")))
    EXPECT_TRUE(entry.is_directory()) << entry.path();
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
