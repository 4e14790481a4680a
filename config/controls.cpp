#include "config/controls.h"

#include "platform/input.h"
#include "platform/keys.h"

int Bindings[101];
int JoyCount = 0;
std::string JoyNames[5];
int JoyButtonCount[5];
float JoyRestX[5], JoyRestY[5], JoyRestZ[5], JoyRestU[5], JoyRestV[5], JoyRestR[5];
int JoyHatCentred[5];
int JoyEnabled[5];

namespace {

struct DefaultBinding {
  int slot;
  int code;
};
constexpr DefaultBinding Defaults[] = {{0, key::Up},  {3, key::Left},  {5, key::Right},  {8, key::Down},
                                       {10, key::Z}, {11, key::X},     {12, key::C},      {13, key::V}};

struct KeyLabel {
  int code;
  const char* name;
};

// Names of keyboard codes. 192, 222 and 223 follow a United Kingdom keyboard.
// 16, 17 and 18 are the either-side shift, control and alt codes the platform
// also reports; capturing a shift key finds 16 first, so it needs a name too.
constexpr KeyLabel KeyLabels[] = {
    {1, "Left Mousebutton"}, {2, "Right Mousebutton"}, {3, "Middle Mousebutton"},
    {8, "Backspace"}, {9, "Tab"}, {12, "Clear"}, {13, "Return"},
    {16, "Shift"}, {17, "Control"}, {18, "Alt"},
    {19, "Pause"}, {20, "CapsLock"}, {27, "Escape"}, {32, "Space"},
    {33, "Page Up"}, {34, "Page Down"}, {35, "End"}, {36, "Home"},
    {37, "Left"}, {38, "Up"}, {39, "Right"}, {40, "Down"},
    {41, "Select"}, {42, "Print"}, {43, "Execute"}, {44, "Screen"},
    {45, "Insert"}, {46, "Delete"},
    {48, "0"}, {49, "1"}, {50, "2"}, {51, "3"}, {52, "4"},
    {53, "5"}, {54, "6"}, {55, "7"}, {56, "8"}, {57, "9"},
    {65, "A"}, {66, "B"}, {67, "C"}, {68, "D"}, {69, "E"}, {70, "F"}, {71, "G"},
    {72, "H"}, {73, "I"}, {74, "J"}, {75, "K"}, {76, "L"}, {77, "M"}, {78, "N"},
    {79, "O"}, {80, "P"}, {81, "Q"}, {82, "R"}, {83, "S"}, {84, "T"}, {85, "U"},
    {86, "V"}, {87, "W"}, {88, "X"}, {89, "Y"}, {90, "Z"},
    {91, "Sys Left"}, {92, "Sys Right"},
    {96, "0"}, {97, "1"}, {98, "2"}, {99, "3"}, {100, "4"},
    {101, "5"}, {102, "6"}, {103, "7"}, {104, "8"}, {105, "9"},
    {106, "*"}, {107, "+"}, {109, "-"}, {110, "."}, {111, "/"},
    {112, "F1"}, {113, "F2"}, {114, "F3"}, {115, "F4"}, {116, "F5"}, {117, "F6"},
    {118, "F7"}, {119, "F8"}, {120, "F9"}, {121, "F10"}, {122, "F11"}, {123, "F12"},
    {144, "NumLock"}, {145, "ScrollLock"},
    {160, "LShift"}, {161, "RShift"}, {162, "LControl"}, {163, "RControl"},
    {164, "LAlt"}, {165, "RAlt"},
    {173, "Mute"}, {174, "Volume Down"}, {175, "Volume Up"},
    {186, ";"}, {187, "="}, {188, ","}, {189, "-"}, {190, "."}, {191, "/"},
    {192, "'"}, {219, "["}, {220, "\\"}, {221, "]"}, {222, "#"}, {223, "`"},
    {226, "\\"},
};

// Joystick input names by remainder 0..11: the axes in binding order.
constexpr const char* AxisLabels[] = {"Y-", "Y+", "X-", "X+", "Z-", "Z+",
                                      "U-", "U+", "V-", "V+", "R-", "R+"};

constexpr float DeadZone = 0.3f;

// Platform axis numbers in binding order: pairs of directions of Y, X, Z, U, V, R.
constexpr int AxisOrder[] = {1, 0, 2, 3, 4, 5};

float Rest(int j, int axis) {
  switch (axis) {
    case 0: return JoyRestX[j];
    case 1: return JoyRestY[j];
    case 2: return JoyRestZ[j];
    case 3: return JoyRestU[j];
    case 4: return JoyRestV[j];
    default: return JoyRestR[j];
  }
}

// The stick in platform slot j - 1 is still the one scanned. An unplugged
// stick reads as centred, which against an off-centre rest would look pushed.
bool JoyThere(int j) { return plat::JoyName(j - 1) == JoyNames[j]; }

// Axis direction m (0..11) of joystick j, relative to its rest position.
bool AxisHeld(int j, int m) {
  int axis = AxisOrder[m / 2];
  float v = plat::JoyAxis(j - 1, axis);
  float rest = Rest(j, axis);
  return (m % 2 == 0) ? v < rest - DeadZone : v > rest + DeadZone;
}

}  // namespace

