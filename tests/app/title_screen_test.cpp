// The title screen frame by frame: the sliding panel, pages and their
// latch, the settings hint, and which inputs start a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/reset.h"
#include "app/title_screen.h"
#include "audio/sfx.h"
#include "base/build_info.h"
#include "base/display_state.h"
#include "base/game_folder.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "scores/score_file.h"
#include "scores/scramble.h"
#include "support/display_fixture.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/pause_menu.h"
#include "ui/score_table.h"
#include "ui/settings_panel.h"

namespace {

// The panel is 415 wide on an 800-wide display and 335 from 900 on.
struct PanelCase {
  int width, height, panelWidth;
};
constexpr PanelCase PanelCases[] = {{800, 600, 415}, {1920, 1080, 335}};

class TitleTest : public DisplayFixture {
 protected:
  TitleTest() : DisplayFixture(1280, 960, true) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DisplayFixture::SetUp());
    SfxSounds[98] = headless::MakeSound(50);
    // The title screen lays itself out by the display's width.
    DisplayWidth = 1280;
    // No levels: a started game is over at once.
    sb.Write(GameFolder() + "level.dat", "");
  }
  void Open(int width, int height) {
    ASSERT_TRUE(plat::OpenDisplay(width, height, 0, 60, 0));
    DisplayWidth = width;
    plat::SetVirtualResolution(W, H);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; i++) {
      BeginFrame(1);
      ResetDrawState();
      TitleScreenFrame();
      EndFrame(1);
    }
  }
  // Clicks now and then, which confirms name entry at the end of any game
  // and does nothing where the pointer stands on the title screen.
  static void ClickThroughGames() {
    for (std::uint32_t t = 200; t < 200000; t += 400) {
      headless::AtMs(t, [] { headless::MouseButton(1, true); });
      headless::AtMs(t + 100, [] { headless::MouseButton(1, false); });
    }
  }
  static int SoundCues(int effect) {
    int n = 0;
    for (const headless::AudioOp& op : headless::AudioOps()) n += op.what == "Cue" && op.sound == SfxSounds[effect];
    return n;
  }
};

// In the first frame the panel stands 775 units right of its place, off
// the screen, and slides 25 a frame until the 32nd.
TEST_F(TitleTest, PanelSlidesInAndFitsTheDisplay) {
  for (const PanelCase& c : PanelCases) {
    SCOPED_TRACE(c.width);
    headless::Reset();
    ResetProgram();
    Open(c.width, c.height);
    int finalX = W - (c.panelWidth + 5);
    auto darkAt = [](int x) { return headless::PixelAt(static_cast<float>(x), 400.0f) != 0xFFFFFFu; };
    auto frameOnWhite = [] {
      BeginFrame(1);
      ResetDrawState();
      plat::DrawRect(0, 0, static_cast<float>(W), static_cast<float>(H));
      TitleScreenFrame();
      EndFrame(0);
    };
    // The panel's left edge in frame n stands at finalX + 800 - 25n.
    auto edgeAt = [&](int x) { return darkAt(x + 3) && !darkAt(x - 3); };
    frameOnWhite();
    EXPECT_EQ(Slide, 1);
    EXPECT_FALSE(darkAt(finalX + 3));
    for (int i = 0; i < 23; i++) frameOnWhite();
    EXPECT_TRUE(edgeAt(finalX + 200));
    for (int i = 0; i < 8; i++) frameOnWhite();
    EXPECT_EQ(Slide, 32);
    EXPECT_TRUE(edgeAt(finalX));
    frameOnWhite();
    EXPECT_TRUE(edgeAt(finalX));
    EXPECT_EQ(Slide, 32);
  }
}

