#include "config/controls.h"

#include "platform/input.h"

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
constexpr DefaultBinding Defaults[] = {{0, 38}, {3, 37}, {5, 39}, {8, 40},
                                       {10, 90}, {11, 88}, {12, 67}, {13, 86}};
}  // namespace

void StoreDefaultBindings() {
  for (int& b : Bindings) b = 0;
  for (const DefaultBinding& d : Defaults) Bindings[d.slot] = d.code;
}

void ScanJoysticks() {
  JoyCount = 0;
  for (int j = 0; j < 5; j++) {
    JoyNames[j].clear();
    JoyButtonCount[j] = JoyHatCentred[j] = JoyEnabled[j] = 0;
    JoyRestX[j] = JoyRestY[j] = JoyRestZ[j] = JoyRestU[j] = JoyRestV[j] = JoyRestR[j] = 0;
  }
}

// Reading inputs comes with the joystick work; until then keys only.
int BindingDown(int code) { return (code >= 10 && code <= 254 && plat::KeyDown(code)) ? 1 : 0; }

int ControlDown(int control, int player) {
  int slot = (player - 1) * 20 + control;
  return (slot >= 0 && slot <= 100) ? BindingDown(Bindings[slot]) : 0;
}

int CaptureInput() {
  for (int code = 10; code <= 254; code++)
    if (plat::KeyDown(code)) return code;
  return 0;
}

std::string KeyName(int code) { return std::to_string(code); }
