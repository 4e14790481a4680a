// Renders every screen of the game at every display size the headless
// machine offers into one contact sheet, a row per size, for looking at by
// eye: screen_sheet <Files root> <out.png> [WIDTHxHEIGHT ...]
// Without sizes every offered size is drawn. The game runs on the headless
// platform in a copy of the data tree, so nothing of the tree is changed.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/online_page.h"
#include "app/reset.h"
#include "app/title_screen.h"
#include "base/build_info.h"
#include "base/data_folders.h"
#include "base/display_state.h"
#include "base/game_folder.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/playfield.h"
#include "online/score_requests.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "scores/score_file.h"
#include "scores/scramble.h"
#include "tools/image.h"
#include "tools/showcase.h"
#include "ui/display_setup.h"
#include "ui/draw.h"
#include "ui/exit_screen.h"
#include "ui/frame.h"
#include "ui/notices.h"
#include "ui/overlay.h"
#include "ui/pause_menu.h"
#include "ui/screenshot.h"
#include "ui/settings_panel.h"

namespace fs = std::filesystem;

namespace {

// Every shot is scaled to this height with its width kept in proportion, so a 1920 by 1080 back
// buffer gives a 480 by 270 tile.
constexpr int TileH = 270;
constexpr int Gap = 6;

struct Shot {
  std::string name;
  Image picture;  // scaled to the tile height
};

// The back buffer as it stands, scaled down to a tile.
Image Grab() {
  int w = plat::BackBufferWidth(), h = plat::BackBufferHeight();
  std::vector<std::uint32_t> px = plat::ReadBackBuffer();
  int tw = w * TileH / (h > 0 ? h : 1);
  Image out = NewImage(tw, TileH);
  if (px.empty()) return out;
  for (int y = 0; y < TileH; y++)
    for (int x = 0; x < tw; x++) {
      // A box filter over the source pixels the tile pixel covers.
      int x0 = x * w / tw, x1 = (x + 1) * w / tw, y0 = y * h / TileH, y1 = (y + 1) * h / TileH;
      float r = 0, g = 0, b = 0;
      int n = 0;
      // The sy == y0 clause keeps at least one source row when the source is shorter than the
      // tile: at 200 rows, tile row 0 has y0 = y1 = 0 and still samples row 0, so n is never zero.
      for (int sy = y0; sy < y1 || sy == y0; sy++)
        for (int sx = x0; sx < x1 || sx == x0; sx++) {
          // Red, green and blue sit in bits 16 to 23, 8 to 15 and 0 to 7 of each pixel.
          std::uint32_t p = px[static_cast<std::size_t>(sy) * w + sx];
          r += (p >> 16) & 0xFF;
          g += (p >> 8) & 0xFF;
          b += p & 0xFF;
          n++;
        }
      PutPixel(out, x, y, Rgb{r / n, g / n, b / n});
    }
  return out;
}

// Shots for one display size, in the order Take is called; main clears it before each size and
// copies it into that size's row.
std::vector<Shot> Shots;
void Take(const std::string& name) { Shots.push_back(Shot{name, Grab()}); }

// Runs at the end of each presented frame, before it is presented.
std::function<void(int depth)> OnPresent;
// Installed as WatchFrameSteps for each size; only the "present" step is passed on, with the loop
// depth it came from.
void WatchSteps(const char* step, int depth) {
  if (std::string(step) == "present" && OnPresent) OnPresent(depth);
}

void TitleFrames(int n) {
  for (int i = 0; i < n; i++) {
    BeginFrame(1);
    ResetDrawState();
    TitleScreenFrame();
    EndFrame(1);
  }
}

void TitleScreens() {
  ResetTitleState();
  FillAboutLines();
  Slide = 31;
  StartLatch = 1;
  headless::MouseMove(0, static_cast<float>(H - 1));
  TitleFrames(2);
  Take("Hiscore");
  // The pointer goes 25 pixels inside the left edge of a panel whose width depends on the display
  // width: 335 pixels from 900 up, 415 below.
  int panelWidth = DisplayWidth >= 900 ? 335 : 415;
  headless::MouseMove(static_cast<float>(W - panelWidth + 25), static_cast<float>(H - 10 - 579 + 8));
  TitleFrames(2);
  Take("Hiscore details");
  headless::MouseMove(0, static_cast<float>(H - 1));
  Page = 2;
  TitleFrames(2);
  Take("About");
  OnlineEnabled = 1;
  Page = 1;
  LoginFailed = 1;
  EditField = 1;
  TitleFrames(2);
  Take("Online logged out");
  EditField = LoginFailed = 0;
  LoggedIn = 1;
  MotdLines[1] = "Welcome to the Zorvel Keep score tables.";
  MotdLines[2] = "Good luck!";
  MotdCount = 2;
  TitleFrames(2);
  Take("Online logged in");
  LoggedIn = 0;
  OnlineEnabled = OnlineBuild;
  Page = 0;
  headless::TapKey(key::Tab);
  TitleFrames(12);
  Take("Settings");
  headless::TapKey(key::Tab);
  TitleFrames(12);
  headless::TapKey(key::F12);
  ShowNotice("Saved Screenshot", 1);
  TitleFrames(70);
  ShowNotice("Can't set to fullscreen in this resolution.", 1);
  TitleFrames(1);
  Take("Overlay, notices");
  headless::TapKey(key::F12);
  TitleFrames(200);
}

// A game with the level banner, the pause menu, the end texts and name
// entry.
void GameScreens() {
  int frames = 0, named = 0;
  bool banner = false, paused = false;
  // Drives the game from inside its own frame loop: frames counts presents since the banner shot,
  // named counts depth-1 presents after EndReason becomes nonzero.
  OnPresent = [&](int depth) {
    frames++;
    // The level counts as cleared: the banner runs over the real level.
    if (depth == 1 && frames == 1) GemsLeft = 0;
    // Taken once, when BannerX first drops below 60 pixels right of centre; Escape is then held
    // for 120 ms of headless clock and frames restarts from 0.
    if (depth == 1 && !banner && BannerX < W / 2 + 60) {
      banner = true;
      Take("Game, banner");
      headless::KeyDown(key::Escape);
      headless::AtMs(headless::ClockMs() + 120, [] { headless::KeyUp(key::Escape); });
      frames = 0;
    }
    // Because frames was reset at the banner, the 20th and 24th depth-2 presents are counted from
    // the Escape press.
    if (depth == 2) {
      if (frames == 20 && !paused) {
        paused = true;
        Take("Pause menu");
        headless::TapKey(key::Up);
      }
      if (frames == 24) headless::TapKey(key::Space);
    }
    // named only counts once the banner was shot and EndReason is set, so the 20th such frame is
    // shot before Return is tapped.
    if (depth == 1 && banner && EndReason != 0 && ++named == 20) {
      Take("Name entry");
      headless::TapKey(key::Return);
    }
  };
  PauseState = PauseGameRunning;
  PlayGame();
  PauseState = PauseNoGame;
  // The handler holds references to this function's locals, so it is cleared before they go out of
  // scope.
  OnPresent = nullptr;
  // Grab reads the back buffer directly, so the end texts are shot without presenting the frame.
  BeginFrame(1);
  DrawCells(false);
  DrawAirBar();
  DrawEndTexts(1);
  Take("End texts");
}

void ClosingScreens() {
  BeginFrame(1);
  TitleScreenFrame();
  TakeScreenshot();
  Take("Screenshot message");
  ResetNotices();
  // The closing page runs inside RunUntilExit, so its shot and the Space press are scheduled
  // beforehand, 300 ms ahead on the headless clock.
  headless::AtMs(headless::ClockMs() + 300, [] {
    Take("Closing page");
    headless::KeyDown(key::Space);
  });
  headless::RunUntilExit([] { CloseUp(); });
  // Space is released so it is not still held when the next display size starts.
  headless::KeyUp(key::Space);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: screen_sheet <Files root> <out.png> [WIDTHxHEIGHT ...]\n");
    return 2;
  }
  char tmpl[] = "/tmp/screen-sheet-XXXXXX";
  std::string work = mkdtemp(tmpl);
  std::error_code ec;
  fs::copy(argv[1], work + "/Files", fs::copy_options::recursive, ec);
  if (ec) {
    std::fprintf(stderr, "cannot copy %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  fs::current_path(work);
  headless::Reset();
  plat::SetDataTree(work + "/Files", "", false);

  // The set drops repeated sizes, including display modes that differ only in depth or refresh
  // rate, and orders rows by width then height; arguments not of the form WIDTHxHEIGHT are
  // skipped.
  std::set<std::pair<int, int>> sizes;
  for (int i = 3; i < argc; i++) {
    int w = 0, h = 0;
    if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2) sizes.insert({w, h});
  }
  if (sizes.empty())
    for (int i = 0; i < plat::DisplayModeCount(); i++) {
      int w = 0, h = 0, depth = 0, hz = 0;
      plat::DisplayModeAt(i, w, h, depth, hz);
      sizes.insert({w, h});
    }

  std::vector<std::pair<std::string, std::vector<Shot>>> rows;
  for (const auto& [w, h] : sizes) {
    // Each size starts from a reset program with default settings and bindings, so no state of one
    // size carries into the next.
    ResetProgram();
    StoreDefaultSettings();
    StoreDefaultBindings();
    BuildDefaultKey();
    plat::ChangeDir(GamePath(""));
    WatchFrameSteps = WatchSteps;
    Settings[setting::Width] = w;
    Settings[setting::Height] = h;
    headless::SetFrameCost(30);
    ApplyGraphicsSettings();
    headless::SetFrameCost(0);
    Settings[setting::FrameSkip] = 0;
    FillShowcaseScores();
    Shots.clear();
    TitleScreens();
    GameScreens();
    ClosingScreens();
    WatchFrameSteps = nullptr;
    rows.push_back({std::to_string(w) + "x" + std::to_string(h), Shots});
    std::printf("%dx%d: %zu screens\n", w, h, Shots.size());
  }

  // The sheet is as wide as its widest row and one tile plus a gap high per row: two rows give 6 +
  // 2 * 276 = 558 pixels.
  int sheetW = Gap, sheetH = Gap;
  for (const auto& row : rows) {
    int rw = Gap;
    for (const Shot& s : row.second) rw += s.picture.w + Gap;
    if (rw > sheetW) sheetW = rw;
    sheetH += TileH + Gap;
  }
  Image sheet = NewImage(sheetW, sheetH);
  for (int y = 0; y < sheetH; y++)
    for (int x = 0; x < sheetW; x++) PutPixel(sheet, x, y, Rgb{60, 60, 70});
  int y = Gap;
  for (const auto& row : rows) {
    int x = Gap;
    for (const Shot& s : row.second) {
      for (int j = 0; j < s.picture.h; j++)
        for (int i = 0; i < s.picture.w; i++) PutPixel(sheet, x + i, y + j, PixelAt(s.picture, i, j));
      x += s.picture.w + Gap;
    }
    y += TileH + Gap;
  }
  bool ok = WritePng(argv[2], sheet);
  // The current folder lies inside the work copy, so it is moved out before the copy is removed.
  fs::current_path("/");
  fs::remove_all(work, ec);
  std::printf("%s %s: rows %s\n", ok ? "wrote" : "could not write", argv[2], rows.empty() ? "none" : "");
  for (const auto& row : rows) {
    std::printf("  %s:", row.first.c_str());
    for (const Shot& s : row.second) std::printf(" %s |", s.name.c_str());
    std::printf("\n");
  }
  return ok ? 0 : 1;
}
