#include "ui/settings_panel.h"

#include <string>

#include "base/display_state.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "ui/assets.h"
#include "ui/display_setup.h"
#include "ui/draw.h"
#include "ui/frame_state.h"
#include "ui/saving.h"
#include "ui/widgets.h"

namespace {

constexpr int SlideStep = 32;

// A player's key buttons: control, offset from the player's corner, colour.
struct ButtonPlace {
  int control;
  int dx, dy;
  float r, g, b;
};
// The directions laid out as a keyboard's arrow keys, the four buttons as
// a diamond in their own colours.
constexpr ButtonPlace ButtonPlaces[] = {
    {0, 50, 0, 80, 255, 80},     {3, 0, 50, 80, 255, 80},     {5, 100, 50, 80, 255, 80},
    {8, 50, 50, 80, 255, 80},    {13, 190, 0, 255, 255, 80},  {12, 155, 30, 80, 80, 255},
    {11, 225, 30, 255, 80, 80},  {10, 190, 60, 80, 255, 80},
};

struct VolumeRow {
  int setting;
  int dy;
  const char* label;
};
constexpr VolumeRow VolumeRows[] = {
    {setting::Master, 70, "Master Volume"}, {setting::Sound, 120, "Sounds"}, {setting::Music, 170, "Music"}};

// Near the ends a slider means "off" or "full".
int SnapVolume(int v) { return v < 6 ? 0 : v > 94 ? 100 : v; }

void DrawBackground(int p) {
  ResetDrawState();
  SetBlendKind(2);
  SetDrawColour(40, 40, 40, 0.8f);
  plat::DrawRect(0, 0, static_cast<float>(W), static_cast<float>(p + 300));
  SetBlendKind(1);
  SetDrawColour(80, 80, 80, 0.4f);
  plat::DrawRect(0, 0, static_cast<float>(W), static_cast<float>(p + 298));
  SetDrawColour(180, 255, 180, 1);
  plat::DrawRect(0, static_cast<float>(p + 298), static_cast<float>(W), 2);
  // The panel's icons show even when the screen beneath used up the budget.
  DrawCounts[1] = 0;
  DrawCounts[2] = 0;
}

void ChooseMode(int step) {
  if (DisplayModes.count < 1) return;
  int m = Settings[setting::DisplayMode] + step;
  if (m > DisplayModes.count) m = 1;
  if (m < 1) m = DisplayModes.count;
  Settings[setting::DisplayMode] = m;
  Settings[setting::Width] = DisplayModes.width[m];
  Settings[setting::Height] = DisplayModes.height[m];
}

void Resolution(int p) {
  bool hovered = OptionRow(setting::Widescreen, 20, 70, 11, "Resolution") == 1;
  if (hovered || MouseInRect(20, p + 70, 200, 70)) {
    // Both keys are read, so neither leaves a hit behind for later.
    int next = plat::KeyHit(key::Right) + plat::KeyHit(key::Up);
    int previous = plat::KeyHit(key::Left) + plat::KeyHit(key::Down);
    if (next > 0 || ClickLeft != 0) ChooseMode(1);
    if (previous > 0 || ClickRight != 0) ChooseMode(-1);
  }
  SetDrawScale(1);
  std::string size = std::to_string(Settings[setting::Width]) + "x" + std::to_string(Settings[setting::Height]);
  DrawTextAt(20, p + 108, size, 0, 0);
  int h = Settings[setting::Height];
  if (h < 900) {
    SetDrawColour(255, 180, 80);
    DrawTextAt(80, p + 128, "Small (Bit blurry)", 0, 0);
  } else if (h > 960) {
    SetDrawColour(180, 255, 80);
    DrawTextAt(80, p + 128, "Bigger! (High-Definition!)", 0, 0);
  } else {
    SetDrawColour(255, 255, 80);
    DrawTextAt(80, p + 128, "Native (Crisp, Clear)", 0, 0);
  }
}

// "Apply": true when it was clicked and the display has been reopened.
bool ApplyButton(int p) {
  SetDrawScale(1);
  int tw = plat::TextWidth("Apply"), th = plat::FontHeight();
  bool applied = false;
  if (MouseInRect(18, p + 258, tw + 4, th + 4)) {
    SetDrawColour(0, 120, 0, 0.5f);
    plat::DrawRect(18, static_cast<float>(p + 258), static_cast<float>(tw + 4), static_cast<float>(th + 4));
    if (ClickLeft != 0) {
      ClickLeft = 0;
      SettingsOpen = 0;
      SaveSetupTelling();
      ApplyGraphicsSettings();
      applied = true;
    }
  }
  if (!applied) {
    SetDrawColour(80, 255, 80, 1);
    DrawTextAt(20, p + 260, "Apply", 0, 0);
  }
  return applied;
}

void Controls(int p) {
  int x0 = 250, y = p + 10;
  for (int player = 1; player <= 4; player++) {
    int b = (player - 1) * 20;
    for (const ButtonPlace& k : ButtonPlaces) {
      SetDrawColour(k.r, k.g, k.b);
      KeyButton(b + k.control, x0 + k.dx, y + k.dy);
    }
    y += 150;
    if (player == 2) {
      y = p + 10;
      x0 += 400;
    }
  }
}

void Audio(int p) {
  int x0 = W - 280;
  OptionRow(setting::AudioDriver, x0, 20, 24, "AUDIO");
  SetDrawScale(1);
  SetDrawColour(255, 180, 180, 1);
  DrawTextAt(x0, p + 50, "Changes require a Restart", 0, 0);
  for (const VolumeRow& v : VolumeRows) {
    Settings[v.setting] = VolumeSlider(Settings[v.setting], x0, p + v.dy, v.label);
    Settings[v.setting] = SnapVolume(Settings[v.setting]);
  }
  int y = p + 230;
  for (int j = 1; j <= JoyCount; j++) {
    bool pressed = plat::JoyButton(j - 1, 0);
    SetDrawColour(pressed ? 255 : 80, 255, 80, JoyEnabled[j] == 1 ? 1.0f : 0.2f);
    if (MouseInRect(x0, y, plat::TextWidth(JoyNames[j]), 14) && ClickLeft != 0) {
      ClickLeft = 0;
      JoyEnabled[j] = 1 - JoyEnabled[j];
    }
    DrawTextAt(x0, y, JoyNames[j], 0, 0);
    y += 15;
  }
}

}  // namespace

