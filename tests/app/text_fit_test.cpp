// Every screen at every display size the set-up offers: the box of each
// line of text drawn is recorded, and lines must not overlap one another,
// leave the screen, or leave the panel they belong to. Only what the layout
// stacks on purpose is let through: the pause menu's scattered titles, the
// overlay and the settings panel over the screen beneath, a rimmed text's
// copies, and notices stacked over each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/online_page.h"
#include "app/title_screen.h"
#include "audio/sfx.h"
#include "base/build_info.h"
#include "base/display_state.h"
#include "base/game_folder.h"
#include "base/title_line.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/playfield.h"
#include "online/score_requests.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "scores/score_file.h"
#include "scores/scramble.h"
#include "support/level_fixture.h"
#include "support/sandbox.h"
#include "tools/showcase.h"
#include "ui/display_setup.h"
#include "ui/draw.h"
#include "ui/exit_screen.h"
#include "ui/frame.h"
#include "ui/notices.h"
#include "ui/overlay.h"
#include "ui/pause_menu.h"
#include "ui/score_table.h"
#include "ui/screenshot.h"
#include "ui/settings_panel.h"

namespace {

struct Box {
  float x0, y0, x1, y1;
  bool Holds(const Box& b) const { return b.x0 >= x0 && b.y0 >= y0 && b.x1 <= x1 && b.y1 <= y1; }
  bool Meets(const Box& b) const { return b.x0 < x1 && x0 < b.x1 && b.y0 < y1 && y0 < b.y1; }
};
Box Rect(float x, float y, float w, float h) { return Box{x, y, x + w, y + h}; }

struct Line {
  Box box;
  std::string text;
  float rotation;
};

// The lines of one frame, by the part of the frame that drew them.
struct FrameLines {
  std::vector<Line> screen, panel, overlay, notices;
  int depth = 0;
};

// Frame steps split the texts recorded during one EndFrame; the lines the
// loop drew before EndFrame are the screen's.
struct Marks {
  std::size_t popups = 0, panel = 0, overlay = 0, pointer = 0, notices = 0;
};
Marks StepMarks[8];
std::function<void(const FrameLines&)> OnFrame;

std::vector<Line> LinesBetween(std::size_t from, std::size_t to) {
  std::vector<Line> out;
  const auto& all = headless::TextsDrawn();
  for (std::size_t i = from; i < to && i < all.size(); i++) {
    const headless::TextDrawn& t = all[i];
    out.push_back(Line{Rect(t.x, t.y, t.w, t.h), t.text, t.rotation});
  }
  return out;
}

void WatchSteps(const char* step, int depth) {
  if (depth < 1 || depth > 7) return;
  Marks& m = StepMarks[depth];
  std::size_t n = headless::TextsDrawn().size();
  std::string s = step;
  if (s == "pop-ups") m.popups = n;
  if (s == "settings panel") m.panel = n;
  if (s == "overlay") m.overlay = n;
  if (s == "pointer") m.pointer = n;
  if (s == "notices") m.notices = n;
  if (s != "present") return;
  FrameLines f;
  f.depth = depth;
  f.screen = LinesBetween(0, m.popups);
  f.panel = LinesBetween(m.panel, m.overlay);
  f.overlay = LinesBetween(m.overlay, m.pointer);
  f.notices = LinesBetween(m.notices, n);
  if (OnFrame) OnFrame(f);
  headless::ForgetTexts();
  for (Marks& each : StepMarks) each = Marks{};
}

std::string Describe(const Line& l) {
  std::ostringstream s;
  s << '"' << l.text << "\" at " << l.box.x0 << "," << l.box.y0 << " to " << l.box.x1 << "," << l.box.y1;
  return s.str();
}

// Lines stacked on purpose: a rimmed text is drawn many times a unit apart.
bool SameText(const Line& a, const Line& b) { return a.text == b.text && a.rotation == b.rotation; }

// Every line inside the area, and no two lines overlapping.
void CheckLines(const std::vector<Line>& lines, const Box& area, const std::string& where) {
  for (const Line& l : lines)
    EXPECT_TRUE(area.Holds(l.box)) << where << ": " << Describe(l) << " leaves " << area.x0 << "," << area.y0
                                   << " to " << area.x1 << "," << area.y1;
  for (std::size_t i = 0; i < lines.size(); i++)
    for (std::size_t j = i + 1; j < lines.size(); j++)
      if (!SameText(lines[i], lines[j]) && lines[i].box.Meets(lines[j].box))
        ADD_FAILURE() << where << ": " << Describe(lines[i]) << " overlaps " << Describe(lines[j]);
}

void CheckInside(const std::vector<Line>& lines, const Box& area, const std::string& where) {
  for (const Line& l : lines)
    EXPECT_TRUE(area.Holds(l.box)) << where << ": " << Describe(l) << " leaves " << area.x0 << "," << area.y0
                                   << " to " << area.x1 << "," << area.y1;
}

std::vector<Line> Select(const std::vector<Line>& lines, const std::function<bool(const Line&)>& keep) {
  std::vector<Line> out;
  for (const Line& l : lines)
    if (keep(l)) out.push_back(l);
  return out;
}

class TextFit : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ChangeDir(sb.FilesPath(GameFolder()));
    ResetGameTables();
    StoreDefaultSettings();
    StoreDefaultBindings();
    ResetScoreLists();
    BuildDefaultKey();
    ScanJoysticks();
    headless::PlugJoystick(0, "Gamepad F310", 10);
    ScanJoysticks();
    WatchFrameSteps = WatchSteps;
    headless::RecordTexts(true);
  }
  void TearDown() override {
    WatchFrameSteps = nullptr;
    OnFrame = nullptr;
    headless::RecordTexts(false);
  }

  // The display at this size with every asset, after a short engine test.
  void Open(int width, int height) {
    Settings[setting::Fullscreen] = 0;
    Settings[setting::Width] = width;
    Settings[setting::Height] = height;
    headless::SetFrameCost(30);
    ApplyGraphicsSettings();
    headless::SetFrameCost(0);
    Settings[setting::FrameSkip] = 0;
    // A full table: long names and twelve-digit scores, one completed game.
    FillShowcaseScores();
    headless::MouseMove(0, static_cast<float>(H - 1));
  }

  static FrameLines TitleFrame() {
    FrameLines last;
    OnFrame = [&last](const FrameLines& f) {
      if (f.depth == 1) last = f;
    };
    BeginFrame(1);
    ResetDrawState();
    TitleScreenFrame();
    EndFrame(1);
    OnFrame = nullptr;
    return last;
  }
  static FrameLines TitleFrames(int n) {
    FrameLines last;
    for (int i = 0; i < n; i++) last = TitleFrame();
    return last;
  }

  void CheckTitle(const FrameLines& f, const std::string& where) {
    int panelWidth = DisplayWidth >= 900 ? 335 : 415;
    float panelX = static_cast<float>(W - (panelWidth + 5));
    Box panel = Rect(panelX, 5, static_cast<float>(panelWidth), static_cast<float>(H - 10));
    CheckLines(f.screen, Rect(0, 0, static_cast<float>(W), static_cast<float>(H)), where);
    CheckInside(Select(f.screen, [&](const Line& l) { return l.box.x0 >= panelX; }), panel, where + " panel");
    CheckInside(Select(f.screen, [&](const Line& l) { return l.box.x0 < panelX; }),
                Rect(0, 0, panelX, static_cast<float>(H)), where + " left of the panel");
    CheckInside(Select(f.screen, [&](const Line& l) { return l.box.x0 >= panelX && l.box.y0 < 40; }),
                Rect(panelX, 5, static_cast<float>(panelWidth), 35), where + " tab bar");
  }

  // The title screen's three pages, the details box and the settings panel
  // over it, the overlay and notices.
  void WalkTitle(const std::string& size) {
    ResetTitleState();
    FillAboutLines();
    Slide = 31;
    StartLatch = 1;
    Page = 0;
    FrameLines f = TitleFrames(2);
    CheckTitle(f, size + " Hiscore");
    int rows = 0;
    for (const Line& l : f.screen) rows += l.text.size() == 12 && l.text[0] == '9';
    EXPECT_GE(rows, 1) << size << ": the table's scores are drawn";

    // The details box of the top record, over the table.
    int panelWidth = DisplayWidth >= 900 ? 335 : 415;
    int panelX = W - (panelWidth + 5), bottom = H - 10;
    headless::MouseMove(static_cast<float>(panelX + 30), static_cast<float>(bottom - 579 + 8));
    f = TitleFrames(2);
    CheckTitle(f, size + " Hiscore details");
    std::vector<Line> details =
        Select(f.screen, [&](const Line& l) { return l.box.y0 >= bottom - 719 && l.box.y1 <= bottom - 579 + 1; });
    EXPECT_GE(details.size(), 3u) << size;
    CheckInside(details, Rect(static_cast<float>(panelX + 3), static_cast<float>(bottom - 719),
                              static_cast<float>(panelWidth), 140),
                size + " details box");
    headless::MouseMove(0, static_cast<float>(H - 1));

    Page = 2;
    CheckTitle(TitleFrames(2), size + " About");

    // The online page, logged out with a failed log-in and typing, then
    // logged in with the server's message of the day.
    OnlineEnabled = 1;
    Page = 1;
    LoginFailed = 1;
    EditField = 1;
    CheckTitle(TitleFrames(2), size + " Online logged out");
    EditField = 0;
    LoginFailed = 0;
    LoggedIn = 1;
    MotdLines[1] = "Welcome to the Zorvel Keep score tables.";
    MotdLines[2] = "Good luck!";
    MotdCount = 2;
    CheckTitle(TitleFrames(2), size + " Online logged in");
    LoggedIn = 0;
    OnlineEnabled = OnlineBuild;
    Page = 0;

    // The settings panel, fully open: its own lines inside it, and each
    // key name inside its button.
    headless::TapKey(key::Tab);
    f = TitleFrames(12);
    ASSERT_EQ(PanelOffset, 20);
    EXPECT_GE(f.panel.size(), 20u) << size;
    CheckLines(f.panel, Rect(0, 0, static_cast<float>(W), static_cast<float>(PanelOffset + 298)), size + " settings");
    CheckButtons(f.panel, size);
    headless::TapKey(key::Tab);
    TitleFrames(12);

    // The overlay over the title screen, with two notices.
    headless::TapKey(key::F12);
    ShowNotice("Saved Screenshot", 1);
    f = TitleFrames(2);
    EXPECT_EQ(f.overlay.size(), 7u) << size;
    CheckLines(f.overlay, Rect(0, 0, static_cast<float>(W), static_cast<float>(H)), size + " overlay");
    ShowNotice("Can't set to fullscreen in this resolution.", 1);
    f = TitleFrames(1);
    ASSERT_EQ(f.notices.size(), 2u);
    for (const Line& l : f.notices) CheckLines({l}, Rect(0, 0, static_cast<float>(W), static_cast<float>(H)), size + " notice");
    headless::TapKey(key::F12);
    TitleFrames(200);
  }

  // A key name is centred on its button's middle and must stay inside the
  // 48 by 48 button.
  static void CheckButtons(const std::vector<Line>& panel, const std::string& size) {
    std::vector<Box> buttons;
    for (int x0 : {250, 650})
      for (int y : {PanelOffset + 10, PanelOffset + 160}) {
        const int at[8][2] = {{50, 0}, {0, 50}, {100, 50}, {50, 50}, {190, 0}, {155, 30}, {225, 30}, {190, 60}};
        for (const auto& a : at) buttons.push_back(Rect(static_cast<float>(x0 + a[0]), static_cast<float>(y + a[1]), 48, 48));
      }
    int named = 0;
    for (const Line& l : panel) {
      float cx = (l.box.x0 + l.box.x1) / 2, cy = (l.box.y0 + l.box.y1) / 2;
      for (const Box& b : buttons)
        if (std::abs(cx - (b.x0 + 24)) <= 3 && std::abs(cy - (b.y0 + 24)) <= 2) {
          named++;
          EXPECT_TRUE(b.Holds(l.box)) << size << ": key name " << Describe(l) << " spills out of its button";
        }
    }
    EXPECT_GE(named, 8) << size;
  }

  // A game: the level banner, the pause menu's box, the end texts and
  // name entry.
  void WalkGame(const std::string& size) {
    sb.Write(GameFolder() + "level.dat", LevelFile({BoxLevel()}));
    Box screen = Rect(0, 0, static_cast<float>(W), static_cast<float>(H));
    Box menu = Rect(W / 10.0f, H * 0.375f, static_cast<float>(W / 6), static_cast<float>(H / 4));
    int banners = 0, menus = 0, names = 0;
    bool escaped = false;
    OnFrame = [&](const FrameLines& f) {
      for (const Line& l : f.screen)
        if (l.text == "Well Done" && screen.Holds(l.box)) {
          banners++;
          CheckLines(f.screen, screen, size + " game");
          if (!escaped) {
            escaped = true;
            headless::KeyDown(key::Escape);
            headless::AtMs(headless::ClockMs() + 120, [] { headless::KeyUp(key::Escape); });
          }
        }
      if (f.depth == 2) {
        menus++;
        std::vector<Line> items =
            Select(f.screen, [](const Line& l) { return l.text == "Continue" || l.text == "Quit"; });
        EXPECT_EQ(items.size(), 2u) << size;
        CheckLines(items, menu, size + " pause menu");
        if (menus == 3) headless::TapKey(key::Up);
        if (menus == 6) headless::TapKey(key::Space);
      }
      for (std::size_t i = 0; i < f.screen.size(); i++)
        if (f.screen[i].text == "Enter Your Name") {
          names++;
          // The end texts stand over the last game frame before the first.
          CheckLines(std::vector<Line>(f.screen.begin() + static_cast<long>(i), f.screen.end()), screen,
                     size + " name entry");
          if (names == 5) headless::TapKey(key::Return);
        }
    };
    PauseState = PauseGameRunning;
    PlayGame();
    PauseState = PauseNoGame;
    OnFrame = nullptr;
    EXPECT_GE(banners, 1) << size;
    EXPECT_GE(menus, 6) << size;
    EXPECT_GE(names, 5) << size;

    // The end texts of each way a game ends.
    for (int reason : {EndDead, EndOutOfAir, EndComplete}) {
      headless::ForgetTexts();
      DrawEndTexts(reason);
      CheckLines(LinesBetween(0, headless::TextsDrawn().size()), screen, size + " end texts");
    }
    headless::ForgetTexts();
  }

  // The screenshot's message, then the closing page.
  void WalkClosing(const std::string& size) {
    Box screen = Rect(0, 0, static_cast<float>(W), static_cast<float>(H));
    headless::ForgetTexts();
    TakeScreenshot();
    CheckLines(LinesBetween(0, headless::TextsDrawn().size()), screen, size + " screenshot message");
    ResetNotices();
    headless::ForgetTexts();
    headless::AtMs(headless::ClockMs() + 500, [] { headless::KeyDown(key::Space); });
    headless::RunUntilExit([] { CloseUp(); });
    headless::KeyUp(key::Space);
    std::vector<Line> page = LinesBetween(0, headless::TextsDrawn().size());
    EXPECT_EQ(page.size(), 9u) << size;
    CheckLines(page, screen, size + " closing page");
  }

  Sandbox sb{true};
};

