// Joysticks through SDL's joystick API, copied into the shared input state
// at every poll. A stick keeps its slot from plugging to unplugging; an
// unplugged stick's slot reads as absent, so nothing of it is held.
#include "platform/sdl/sdl_internal.h"
#include "platform/shared/input_state.h"

namespace sdlplat {

namespace {

SDL_Joystick* Sticks[plat::MaxJoysticks] = {};

struct HatMap {
  Uint8 sdl;
  float turn;
};
// Hat positions as the fraction of a clockwise turn from up.
constexpr HatMap HatTable[] = {
    {SDL_HAT_UP, 0.0f},      {SDL_HAT_RIGHTUP, 0.125f},  {SDL_HAT_RIGHT, 0.25f},
    {SDL_HAT_RIGHTDOWN, 0.375f}, {SDL_HAT_DOWN, 0.5f},   {SDL_HAT_LEFTDOWN, 0.625f},
    {SDL_HAT_LEFT, 0.75f},   {SDL_HAT_LEFTUP, 0.875f},
};

float HatTurn(Uint8 hat) {
  for (const HatMap& h : HatTable)
    if (h.sdl == hat) return h.turn;
  return -1.0f;
}

void Close(int slot) {
  if (Sticks[slot]) SDL_JoystickClose(Sticks[slot]);
  Sticks[slot] = nullptr;
  plat::Input.joy[slot] = plat::JoyState();
}

void Open(int deviceIndex) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_Joystick* s : Sticks)
    if (s && SDL_JoystickInstanceID(s) == id) return;
  for (int slot = 0; slot < plat::MaxJoysticks; slot++) {
    if (Sticks[slot]) continue;
    SDL_Joystick* s = SDL_JoystickOpen(deviceIndex);
    if (!s) return;
    Sticks[slot] = s;
    plat::JoyState& j = plat::Input.joy[slot];
    j = plat::JoyState();
    j.present = true;
    const char* name = SDL_JoystickName(s);
    // Never empty: the controls tell a stick that is gone by its name.
    j.name = (name && *name) ? name : "Joystick";
    int buttons = SDL_JoystickNumButtons(s);
    j.buttons = buttons < 0 ? 0 : buttons;
    return;
  }
}

void Read(int slot) {
  SDL_Joystick* s = Sticks[slot];
  plat::JoyState& j = plat::Input.joy[slot];
  int axes = SDL_JoystickNumAxes(s);
  for (int a = 0; a < 6; a++) {
    float v = a < axes ? SDL_JoystickGetAxis(s, a) / 32767.0f : 0.0f;
    j.axis[a] = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
  }
  j.hat = SDL_JoystickNumHats(s) > 0 ? HatTurn(SDL_JoystickGetHat(s, 0)) : -1.0f;
  int buttons = j.buttons < plat::MaxJoyButtons ? j.buttons : plat::MaxJoyButtons;
  for (int b = 0; b < buttons; b++) j.button[b] = SDL_JoystickGetButton(s, b) != 0;
}

bool Started = false;

}  // namespace

void JoystickEvent(const SDL_Event& ev) {
  if (ev.type == SDL_JOYDEVICEADDED) {
    Open(ev.jdevice.which);
  } else if (ev.type == SDL_JOYDEVICEREMOVED) {
    for (int slot = 0; slot < plat::MaxJoysticks; slot++)
      if (Sticks[slot] && SDL_JoystickInstanceID(Sticks[slot]) == ev.jdevice.which) Close(slot);
  }
}

void UpdateJoysticks() {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  if (!Started) {
    // The sticks present at start-up; later ones arrive as events.
    Started = true;
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; i++) Open(i);
  }
  // SDL's event pump has brought the sticks up to date already.
  for (int slot = 0; slot < plat::MaxJoysticks; slot++) {
    if (!Sticks[slot]) continue;
    if (!SDL_JoystickGetAttached(Sticks[slot])) Close(slot);
    else Read(slot);
  }
}

}  // namespace sdlplat
