// Whole games through the headless platform: the pictures, the end screen,
// name entry and the record kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/sfx.h"
#include "base/display_state.h"
#include "base/game_folder.h"
#include "base/log.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "game/game_loop.h"
#include "game/level.h"
#include "game/movement.h"
#include "game/playfield.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "scores/score_file.h"
#include "scores/scramble.h"
#include "support/display_fixture.h"
#include "support/level_fixture.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/name_entry.h"
#include "ui/notices.h"
#include "ui/popups.h"

namespace {

constexpr std::uint32_t Yellow = 0xFFFF00, White = 0xFFFFFF, Red = 0xFF0000;

class GamePlay : public DisplayFixture {
 protected:
  GamePlay() : DisplayFixture(1280, 960, true) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DisplayFixture::SetUp());
    plat::SetAutoMidHandle(true);
    TileSheet = plat::LoadAnimImage("gfxa.png", 128, 128, 0, 16, plat::ImageMasked);
    FlameSheet = plat::LoadAnimImage("flames.png", 128, 128, 0, 16, plat::ImageMasked);
    PauseState = 1;
    PlayerName.clear();
  }
  void Levels(const std::string& text) { sb.Write(GameFolder() + "level.dat", text); }
  // Pixels of one colour (give or take the text's smoothing) in a
  // rectangle of the screen.
  static int Count(std::uint32_t colour, int x, int y, int w, int h) {
    auto near = [](std::uint32_t a, std::uint32_t b, int shift) {
      int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
      return d > -16 && d < 16;
    };
    int n = 0;
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++) {
        std::uint32_t p = headless::PixelAt(static_cast<float>(i), static_cast<float>(j));
        n += near(p, colour, 16) && near(p, colour, 8) && near(p, colour, 0);
      }
    return n;
  }
  // Counts the end texts' colours once the end screen is up (frame n).
  void WatchEndScreen(int n) {
    headless::AtFrame(n, [this] {
      gameOverYellow = Count(Yellow, W / 2 - 150, H / 2 - 30, 300, 60);
      gameOverWhite = Count(White, W / 2 - 150, H / 2 - 30, 300, 60);
      reasonWhite = Count(White, W / 2 - 150, H / 2 + 85, 300, 30);
      reasonRed = Count(Red, W / 2 - 150, H / 2 + 85, 300, 30);
    });
  }
  // Confirms the name typed once name entry runs.
  void TypeName(const std::string& typed, int atFrame) {
    headless::AtFrame(atFrame, [typed] { headless::TypeText(typed); });
    headless::AtFrame(atFrame + 3, [] { headless::TapKey(13); });
  }
  int gameOverYellow = 0, gameOverWhite = 0, reasonWhite = 0, reasonRed = 0;
};

TEST_F(GamePlay, EmptyLevelFileEndsCompleteAndKeepsTheRecord) {
  Levels("");
  WatchEndScreen(2);
  TypeName("Ann", 3);
  PlayGame();
  EXPECT_GT(gameOverYellow, 0);
  EXPECT_GT(gameOverWhite, 0);  // the outer rim
  EXPECT_GT(reasonWhite, 0);    // "COMPLETE!!"
  EXPECT_EQ(reasonRed, 0);
  EXPECT_EQ(PauseState, 0);
  ASSERT_EQ(LocalScores.size(), 1u);
  const Scores& r = LocalScores.front();
  EXPECT_EQ(r.Name, "Ann");
  EXPECT_EQ(r.Score, 0);
  EXPECT_EQ(r.Quit, 0);
  EXPECT_EQ(r.Level + r.GameMode + r.GameFlags + r.Badges, 0);
  for (int b : r.Best) EXPECT_EQ(b, 0);
  EXPECT_GT(r.Timestamp, 0);
}

TEST_F(GamePlay, NoHealthLeftShowsDeadAndTheScore) {
  Levels(LevelFile({BoxLevel({{1, "1200000000000001"}})}));
  headless::AtFrame(1, [] {
    AwardPoints(70, 100, 100, 255, 255, 0);
    Health = 0;
  });
  WatchEndScreen(3);
  TypeName("x", 4);
  PlayGame();
  EXPECT_EQ(EndReason, EndDead);
  EXPECT_GT(reasonRed, 0);
  EXPECT_EQ(reasonWhite, 0);
  ASSERT_EQ(LocalScores.size(), 1u);
  EXPECT_EQ(LocalScores.front().Score, 70);
}