// The hint flashes yellow while the 800-wide default is in use.
TEST_F(TitleTest, SettingsHintFlashesOnlyAtTheDefaultWidth) {
  LoadCommonObjects();
  struct Case {
    int settingWidth;
    bool flashes;
  } cases[] = {{800, true}, {1920, false}};
  for (const Case& c : cases) {
    Settings[setting::Width] = c.settingWidth;
    int yellowFrames = 0;
    for (int i = 0; i < 60; i++) {
      Frames(1);
      bool yellow = false;
      for (int x = 4; x < 300 && !yellow; x++)
        for (int y = 6; y < 30 && !yellow; y++) yellow = headless::PixelAt(x, y) == 0xFFFF00u;
      yellowFrames += yellow;
    }
    if (c.flashes) {
      EXPECT_GT(yellowFrames, 10);
      EXPECT_LT(yellowFrames, 50);
    } else {
      EXPECT_EQ(yellowFrames, 0);
    }
  }
}

// A page key chooses its page once, with a click; nothing more is taken
// until all page keys are let go. The online page is out of reach in a
// build without it.
TEST_F(TitleTest, PageKeysTakeOnePressAndTheOnlineTabIsOff) {
  OnlineEnabled = 0;
  headless::KeyDown(key::F3);
  Frames(2);
  EXPECT_EQ(Page, 2);
  EXPECT_EQ(SoundCues(98), 1);
  headless::KeyDown(key::F1);
  Frames(2);
  EXPECT_EQ(Page, 2);
  headless::KeyUp(key::F1);
  headless::KeyUp(key::F3);
  Frames(1);
  headless::KeyDown('1');
  Frames(1);
  EXPECT_EQ(Page, 0);
  headless::KeyUp('1');
  Frames(1);
  EXPECT_EQ(SoundCues(98), 2);

  // Key 2, F2 and a click where the Online tab would be.
  for (int k : {static_cast<int>('2'), key::F2}) {
    headless::KeyDown(k);
    Frames(2);
    headless::KeyUp(k);
    Frames(1);
  }
  int panelWidth = 335, panelX = W - (panelWidth + 5);
  Frames(32);
  headless::MouseMove(panelX + panelWidth * 0.45f, 20);
  Frames(1);
  headless::MouseButton(1, true);
  Frames(2);
  headless::MouseButton(1, false);
  EXPECT_EQ(Page, 0);
  EXPECT_EQ(SoundCues(98), 2);
}

// The prompt names the first button of player 1 as bound now.
TEST_F(TitleTest, PromptNamesTheStartButton) {
  LoadCommonObjects();
  auto promptPixels = [] {
    Frames(33);
    int n = 0;
    for (int x = 0; x < W - 340; x += 2)
      for (int y = H / 2 - 30; y < H / 2 + 30; y += 2) n += headless::PixelAt(x, y) == 0xFFFFFFu;
    return n;
  };
  int withZ = promptPixels();
  Bindings[10] = 0;
  Slide = 0;
  int unbound = promptPixels();
  EXPECT_GT(withZ, 0);
  EXPECT_NE(withZ, unbound);
}

// Which inputs start a game. A game here ends at once (no levels), name
// entry is confirmed by the clicks, and each game leaves one record.
TEST_F(TitleTest, StartInputsPlayAGame) {
  ClickThroughGames();
  auto gamesAfter = [](int frames) {
    std::size_t before = LocalScores.size();
    Frames(frames);
    return static_cast<int>(LocalScores.size() - before);
  };
  // Held for two frames, as a player's press; Return also confirms the
  // name, so it must be let go during the game.
  auto press = [&](int k) {
    headless::KeyDown(k);
    headless::AtFrame(headless::Frame() + 2, [k] { headless::KeyUp(k); });
    return gamesAfter(4);
  };
  Frames(1);
  EXPECT_EQ(press(key::Z), 1);
  EXPECT_EQ(press(key::Return), 1);
  EXPECT_EQ(press(key::X), 1);
  EXPECT_EQ(press('Q'), 0);

  // Control 11 still starts with control 10 unbound.
  Bindings[10] = 0;
  EXPECT_EQ(press(key::X), 1);
  EXPECT_EQ(press(key::Z), 0);
  Bindings[10] = key::Z;

  // A start button held from the game does not start the next one until
  // it is let go and pressed again.
  headless::KeyDown(key::Z);
  EXPECT_EQ(gamesAfter(3), 1);
  EXPECT_EQ(gamesAfter(30), 0);
  headless::KeyUp(key::Z);
  Frames(2);
  EXPECT_EQ(press(key::Z), 1);

  // Not while the settings panel is open, where Z may be a key being bound.
  headless::TapKey(key::Tab);
  Frames(40);
  EXPECT_EQ(press(key::Z), 0);
  headless::TapKey(key::Tab);
  Frames(40);
  EXPECT_EQ(press(key::Z), 1);
}

