// The pause menu through whole frames: choosing, the latch on held inputs,
// Escape, the fixed scatter of titles, and quitting a running game.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio/sfx.h"
#include "base/display_state.h"
#include "base/game_folder.h"
#include "base/title_line.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/random.h"
#include "scores/score_file.h"
#include "scores/scramble.h"
#include "support/display_fixture.h"
#include "support/level_fixture.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/name_entry.h"
#include "ui/pause_menu.h"

namespace {

class PauseTest : public DisplayFixture {
 protected:
  PauseTest() : DisplayFixture(1280, 960, true) {}
  // Escape goes down as frame n is presented (so the menu sees it at once)
  // and comes up again a little later on the clock, while the menu waits for
  // it without drawing.
  static void EscapeAfter(int n) {
    headless::AtFrame(n, [] {
      headless::KeyDown(key::Escape);
      headless::AtMs(headless::ClockMs() + 120, [] { headless::KeyUp(key::Escape); });
    });
  }
};

struct MenuCase {
  const char* what;
  int heldAtOpen;  // a key already down when the menu opens, or 0
  std::function<void()> script;
  PauseChoice expected;
  int frame;  // the frame in which the choice is made
};

TEST_F(PauseTest, ChoicesByKeysAndControls) {
  const std::vector<MenuCase> cases = {
      {"Space held at opening counts only once pressed again", key::Space,
       [] {
         headless::AtFrame(3, [] { headless::KeyUp(key::Space); });
         headless::AtFrame(6, [] { headless::TapKey(key::Space); });
       },
       PauseContinue, 7},
      {"a fire control held at opening counts only once pressed again", key::Z,
       [] {
         headless::AtFrame(3, [] { headless::KeyUp(key::Z); });
         headless::AtFrame(6, [] { headless::TapKey(key::Z); });
       },
       PauseContinue, 7},
      {"Up once from the start selects Quit", 0,
       [] {
         headless::AtFrame(2, [] { headless::TapKey(key::Up); });
         headless::AtFrame(5, [] { headless::TapKey(key::Space); });
       },
       PauseQuit, 6},
      {"Down from Quit wraps to Continue, Escape chooses it", 0,
       [] {
         headless::AtFrame(2, [] { headless::TapKey(key::Up); });
         headless::AtFrame(5, [] { headless::TapKey(key::Down); });
         EscapeAfter(8);
       },
       PauseContinue, 8},
      {"Escape chooses Quit when it is highlighted", 0,
       [] {
         headless::AtFrame(2, [] { headless::TapKey(key::Up); });
         EscapeAfter(5);
       },
       PauseQuit, 5},
      {"a held Down moves once", 0,
       [] {
         headless::AtFrame(2, [] { headless::KeyDown(key::Down); });
         EscapeAfter(8);
       },
       PauseQuit, 8},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Restart());
    if (c.heldAtOpen) headless::KeyDown(c.heldAtOpen);
    c.script();
    EXPECT_EQ(PauseMenu(), c.expected);
    EXPECT_EQ(headless::Frame(), c.frame);
    EXPECT_FALSE(plat::KeyDown(key::Escape));
  }
}

// The scatter restarts from one seed every frame: the draws that follow it
// are the same in every frame, so the titles keep their places.
TEST_F(PauseTest, TitlesKeepTheirPlaces) {
  std::vector<int> nextDraw;
  for (int f = 2; f <= 4; f++) headless::AtFrame(f, [&] { nextDraw.push_back(plat::RandInt(0, 1 << 30)); });
  EscapeAfter(5);
  PauseMenu();
  ASSERT_EQ(nextDraw.size(), 3u);
  EXPECT_EQ(nextDraw[0], nextDraw[1]);
  EXPECT_EQ(nextDraw[1], nextDraw[2]);
  // Leaving reseeds from the clock, away from the scatter's seed.
  EXPECT_NE(plat::RndSeed(), 37171650);
}

// The settings panel may reopen the display while the menu shows; the
// scattered titles are drawn on after it.
TEST_F(PauseTest, TitlesOutliveAReopenedDisplay) {
  auto lit = [] {
    int n = 0;
    for (std::uint32_t p : plat::ReadBackBuffer()) n += (p & 0xFFFFFF) != 0;
    return n;
  };
  int before = 0, after = 0;
  TitleLine = "#214 : Quillon 50 - Zorvel Keep";
  headless::AtFrame(2, [&] { before = lit(); });
  headless::AtFrame(3, [] {
    plat::CloseDisplay();
    ASSERT_TRUE(plat::OpenDisplay(1280, 960, 0, 60, 0));
    plat::SetVirtualResolution(W, H);
  });
  headless::AtFrame(5, [&] { after = lit(); });
  EscapeAfter(6);
  PauseMenu();
  EXPECT_GT(before, 100000);
  EXPECT_GT(after, before * 8 / 10) << before << " " << after;
}

// The captured game frame stays behind the menu through a display reopened
// from the settings panel, rather than turning black.
TEST_F(PauseTest, CapturedFrameOutlivesAReopenedDisplay) {
  auto green = [] {
    int n = 0;
    for (std::uint32_t p : plat::ReadBackBuffer()) n += (p >> 8 & 255) > 100 && (p >> 16 & 255) < 60;
    return n;
  };
  // The game frame being built when Escape is seen: all green.
  SetDrawColour(0, 255, 0, 1.0f);
  plat::DrawRect(0, 0, static_cast<float>(W), static_cast<float>(H));
  int before = 0, after = 0;
  headless::AtFrame(2, [&] { before = green(); });
  headless::AtFrame(3, [] {
    plat::CloseDisplay();
    ASSERT_TRUE(plat::OpenDisplay(1280, 960, 0, 60, 0));
    plat::SetVirtualResolution(W, H);
  });
  headless::AtFrame(5, [&] { after = green(); });
  EscapeAfter(6);
  PauseMenu();
  EXPECT_GT(before, 1280 * 960 / 3);
  EXPECT_GT(after, before * 8 / 10) << before << " " << after;
}