// Closing the window while the end screen stands still saves the game's
// record with the settings.
TEST_F(GamePlay, ClosingDuringTheEndWaitKeepsTheRecord) {
  Levels("");
  PlayerName = "Bo";
  headless::AtFrame(2, [] {
    std::uint32_t t = headless::ClockMs();
    headless::AtMs(t + 500, [] { headless::RequestClose(); });
    // The closing page waits for a key.
    for (std::uint32_t k = t + 600; k < t + 20000; k += 300) headless::AtMs(k, [] { headless::TapKey(27); });
  });
  EXPECT_EQ(headless::RunUntilExit(PlayGame), 0);
  plat::ChangeDir(sb.FilesPath(GameFolder()));
  ResetScoreLists();
  EXPECT_EQ(LoadScores(), 1);
  EXPECT_EQ(LocalScores.front().Name, "Bo");
}

// The score file holds the game as soon as it is over, so a process killed
// during name entry keeps it, and holds the entered name once confirmed. A
// disk that refuses the file is logged and the game goes on.
TEST_F(GamePlay, TheScoreFileKeepsEachGameAtOnce) {
  Levels("");
  PlayerName = "Bo";
  std::string duringNameEntry;
  headless::AtFrame(3, [&] { duringNameEntry = sb.Read(GameFolder() + ScoreFileName); });
  TypeName("b", 3);
  PlayGame();
  ResetScoreLists();
  ASSERT_EQ(LoadScores(), 1);
  EXPECT_EQ(LocalScores.front().Name, "Bob");
  ResetScoreLists();
  sb.Write(GameFolder() + ScoreFileName, duringNameEntry);
  ASSERT_EQ(LoadScores(), 1);
  EXPECT_EQ(LocalScores.front().Name, "Bo");

  LogStream = plat::CreateWriteStream(sb.FilesPath("Debug.txt"));
  headless::FailWritesUnder(sb.FilesPath(GameFolder()));
  TypeName("x", headless::Frame() + 3);
  PlayGame();
  CloseLog();
  EXPECT_EQ(LocalScores.size(), 2u);
  EXPECT_NE(sb.Read("Debug.txt").find("Scores not saved"), std::string::npos);
  // The player sees it too: on a full disk the log may not be written.
  bool told = false;
  for (const ment& n : NoticeList) told = told || n.txt == "Scores not saved";
  EXPECT_TRUE(told);
}

TEST_F(GamePlay, PlayerColourFollowsHealth) {
  Levels(LevelFile({BoxLevel({{1, "1200000000000001"}})}));
  StartGame();
  auto drawn = [](int health, int hurt) {
    Health = health;
    HurtTimer = hurt;
    BeginFrame(1);
    ComputePlayfield();
    ResetDrawState();
    DrawPlayer();
    int green = 0, any = 0;
    for (int y = CellY(17); y < CellY(18); y += 2)
      for (int x = CellX(7); x < CellX(8); x += 2) {
        std::uint32_t p = headless::PixelAt(static_cast<float>(x), static_cast<float>(y));
        any += p != 0;
        green += (p >> 8 & 0xFF) != 0;
      }
    EXPECT_GT(any, 0);
    return green;
  };
  EXPECT_GT(drawn(5, 0), 0);
  EXPECT_EQ(drawn(3, 0), 0);  // (255, 0, 255)
  EXPECT_EQ(EndReason, 0);
  drawn(0, 0);
  EXPECT_EQ(EndReason, EndDead);
}

TEST_F(GamePlay, PlayfieldGeometryAt1280By960) {
  SetCellScales();
  ComputePlayfield();
  EXPECT_NEAR(CellScaleX, 0.526f, 0.001f);
  EXPECT_NEAR(CellScaleY, 0.341f, 0.001f);
  EXPECT_EQ(PlayfieldLeft, 101);
  EXPECT_EQ(PlayfieldTop, 87);
  EXPECT_EQ(CellX(16) - CellX(0), 1077);  // 2048 of 2432 units across
}

