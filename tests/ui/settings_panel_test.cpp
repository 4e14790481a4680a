// The settings panel driven by whole frames: the slide, the display
// options and "Apply", the volumes, the bindings as Setup.ini keeps them,
// the joystick list, and the panel over a loop that keeps running.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/reset.h"
#include "audio/sfx.h"
#include "base/game_folder.h"
#include "base/log.h"
#include "base/text.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/level.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "scores/score_file.h"
#include "support/ink.h"
#include "support/level_fixture.h"
#include "support/sandbox.h"
#include "ui/assets.h"
#include "ui/display_setup.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/notices.h"
#include "ui/settings_panel.h"

namespace {

class SettingsPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ChangeDir(sb.FilesPath(GameFolder()));
    ResetProgram();
    StoreDefaultBindings();
    ScanJoysticks();
    LogStream = plat::CreateWriteStream("test-log.txt");
    Settings[setting::Width] = 1280;
    Settings[setting::Height] = 960;
    OpenDisplay();
  }
  void TearDown() override { CloseLog(); }
  // The display, the assets and a short engine test (slow frames end it at
  // its second step), then full-speed frames without frame skip.
  void OpenDisplay() {
    headless::SetFrameCost(30);
    ApplyGraphicsSettings();
    headless::SetFrameCost(0);
    Settings[setting::FrameSkip] = 0;
  }
  // One frame of a screen filled with a plain colour.
  static void Frame(std::uint32_t rgb = 0x0000FF) {
    BeginFrame(1);
    ResetDrawState();
    SetDrawColour(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
    plat::DrawRect(0, 0, static_cast<float>(W), static_cast<float>(H));
    EndFrame(1);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
  }
  static void OpenPanel() {
    headless::TapKey(9);
    Frames(10);
    ASSERT_EQ(PanelOffset, 20);
  }
  // Moves the pointer there, then clicks with the button given.
  static void ClickAt(float x, float y, int button = 1) {
    headless::MouseMove(x, y);
    Frame();
    headless::MouseButton(button, true);
    Frame();
    headless::MouseButton(button, false);
  }
  // Where the glyphs of a text drawn since recording began end, in
  // virtual units, or -1 when it was not drawn.
  static float EndOfText(const std::string& text) {
    for (const headless::TextDrawn& t : headless::TextsDrawn())
      if (t.text == text) return t.x + t.w;
    return -1;
  }
  std::string Log() {
    CloseLog();
    std::string log = ReadFileBytes("test-log.txt");
    LogStream = plat::CreateWriteStream("test-log-more.txt");
    return log;
  }
  Sandbox sb{true};
};

TEST_F(SettingsPanel, TabSlidesItDownOverTheScreenAndTwiceReversesMidway) {
  Frame();
  EXPECT_EQ(headless::PixelAt(640, 100), 0x0000FFu);
  headless::TapKey(9);
  std::vector<int> offsets;
  for (int i = 0; i < 10; i++) {
    Frame();
    offsets.push_back(PanelOffset);
  }
  EXPECT_EQ(offsets.front(), -268);
  EXPECT_EQ(offsets.back(), 20);
  // The screen beneath shows darkened through it, and below its edge as is.
  std::uint32_t under = headless::PixelAt(640, 250);
  EXPECT_GT(under & 0xFF, under >> 16);
  EXPECT_LT(under & 0xFF, 0x60u);
  EXPECT_EQ(headless::PixelAt(640, 319), 0xB4FFB4u);
  EXPECT_EQ(headless::PixelAt(640, 330), 0x0000FFu);
  EXPECT_NE(sb.Read("Setup.ini").find("Width=1280"), std::string::npos);

  // Closing, then opening again after three frames of the slide.
  headless::TapKey(9);
  Frames(3);
  EXPECT_EQ(PanelOffset, -76);
  headless::TapKey(9);
  for (int i = 0; i < 20; i++) {
    Frame();
    EXPECT_GE(PanelOffset, -300);
    EXPECT_LE(PanelOffset, 20);
  }
  EXPECT_EQ(PanelOffset, 20);
  headless::TapKey(9);
  Frames(11);
  EXPECT_EQ(PanelOffset, -300);
  EXPECT_EQ(headless::PixelAt(640, 100), 0x0000FFu);
}