TEST_F(TextFit, EveryLineFitsEveryScreenAtEveryOfferedSize) {
  std::set<std::pair<int, int>> sizes;
  for (int i = 0; i < plat::DisplayModeCount(); i++) {
    int w = 0, h = 0, depth = 0, hz = 0;
    plat::DisplayModeAt(i, w, h, depth, hz);
    sizes.insert({w, h});
  }
  ASSERT_GE(sizes.size(), 4u);
  for (const auto& [w, h] : sizes) {
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    Open(w, h);
    WalkTitle(size);
    WalkGame(size);
    WalkClosing(size);
  }
}

}  // namespace

namespace {

// A screenshot's notice in a game is gone with the notice: nothing of it
// stays over the air bar once it has been shown for its three seconds,
// also on a display that shows frames in part.
TEST_F(TextFit, AScreenshotNoticeLeavesNothingBehind) {
  Open(800, 600);
  headless::ShowFramesInPart();
  sb.Write(GameFolder() + "level.dat", LevelFile({BoxLevel({{1, "1200000000000001"}})}));
  int frames = 0, yellow = 0, other = 0;
  OnFrame = [&](const FrameLines&) {
    frames++;
    if (frames == 10) headless::TapKey(key::F11);
    if (frames > 10 + 200 && frames < 10 + 260) {
      // The air bar's left part, under where the notice stood.
      for (int x = W / 2 - 538; x < W / 2 - 540 + static_cast<int>(Air / 7.5f) - 2 && x < 300; x += 3) {
        std::uint32_t p = headless::ShownPixelAt(static_cast<float>(x), static_cast<float>(H - 12));
        (p == 0xFFFF00 ? yellow : other)++;
      }
    }
    if (frames == 10 + 260) {
      headless::KeyDown(key::Escape);
      headless::AtMs(headless::ClockMs() + 120, [] { headless::KeyUp(key::Escape); });
    }
    if (frames == 10 + 266) headless::TapKey(key::Up);
    if (frames == 10 + 270) headless::TapKey(key::Space);
    if (frames > 10 + 280) headless::TapKey(key::Return);
  };
  PauseState = PauseGameRunning;
  PlayGame();
  PauseState = PauseNoGame;
  OnFrame = nullptr;
  EXPECT_GT(yellow, 100);
  EXPECT_EQ(other, 0);
}

}  // namespace