void SettingsScreen() {
  // Clicks belong to the panel only while it shows; otherwise they are left
  // for the screen beneath, which reads them at the end of the frame.
  if (SettingsOpen == 1 || PanelOffset > PanelHidden) {
    ClickLeft = plat::MouseHit(mouse::Left);
    ClickRight = plat::MouseHit(mouse::Right);
  }
  if (SettingsOpen == 1 && PanelOffset < 0) PanelOffset += SlideStep;
  if (SettingsOpen == 0 && PanelOffset > PanelHidden) PanelOffset -= SlideStep;
  if (PanelOffset <= PanelHidden) return;
  int p = PanelOffset;
  DrawBackground(p);
  plat::SetFont(SystemFonts[2]);
  SetDrawColour(80, 255, 80, 1);
  DrawTextAt(20, p + 4, "Graphics", 0, 0);
  OptionRow(setting::Fullscreen, 20, 30, 13, "Windowed", "Fullscreen");
  Resolution(p);
  SetDrawColour(80, 255, 80);
  OptionRow(setting::FrameSkip, 20, 146, 18, "Draw all Frames|Decent System", "Frameskip|Slow System");
  OptionRow(setting::Backend, 20, 184, 18, "OpenGL|Optimum", "DirectX 9|Alternative", "DirectX 7|Backup");
  if (ApplyButton(p)) {
    // The display was reopened and the engine test ran its frames, in which
    // the panel slid shut. What the loop drew before belongs to the old
    // display: this frame shows the backdrop instead.
    BeginFrame(1);
    DrawBackdrop();
    return;
  }
  Controls(p);
  Audio(p);
}