// Escape opens the menu only while a game runs, and only once per press.
TEST_F(PauseTest, EscapeOpensTheMenuOnlyInAGame) {
  auto frames = [](int n) {
    PauseChoice last = PauseNone;
    for (int i = 0; i < n; i++) {
      BeginFrame(1);
      PauseChoice c = EndFrame(0);
      if (c != PauseNone) last = c;
    }
    return last;
  };
  headless::KeyDown(key::Escape);
  PauseState = PauseNoGame;
  EXPECT_EQ(frames(3), PauseNone);
  headless::KeyUp(key::Escape);

  PauseState = PauseGameRunning;
  int stateInMenu = -1;
  EscapeAfter(headless::Frame() + 1);
  headless::AtFrame(headless::Frame() + 4, [&] {
    stateInMenu = PauseState;
    EscapeAfter(headless::Frame() + 2);
  });
  EXPECT_EQ(frames(2), PauseContinue);
  EXPECT_EQ(stateInMenu, PauseMenuShowing);
  EXPECT_EQ(PauseState, PauseGameRunning);
  // Escape was released before the menu returned: no second menu.
  int before = headless::Frame();
  EXPECT_EQ(frames(3), PauseNone);
  EXPECT_EQ(headless::Frame(), before + 3);
}

// With frame skip on, a tap of Escape shorter than a frame, in a frame that
// is not shown, still opens the menu: in the next frame, which is.
TEST_F(PauseTest, AQuickEscapeInASkippedFrameOpensTheMenu) {
  Settings[setting::FrameSkip] = 1;
  PauseState = PauseGameRunning;
  int openedIn = -1;
  auto frame = [] {
    BeginFrame(1);
    return EndFrame(0);
  };
  while (FrameShown()) frame();
  headless::QuickTap(key::Escape);
  PauseChoice c = frame();  // skipped: Escape down, then up
  EXPECT_EQ(c, PauseNone);
  EXPECT_FALSE(plat::KeyDown(key::Escape));
  ASSERT_TRUE(FrameShown());
  headless::AtFrame(headless::Frame() + 2, [&] {
    openedIn = PauseState;
    headless::QuickTap(key::Escape);
  });
  EXPECT_EQ(frame(), PauseContinue);
  EXPECT_EQ(openedIn, PauseMenuShowing);
}

// Quit from the menu ends the game as quit: "Game Over", name entry and a
// record marked as quit.
TEST_F(PauseTest, QuitEndsTheGameWithAQuitRecord) {
  ResetSfxTables();
  ResetScoreLists();
  BuildDefaultKey();
  plat::SetAutoMidHandle(true);
  TileSheet = plat::LoadAnimImage("gfxa.png", 128, 128, 0, 16, plat::ImageMasked);
  FlameSheet = plat::LoadAnimImage("flames.png", 128, 128, 0, 16, plat::ImageMasked);
  sb.Write(GameFolder() + "level.dat", LevelFile({BoxLevel({{1, "1200000000000001"}})}));
  PauseState = PauseGameRunning;
  PlayerName.clear();
  EscapeAfter(3);
  headless::AtFrame(6, [] { headless::TapKey(key::Up); });
  headless::AtFrame(9, [] { headless::TapKey(key::Space); });
  // Name entry once the end screen and its wait have passed.
  headless::AtFrame(14, [] { headless::TypeText("Quitter"); });
  headless::AtFrame(25, [] { headless::TapKey(key::Return); });
  PlayGame();
  EXPECT_EQ(EndReason, EndQuit);
  ASSERT_EQ(LocalScores.size(), 1u);
  EXPECT_EQ(LocalScores.front().Quit, 1);
  EXPECT_EQ(LocalScores.front().Name, "Quitter");
}

// "Game Over" after Quit stands over the game's own last picture, with its
// air bar, not over the menu's spinning copy of it.
TEST_F(PauseTest, TheEndScreenAfterQuitShowsTheGame) {
  // A display smaller than the virtual screen: the picture is put back at
  // the whole screen's size.
  plat::CloseDisplay();
  ASSERT_TRUE(plat::OpenDisplay(800, 600, 0, 60, 0));
  plat::SetVirtualResolution(W, H);
  ResetSfxTables();
  plat::SetAutoMidHandle(true);
  TileSheet = plat::LoadAnimImage("gfxa.png", 128, 128, 0, 16, plat::ImageMasked);
  FlameSheet = plat::LoadAnimImage("flames.png", 128, 128, 0, 16, plat::ImageMasked);
  sb.Write(GameFolder() + "level.dat", LevelFile({BoxLevel({{1, "1200000000000001"}})}));
  PauseState = PauseGameRunning;
  EscapeAfter(3);
  headless::AtFrame(6, [] { headless::TapKey(key::Up); });
  std::uint32_t airBar = 0;
  // Well inside the end screen's wait: the picture on show then.
  headless::AtFrame(9, [&] {
    headless::TapKey(key::Space);
    headless::AtMs(headless::ClockMs() + 700, [&] { airBar = headless::PixelAt(300, static_cast<float>(H - 12)); });
  });
  headless::AtFrame(25, [] { headless::TapKey(key::Return); });
  PlayGame();
  ASSERT_EQ(EndReason, EndQuit);
  EXPECT_EQ(airBar, 0xFFFF00u) << std::hex << airBar;
}

}  // namespace