// Settings that cannot be saved, when Setup.ini is a folder or the disk
// refuses the file, are logged and shown to the player as a notice; the
// settings in memory stay.
TEST_F(SettingsPanel, AFailedSaveIsLoggedAndShown) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"Setup.ini is a folder", [this] { ASSERT_TRUE(std::filesystem::create_directory(sb.FilesPath("Setup.ini"))); }},
      {"the disk is full", [this] { headless::FailWritesUnder(sb.FilesPath("")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(sb.FilesPath("Setup.ini"));
    headless::FailWritesUnder("");
    c.spoil();
    NoticeList.clear();
    headless::TapKey(9);
    Frame();
    ASSERT_EQ(NoticeList.size(), 1u);
    EXPECT_EQ(NoticeList.front().txt, "Settings not saved");
    EXPECT_EQ(Settings[5], 1280);
    headless::TapKey(9);
    Frames(12);
  }
  headless::FailWritesUnder("");
  CloseLog();
  const std::string log = sb.Read(GameFolder() + "test-log.txt");
  std::size_t first = log.find("Settings not saved : ");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("Setup.ini", first), log.find("Files/Setup.ini", first) + 6) << log;
  EXPECT_NE(log.find("Settings not saved : ", first + 1), std::string::npos) << log;
}

TEST_F(SettingsPanel, ResolutionWrapsBothWaysThroughTheModes) {
  headless::SetDisplayModes({{640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 960, 32, 60},
                             {1920, 1080, 32, 60}});
  Settings[setting::Width] = 1920;
  Settings[setting::Height] = 1080;
  OpenDisplay();
  ASSERT_EQ(DisplayModes.count, 5);
  ASSERT_EQ(Settings[setting::DisplayMode], 5);
  OpenPanel();
  headless::MouseMove(100, 120);
  Frame();
  struct Step {
    std::function<void()> input;
    int mode, width, height;
  };
  const Step steps[] = {
      {[] { headless::TapKey(39); }, 1, 640, 480},
      {[] { headless::TapKey(37); }, 5, 1920, 1080},
      {[] { headless::TapKey(38); }, 1, 640, 480},
      {[] { headless::TapKey(40); }, 5, 1920, 1080},
      {[] { headless::MouseButton(2, true); }, 4, 1280, 960},
      {[] { headless::MouseButton(1, true); }, 5, 1920, 1080},
  };
  for (const Step& s : steps) {
    s.input();
    Frame();
    headless::MouseButton(1, false);
    headless::MouseButton(2, false);
    Frame();
    EXPECT_EQ(Settings[setting::DisplayMode], s.mode);
    EXPECT_EQ(Settings[setting::Width], s.width);
    EXPECT_EQ(Settings[setting::Height], s.height);
  }
  // Away from the resolution area the arrows change nothing.
  headless::MouseMove(640, 600);
  Frame();
  headless::TapKey(39);
  Frames(2);
  EXPECT_EQ(Settings[setting::DisplayMode], 5);
}

TEST_F(SettingsPanel, QualityLabelFollowsTheHeight) {
  struct Case {
    int height;
    const char* label;
    std::uint32_t colour;
  };
  const Case cases[] = {{768, "Small (Bit blurry)", 0xFFB450},
                        {900, "Native (Crisp, Clear)", 0xFFFF50},
                        {960, "Native (Crisp, Clear)", 0xFFFF50},
                        {1080, "Bigger! (High-Definition!)", 0xB4FF50}};
  OpenPanel();
  plat::SetFont(SystemFonts[2]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    Settings[setting::Height] = c.height;
    headless::RecordTexts(true);
    Frame();
    // The label is drawn, and the ink of its colour ends where it ends.
    float end = EndOfText(c.label);
    ASSERT_GT(end, 80);
    int right = RightmostInk(c.colour, {80, 148, 640, 148 + plat::FontHeight()});
    ASSERT_GT(right, 80);
    EXPECT_NEAR(right, end, 3);
  }
}

