#include "ui/widgets.h"

#include "config/controls.h"
#include "config/setup_file.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/frame_state.h"
#include "ui/panel_state.h"

namespace {

// Driver options an audio row can offer.
constexpr int MaxRowOptions = 6;

// How a key button draws the binding it showed at the start of the frame:
// the icon frame, and whether the name is centred on the button or on its
// top-left corner.
struct ButtonLook {
  int frame;  // 0: nothing drawn
  bool centred;
};

ButtonLook LookOf(int code) {
  if (code >= 0 && code <= 254 && (code == 0 || code >= 9)) return {3, true};
  if (code >= 300) {
    int m = code % 50;
    if (m < 12) return {9, false};
    if (m >= 20 && m <= 29) return {8, false};
    if (m >= 30) return {10, true};
  }
  return {0, false};
}

}  // namespace

int OptionRow(int n, int x, int y, int iconBase, const std::string& t1, const std::string& t2,
              const std::string& t3, const std::string& t4, const std::string& t5, const std::string& t6) {
  std::string t[MaxRowOptions + 1] = {"", t1, t2, t3, t4, t5, t6};
  if (t1 == "AUDIO" && !AudioDriverNames.empty()) {
    int k = static_cast<int>(AudioDriverNames.size());
    for (int i = 1; i <= k && i <= MaxRowOptions; i++) t[i] = "Audio Driver|" + AudioDriverNames[i - 1];
  }
  int v = Settings[n];
  int c = 1;
  for (int i = 2; i <= MaxRowOptions; i++)
    if (!t[i].empty()) c = i;
  std::string label = (v >= 1 && v <= 5 && !t[v + 1].empty()) ? t[v + 1] : t[1];

  SetDrawScale(1);
  plat::SetFont(SystemFonts[2]);
  int Y = y + PanelOffset;
  std::size_t bar = label.find('|');
  std::string first = label.substr(0, bar);
  if (bar == std::string::npos) {
    DrawTextAt(x + 38, Y + 16, label, 0, 1);
  } else {
    DrawTextAt(x + 38, Y + 8, first, 0, 1);
    DrawTextAt(x + 38, Y + 24, label.substr(bar + 1), 0, 1);
  }
  int tw = plat::TextWidth(first);

  // The 16-unit icon at scale 2 covers 32 by 32 from (x, Y).
  SetDrawScale(2);
  if (!MouseInRect(x, Y, tw, 32)) DrawSprite(IconSheetCrisp, x, Y, iconBase + v, 1);
  if (MouseInRect(x, Y, tw + 38, 32)) {
    DrawGlowSprite(IconSheetCrisp, x, Y, iconBase + v, IconSheet, 1.1f, 0.8f);
    if (ClickLeft != 0) Settings[n] = (v + 1) % c;
    return 1;
  }
  return 0;
}

int VolumeSlider(int value, int x, int y, const std::string& label) {
  SetDrawColour(80, 255, 80);
  SetDrawScale(3.1f, 1.5f);
  DrawSprite(IconSheetCrisp, x - 2, y, 21, 1);
  DrawSprite(IconSheetCrisp, x + 48, y, 22, 1);
  SetDrawColour(255, 80, 80);
  SetDrawScale(1, 1.5f);
  DrawSprite(IconSheetCrisp, x + value - 9, y, 23, 1);
  SetDrawColour(80, 180, 255);
  // No click needed: the knob follows the pointer while the button is held.
  if (MouseInRect(x - 2, y - 4, 100, 24) && plat::MouseDown(mouse::Left)) value = PointerX - (x - 2);
  SetDrawScale(1);
  DrawTextAt(x, y + 20, label + " : " + std::to_string(value), 0, 0);
  return value;
}

void KeyButton(int i, int x, int y) {
  int code = Bindings[i];
  float lit = 0;
  // Only a fully open panel rebinds, so a pointer resting where a button
  // slides in cannot catch the key that opened it.
  if (MouseInRect(x, y, 48, 48) && PanelOffset >= 0) {
    lit = 1;
    int capture = CaptureInput();
    if (capture > key::Backspace) Bindings[i] = capture;
    if (capture == key::Backspace) Bindings[i] = 0;
  }
  if (BindingDown(Bindings[i])) lit = 1;
  ButtonLook look = LookOf(code);
  if (look.frame == 0) return;
  SetDrawScale(3);
  DrawGlowSprite(IconSheetCrisp, x, y, look.frame, IconSheet, 1.1f, lit);
  SetDrawScale(1);
  std::string name = code == 0 ? "?!" : KeyName(Bindings[i]);
  if (look.centred) DrawTextAt(x + 24, y + 24, name, 1, 1);
  else DrawTextAt(x, y, name, 1, 1);
}

std::string EditLine(const std::string& text) {
  std::string out = text;
  int c = plat::GetChar();
  if (c >= 32) out += static_cast<char>(c);
  if (plat::KeyHit(key::Backspace) && !out.empty()) out.pop_back();
  return out;
}