// A game cuts the tune on music slot 1, moves the pointer out of the way
// and may be paused; after it the panel slides in afresh with the chart at
// its top.
TEST_F(TitleTest, AGameStartsAndReturnsCleanly) {
  ClickThroughGames();
  plat::ChannelId tune = plat::AllocChannel();
  plat::CueSound(headless::MakeSound(600000), tune);
  plat::ResumeChannel(tune);
  ChannelSlots[1] = tune;
  Frames(40);
  SelectedIndex = 3;
  ChartScroll = 2;
  std::vector<int> pauseStates;
  for (int f = headless::Frame() + 2; f < headless::Frame() + 6; f++)
    headless::AtFrame(f, [&pauseStates] { pauseStates.push_back(PauseState); });

  headless::TapKey(key::Z);
  Frames(2);
  EXPECT_FALSE(plat::ChannelPlaying(tune));
  EXPECT_EQ(ChannelSlots[1], 0u);
  EXPECT_EQ(plat::MouseX(), static_cast<float>(W));
  EXPECT_EQ(plat::MouseY(), static_cast<float>(H));
  EXPECT_NE(std::find(pauseStates.begin(), pauseStates.end(), 1), pauseStates.end());
  EXPECT_EQ(PauseState, 0);
  EXPECT_EQ(Slide, 0);
  EXPECT_EQ(SelectedIndex, 0);
  EXPECT_EQ(ChartScroll, 0);
  Frames(1);
  EXPECT_EQ(Slide, 1);
}

// Every credit line fits across the panel, with the fonts each display
// width loads.
TEST_F(TitleTest, AboutLinesFitThePanel) {
  FillAboutLines();
  for (const PanelCase& c : PanelCases) {
    SCOPED_TRACE(c.width);
    Open(c.width, c.height);
    LoadCommonObjects();
    UseFont(1, 2);
    for (int i = 1; i <= AboutLineCount; i++) {
      EXPECT_LE(plat::TextWidth(AboutLines[i]), c.panelWidth - 10) << AboutLines[i];
    }
  }
}

// A key tap or touchpad click that begins and ends between two frames
// still counts: a quick click chooses a tab and a quick tap of Z starts a
// game.
TEST_F(TitleTest, TapsShorterThanAFrameCount) {
  Frames(40);
  int panelX = W - 340;
  headless::MouseMove(panelX + 335 * 0.8f, 20);
  headless::AtFrame(headless::Frame() + 1, [] { headless::QuickClick(1); });
  Frames(3);
  EXPECT_EQ(Page, 2);

  ClickThroughGames();
  headless::MouseMove(0, 0);
  std::size_t before = LocalScores.size();
  headless::AtFrame(headless::Frame() + 1, [] { headless::QuickTap(key::Z); });
  Frames(4);
  EXPECT_EQ(LocalScores.size(), before + 1);

  // Pressed in the poll before a frame is presented and let go in the poll
  // after it, with no drawing in between.
  Frames(2);
  BeginFrame(1);
  ResetDrawState();
  TitleScreenFrame();
  headless::AtFrame(headless::Frame(), [] { headless::TapKey(key::Z); });
  EndFrame(1);
  Frames(3);
  EXPECT_EQ(LocalScores.size(), before + 2);
}

}  // namespace