TEST_F(SettingsPanel, OptionRowsCycleOnAClickAndFrameSkipActsAtOnce) {
  OpenPanel();
  struct Case {
    int setting;
    float x, y;
    int from, to;
  };
  const Case cases[] = {
      {setting::Fullscreen, 30, 66, 1, 0}, {setting::Fullscreen, 30, 66, 0, 1}, {setting::Backend, 30, 220, 2, 0},
      {setting::Backend, 30, 220, 1, 2},   {setting::FrameSkip, 30, 182, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    Settings[c.setting] = c.from;
    ClickAt(c.x, c.y);
    EXPECT_EQ(Settings[c.setting], c.to);
  }
  // Frame skip took effect with no "Apply": every other frame is presented.
  int shown = headless::Frame();
  Frames(6);
  EXPECT_EQ(headless::Frame() - shown, 3);
  EXPECT_EQ(headless::DisplaysOpened(), 1);
}

TEST_F(SettingsPanel, SlidersReachTheEndsAndSetTheNextEffectsVolume) {
  OpenPanel();
  headless::MouseButton(1, true);
  struct Case {
    float x;
    int setting, value;
  };
  // The master slider runs from x = 998 at y = 90, the sounds slider at 140.
  const Case cases[] = {
      {1000, setting::Master, 0}, {1097, setting::Master, 100}, {1048, setting::Master, 50}, {1030, setting::Sound, 32}};
  for (const Case& c : cases) {
    headless::MouseMove(c.x, c.setting == setting::Master ? 95.0f : 145.0f);
    Frames(2);
    EXPECT_EQ(Settings[c.setting], c.value) << c.x;
  }
  // Held outside every slider, the values stay.
  headless::MouseMove(1048, 300);
  Frames(2);
  EXPECT_EQ(Settings[setting::Master], 50);
  headless::MouseButton(1, false);

  SfxSounds[3] = headless::MakeSound(100);
  headless::ClearAudioOps();
  PlaySfx(3, 1, 1, 0);
  bool set = false;
  for (const headless::AudioOp& op : headless::AudioOps())
    if (op.what == "Volume") {
      EXPECT_FLOAT_EQ(op.value, 0.5f * 0.32f);
      set = true;
    }
  EXPECT_TRUE(set);
}

// Setup.ini lines "Key=slot,code" as saved when Tab closes the panel.
TEST_F(SettingsPanel, RebindingByKeyAndJoystickIsSavedAndBackspaceUnbinds) {
  headless::PlugJoystick(0, "Test Pad", 4);
  ScanJoysticks();
  OpenPanel();
  struct Case {
    const char* what;
    float x, y;  // inside the button
    std::function<void()> press, release;
  };
  // Player 1's up button stands at (300, 30), player 2's at (300, 180),
  // player 3's at (700, 30) and player 4's at (700, 180); player 1's
  // left at (250, 80) and its green button at (440, 90).
  const Case cases[] = {
      {"key", 320, 50, [] { headless::KeyDown(87); }, [] { headless::KeyUp(87); }},
      {"axis", 320, 200, [] { headless::SetJoyAxis(0, 1, -1); }, [] { headless::SetJoyAxis(0, 1, 0); }},
      {"hat", 720, 50, [] { headless::SetJoyHat(0, 0.75f); }, [] { headless::SetJoyHat(0, -1); }},
      {"button", 720, 200, [] { headless::SetJoyButton(0, 2, true); }, [] { headless::SetJoyButton(0, 2, false); }},
      {"backspace", 270, 100, [] { headless::KeyDown(8); }, [] { headless::KeyUp(8); }},
      // Pointer buttons are never captured.
      {"mouse", 460, 110, [] { headless::MouseButton(1, true); }, [] { headless::MouseButton(1, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::MouseMove(c.x, c.y);
    Frame();
    c.press();
    Frame();
    c.release();
    Frame();
  }
  headless::MouseMove(640, 600);
  Frame();
  headless::TapKey(9);
  Frame();
  std::string ini = sb.Read("Setup.ini");
  std::size_t controls = ini.find("[Controls]\r\n");
  ASSERT_NE(controls, std::string::npos);
  EXPECT_EQ(ini.substr(controls),
            "[Controls]\r\nKey=0,87\r\nKey=5,39\r\nKey=8,40\r\nKey=10,90\r\nKey=11,88\r\nKey=12,67\r\nKey=13,86\r\n"
            "Key=20,300\r\nKey=40,323\r\nKey=60,332\r\n");
  EXPECT_EQ(ControlDown(0, 1), 0);
  headless::KeyDown(87);
  EXPECT_EQ(ControlDown(0, 1), 1);
}

TEST_F(SettingsPanel, NoRebindingWhileThePanelSlidesIn) {
  headless::MouseMove(320, 50);
  Frame();
  headless::TapKey(9);
  Frame();
  headless::KeyDown(87);
  while (PanelOffset < 20) {
    EXPECT_EQ(Bindings[0], 38) << PanelOffset;
    Frame();
  }
  // In the frame it stands fully open, the key still held is taken.
  EXPECT_EQ(Bindings[0], 87);
}

TEST_F(SettingsPanel, JoystickListFlipsOnAClickAndIsEmptyWithout) {
  OpenPanel();
  // No joystick: nothing in the list's place.
  EXPECT_EQ(RightmostInk(0x50FF50, {1000, 250, 1280, 300}), -1);
  headless::PlugJoystick(0, "First Pad", 2);
  headless::PlugJoystick(1, "Second Pad", 2);
  ScanJoysticks();
  headless::RecordTexts(true);
  Frame();
  ASSERT_GT(EndOfText("First Pad"), 1000);
  EXPECT_NEAR(RightmostInk(0x50FF50, {1000, 250, 1280, 265}), EndOfText("First Pad"), 3);
  ClickAt(1010, 272);
  EXPECT_EQ(JoyEnabled[1], 1);
  EXPECT_EQ(JoyEnabled[2], 0);
  ClickAt(1010, 258);
  EXPECT_EQ(JoyEnabled[1], 0);
  ClickAt(1010, 258);
  EXPECT_EQ(JoyEnabled[1], 1);
  // A disabled stick is neither read nor captured.
  headless::SetJoyButton(1, 0, true);
  EXPECT_EQ(BindingDown(380), 0);
  EXPECT_EQ(CaptureInput(), 0);
}

TEST_F(SettingsPanel, AudioRowNamesTheDriverOrSaysAudioWithoutAny) {
  struct Case {
    std::vector<std::string> drivers;
    const char* first;
  };
  const Case cases[] = {{{"FreeAudio"}, "Audio Driver"}, {{}, "AUDIO"}};
  OpenPanel();
  plat::SetFont(SystemFonts[2]);
  for (const Case& c : cases) {
    AudioDriverNames = c.drivers;
    Frame();
    // The label starts 38 units right of the icon at (W - 280, 40).
    int right = RightmostInk(0x50FF50, {1038, 36, 1280, 58});
    EXPECT_NEAR(right, 1038 + plat::TextWidth(c.first), 12) << c.first;
  }
}

TEST_F(SettingsPanel, ApplyClosesSavesAndReopensAtTheChosenSize) {
  headless::PlugJoystick(0, "Test Pad", 2);
  ScanJoysticks();
  OpenPanel();
  Settings[setting::DisplayMode] = 0;
  headless::MouseMove(100, 120);
  Frame();
  // Modes in the default list: 640x480, 800x600, 1024x768, ...
  for (int i = 0; i < 3; i++) {
    headless::TapKey(39);
    Frames(2);
  }
  ASSERT_EQ(Settings[setting::Width], 1024);
  headless::SetFrameCost(30);
  ClickAt(25, 285);
  headless::SetFrameCost(0);
  EXPECT_EQ(SettingsOpen, 0);
  EXPECT_EQ(PanelOffset, -300);
  EXPECT_EQ(headless::DisplaysOpened(), 2);
  EXPECT_EQ(headless::OpenedWidth(), 1024);
  EXPECT_EQ(headless::OpenedHeight(), 768);
  EXPECT_EQ(JoyEnabled[1], 1);
  EXPECT_EQ(plat::FileType("crash.dat"), 0);
  std::string ini = sb.Read("Setup.ini");
  EXPECT_NE(ini.find("Width=1024\r\nHeight=768\r\n"), std::string::npos);
  EXPECT_NE(Log().find("\tChanged Graphics Mode ingame."), std::string::npos);
  // The loop carries on with the new display's fonts and icons.
  EXPECT_EQ(plat::ImageFrames(IconSheetCrisp), 64);
  OpenPanel();
  // The panel's icons and texts: many bright green pixels above its edge.
  std::vector<std::uint32_t> px = plat::ReadBackBuffer();
  ASSERT_EQ(px.size(), 1024u * 768u);
  int green = 0;
  for (std::size_t i = 0; i < 1024u * 250u; i++) {
    std::uint32_t r = (px[i] >> 16) & 0xFF, g = (px[i] >> 8) & 0xFF;
    green += g > 200 && r < 120;
  }
  EXPECT_GT(green, 2000);
  EXPECT_EQ(headless::PixelAt(640, 400), 0x0000FFu);
}

TEST_F(SettingsPanel, ReopeningThatOpensNothingSavesFirstAndEndsWithAnError) {
  Scores s;
  s.Score = 4321;
  s.Name = "Kept";
  LocalScores.push_back(s);
  OpenPanel();
  Settings[setting::Width] = 1024;
  Settings[setting::Height] = 768;
  headless::MouseMove(25, 285);
  Frame();
  headless::SetRenderersAvailable(0);
  headless::MouseButton(1, true);
  int code = headless::RunUntilExit([] { Frame(); });
  EXPECT_EQ(code, 1);
  EXPECT_NE(sb.Read("Setup.ini").find("Width=1024"), std::string::npos);
  ResetScoreLists();
  ASSERT_EQ(LoadScores(), 1);
  EXPECT_EQ(LocalScores.front().Score, 4321);
  EXPECT_EQ(plat::FileType("crash.dat"), 0);
  EXPECT_NE(ReadFileBytes("test-log.txt").find("\tNo display could be opened: "), std::string::npos);
}

TEST_F(SettingsPanel, WindowClosedDuringTheReopeningsEngineTestLeavesNoMarker) {
  OpenPanel();
  headless::MouseMove(25, 285);
  Frame();
  headless::SetFrameCost(30);
  headless::AtFrame(headless::Frame() + 10, [] { headless::RequestClose(); });
  headless::AtMs(headless::ClockMs() + 60000, [] { headless::KeyDown(32); });
  headless::MouseButton(1, true);
  int code = headless::RunUntilExit([] { Frame(); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(headless::DisplaysOpened(), 2);
  EXPECT_EQ(plat::FileType("crash.dat"), 0);
  EXPECT_EQ(plat::FileType("nuscores.dat"), 1);
}

// A game is played while the panel opens over it, stays open a while and
// closes; the game's counters run on beneath it all along.
TEST_F(SettingsPanel, GameUnderThePanelKeepsRunning) {
  // A gem left to take keeps the air running down.
  sb.Write(GameFolder() + "level.dat", LevelFile({BoxLevel({{1, "1200000000000001"}})}));
  ResetGameState();
  PlayerName.clear();
  PauseState = PauseGameRunning;
  int start = headless::Frame();
  int airOpened = 0, airLater = 0, offsetOpened = 0;
  std::uint32_t edge = 0;
  headless::AtFrame(start + 5, [] { headless::TapKey(9); });
  headless::AtFrame(start + 16, [&] {
    airOpened = Air;
    offsetOpened = PanelOffset;
    edge = headless::PixelAt(640, 319);
  });
  headless::AtFrame(start + 40, [&] {
    airLater = Air;
    headless::TapKey(9);
  });
  headless::AtFrame(start + 60, [] { Health = 0; });
  headless::AtFrame(start + 64, [] { headless::TypeText("Pat"); });
  headless::AtFrame(start + 67, [] { headless::TapKey(13); });
  PlayGame();
  EXPECT_EQ(offsetOpened, 20);
  EXPECT_EQ(edge, 0xB4FFB4u);
  EXPECT_GT(airOpened, 0);
  EXPECT_EQ(airOpened - airLater, 24);
  EXPECT_EQ(PanelOffset, -300);
  ASSERT_EQ(LocalScores.size(), 1u);
  EXPECT_EQ(LocalScores.front().Name, "Pat");
}

}  // namespace