// Angles are degrees: at AnimPhase 15 the tinted wall in row 2, column 3
// is tinted (150 + 80 sin 39, 150 + 80 cos 70, 150 - 80 cos 66), its right
// neighbour a few levels off, and the gem in row 4, column 4 stands at
// sin 1110 = sin 30 = 0.5 of its width, centred in its cell. Plain white
// tiles make the drawn colour the tint itself.
TEST_F(GamePlay, WallsAndGemsTurnInDegrees) {
  std::vector<std::uint32_t> sheet(512 * 512, 0);
  for (int frame : {6, 7})
    for (int y = 0; y < 128; y++)
      for (int x = 0; x < 128; x++) sheet[(frame / 4 * 128 + y) * 512 + frame % 4 * 128 + x] = White;
  ASSERT_TRUE(plat::SavePng("white.png", sheet, 512, 512));
  plat::FreeImage(TileSheet);
  TileSheet = plat::LoadAnimImage("white.png", 128, 128, 0, 16, plat::ImageMasked | plat::ImageFiltered);
  Levels(LevelFile({BoxLevel({{2, "1003300000000001"}, {4, "1000200000000001"}})}));
  StartGame();
  AnimPhase = 15;
  BeginFrame(1);
  ComputePlayfield();
  ResetDrawState();
  DrawCells(false);

  auto centre = [](int row, int col) {
    return headless::PixelAt(static_cast<float>((CellX(col) + CellX(col + 1)) / 2),
                             static_cast<float>((CellY(row) + CellY(row + 1)) / 2));
  };
  EXPECT_EQ(centre(2, 3), 0xC8B175u);  // (200, 177, 117)
  EXPECT_EQ(centre(2, 4), 0xCBB17Bu);  // (203, 177, 123)

  // Half of a 128-unit cell at CellScaleX 0.526 is 33.7 pixels, starting
  // 16 pixels in.
  int y = CellY(4) + 10, first = -1, width = 0;
  for (int x = CellX(4); x < CellX(5); x++)
    if ((headless::PixelAt(static_cast<float>(x), static_cast<float>(y)) >> 16) > 127) {
      if (first < 0) first = x;
      width++;
    }
  EXPECT_NEAR(width, 33.7, 1.5);
  EXPECT_NEAR(first - CellX(4), 16.8, 1.5);
}

TEST_F(GamePlay, FlamesRiseFifteenFramesAndAreRemovedInTheWalk) {
  Levels(LevelFile({BoxLevel({{1, "1200000000000001"}, {5, "1000880000000001"}})}));
  StartGame();
  ComputePlayfield();
  DrawCells(true);
  ASSERT_EQ(FlameList.size(), 2u);
  float y0 = FlameList.front().y;
  for (int i = 0; i < 14; i++) UpdateFlames();
  EXPECT_EQ(FlameList.size(), 2u);
  EXPECT_LT(FlameList.front().y, y0 - 14 * 1.5f + 0.01f);
  DrawCells(true);  // two new ones in front
  UpdateFlames();   // the two old ones go, the walk goes on to the end
  ASSERT_EQ(FlameList.size(), 2u);
  EXPECT_NEAR(FlameList.front().s, 0.75f, 1e-5f);
  EXPECT_NEAR(FlameList.back().s, 0.75f, 1e-5f);
}

struct NameCase {
  const char* start;
  std::string typed;
  int backspaces;
  const char* result;
};

TEST_F(GamePlay, NameEntryKeepsNamesTheScoreFileCanHold) {
  const NameCase cases[] = {
      {"", "Ann", 0, "Ann"},
      {"Player", "", 0, "Player"},
      {"", "a|b\x01" "c", 0, "abc"},                       // no bar, no control codes
      {"", std::string(30, 'x'), 0, "xxxxxxxxxxxxxxxxxxxxxxxx"},  // 24 at most
      {"Ab", "", 1, "A"},
      {"A", "", 1, ""},
      {"", "", 1, ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.typed);
    PlayerName = c.start;
    int f = headless::Frame();
    for (size_t i = 0; i < c.typed.size(); i++)
      headless::AtFrame(f + 1 + static_cast<int>(i), [ch = c.typed[i]] { headless::TypeText(std::string(1, ch)); });
    int after = f + 2 + static_cast<int>(c.typed.size());
    for (int i = 0; i < c.backspaces; i++) headless::AtFrame(after + 2 * i, [] { headless::TapKey(8); });
    headless::AtFrame(after + 2 * c.backspaces + 2, [] { headless::TapKey(13); });
    EnterName();
    EXPECT_EQ(PlayerName, c.result);
  }
}

// Return still held as the game ends does not confirm the name: it must be
// let go first.
TEST_F(GamePlay, ReturnHeldIntoNameEntryMustBeReleasedFirst) {
  PlayerName = "";
  headless::KeyDown(13);
  std::uint32_t t = headless::ClockMs();
  headless::AtMs(t + 400, [] { headless::KeyUp(13); });
  headless::AtMs(t + 450, [] {
    headless::AtFrame(headless::Frame() + 2, [] { headless::TypeText("Z"); });
    headless::AtFrame(headless::Frame() + 4, [] { headless::TapKey(13); });
  });
  EnterName();
  EXPECT_EQ(PlayerName, "Z");
}

}  // namespace