void StoreDefaultBindings() {
  for (int& b : Bindings) b = 0;
  for (const DefaultBinding& d : Defaults) Bindings[d.slot] = d.code;
}

void ResetJoystickTables() {
  JoyCount = 0;
  for (int j = 0; j < 5; j++) {
    JoyNames[j].clear();
    JoyButtonCount[j] = JoyHatCentred[j] = JoyEnabled[j] = 0;
    JoyRestX[j] = JoyRestY[j] = JoyRestZ[j] = JoyRestU[j] = JoyRestV[j] = JoyRestR[j] = 0;
  }
}

void ResetControls() {
  StoreDefaultBindings();
  ResetJoystickTables();
}

void ScanJoysticks() {
  ResetJoystickTables();
  JoyCount = plat::JoyCount();
  if (JoyCount > 4) JoyCount = 4;
  for (int j = 1; j <= JoyCount; j++) {
    int p = j - 1;
    JoyButtonCount[j] = plat::JoyButtonCount(p);
    JoyNames[j] = plat::JoyName(p);
    JoyRestX[j] = plat::JoyAxis(p, 0);
    JoyRestY[j] = plat::JoyAxis(p, 1);
    JoyRestZ[j] = plat::JoyAxis(p, 2);
    JoyRestU[j] = plat::JoyAxis(p, 3);
    JoyRestV[j] = plat::JoyAxis(p, 4);
    JoyRestR[j] = plat::JoyAxis(p, 5);
    JoyEnabled[j] = 1;
    JoyHatCentred[j] = plat::JoyHat(p) == -1.0f ? 1 : 0;
  }
}

int BindingDown(int code) {
  if (code >= 10 && code <= 254 && plat::KeyDown(code)) return 1;
  if (code < 300) return 0;
  int j = code / 50 - 5;
  int m = code % 50;
  if (j < 1 || j > 4 || JoyEnabled[j] == 0 || !JoyThere(j)) return 0;
  if (m <= 11) return AxisHeld(j, m) ? 1 : 0;
  if (m == 20 || m == 23 || m == 25 || m == 28) {
    if (JoyHatCentred[j] != 1) return 0;
    float h = plat::JoyHat(j - 1);
    // The ranges overlap so that a diagonal holds both of its directions.
    bool held = (m == 20)   ? h >= 0 && (h > 0.8f || h < 0.2f)
                : (m == 25) ? h > 0.1f && h < 0.4f
                : (m == 28) ? h > 0.3f && h < 0.7f
                            : h > 0.6f && h < 0.9f;
    return held ? 1 : 0;
  }
  if (m >= 30) return plat::JoyButton(j - 1, m - 30) ? 1 : 0;
  return 0;
}

int ControlDown(int control, int player) {
  int slot = (player - 1) * 20 + control;
  return (slot >= 0 && slot <= 100) ? BindingDown(Bindings[slot]) : 0;
}

int ControlDownAnyPlayer(int control) {
  for (int p = 1; p <= 4; p++)
    if (ControlDown(control, p) == 1) return 1;
  return 0;
}

int CaptureInput() {
  // Leaves the screenshot and overlay keys free while a binding is hovered.
  if (plat::KeyDown(key::F11) || plat::KeyDown(key::F12)) return 0;
  for (int k = 1; k <= 255; k++)
    if (plat::KeyDown(k)) return k;
  for (int j = 1; j <= JoyCount; j++) {
    if (JoyEnabled[j] != 1 || !JoyThere(j)) continue;
    int base = 250 + 50 * j;
    for (int m = 0; m <= 11; m++)
      if (AxisHeld(j, m)) return base + m;
    if (JoyHatCentred[j] == 1) {
      // Only the four exact positions: a diagonal is not a single input.
      float h = plat::JoyHat(j - 1);
      if (h == 0.0f) return base + 20;
      if (h == 0.25f) return base + 25;
      if (h == 0.5f) return base + 28;
      if (h == 0.75f) return base + 23;
    }
    int buttons = JoyButtonCount[j] < 19 ? JoyButtonCount[j] : 19;
    for (int b = 0; b < buttons; b++)
      if (plat::JoyButton(j - 1, b)) return base + 30 + b;
  }
  return 0;
}

std::string KeyName(int code) {
  if (code == 0) return "None";
  for (const KeyLabel& k : KeyLabels)
    if (k.code == code) return k.name;
  // Joystick inputs and anything else: named by the input number alone.
  int m = code % 50;
  if (m >= 0 && m <= 11) return AxisLabels[m];
  if (m == 20) return "Up";
  if (m == 25) return "Right";
  if (m == 28) return "Down";
  if (m == 23) return "Left";
  return std::to_string(m - 30);
}
