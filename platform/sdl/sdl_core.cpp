// The real back end's clock, process and event pump.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/shared/input_state.h"
#include "platform/shared/render2d.h"

namespace {

bool Started = false;
// When SDL was last asked for events, in its milliseconds.
Uint64 LastAsked = 0;

struct KeyMap {
  SDL_Keycode sdl;
  int vk;
};

// SDL key codes to Windows virtual-key codes. Letters and digits are mapped
// by range in VirtualKeyOf; everything else is here.
constexpr KeyMap KeyTable[] = {
    {SDLK_BACKSPACE, 8},     {SDLK_TAB, 9},          {SDLK_CLEAR, 12},        {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},     {SDLK_PAUSE, 19},       {SDLK_CAPSLOCK, 20},     {SDLK_ESCAPE, 27},
    {SDLK_SPACE, 32},        {SDLK_PAGEUP, 33},      {SDLK_PAGEDOWN, 34},     {SDLK_END, 35},
    {SDLK_HOME, 36},         {SDLK_LEFT, 37},        {SDLK_UP, 38},           {SDLK_RIGHT, 39},
    {SDLK_DOWN, 40},         {SDLK_PRINTSCREEN, 44}, {SDLK_INSERT, 45},       {SDLK_DELETE, 46},
    {SDLK_LGUI, 91},         {SDLK_RGUI, 92},        {SDLK_APPLICATION, 93}, {SDLK_KP_0, 96},
    {SDLK_KP_1, 97},         {SDLK_KP_2, 98},        {SDLK_KP_3, 99},         {SDLK_KP_4, 100},
    {SDLK_KP_5, 101},        {SDLK_KP_6, 102},       {SDLK_KP_7, 103},        {SDLK_KP_8, 104},
    {SDLK_KP_9, 105},        {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},    {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},   {SDLK_KP_DIVIDE, 111},  {SDLK_F1, 112},          {SDLK_F2, 113},
    {SDLK_F3, 114},          {SDLK_F4, 115},         {SDLK_F5, 116},          {SDLK_F6, 117},
    {SDLK_F7, 118},          {SDLK_F8, 119},         {SDLK_F9, 120},          {SDLK_F10, 121},
    {SDLK_F11, 122},         {SDLK_F12, 123},        {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
    {SDLK_LSHIFT, 160},      {SDLK_RSHIFT, 161},     {SDLK_LCTRL, 162},       {SDLK_RCTRL, 163},
    {SDLK_LALT, 164},        {SDLK_RALT, 165},       {SDLK_SEMICOLON, 186},   {SDLK_EQUALS, 187},
    {SDLK_COMMA, 188},       {SDLK_MINUS, 189},      {SDLK_PERIOD, 190},      {SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, 192},   {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},  {SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, 222},
};

int VirtualKeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 65 + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return 48 + (key - SDLK_0);
  for (const KeyMap& m : KeyTable)
    if (m.sdl == key) return m.vk;
  return 0;
}

// The generic shift, control and alt codes are held while either side is.
void SetKey(int vk, bool down) {
  if (vk == 0) return;
  if (down) plat::InputKeyDown(vk);
  else plat::InputKeyUp(vk);
  struct Sides {
    int generic, left, right;
  };
  constexpr Sides Pairs[] = {{key::Shift, key::LeftShift, key::RightShift},
                             {key::Control, key::LeftControl, key::RightControl},
                             {key::Alt, key::LeftAlt, key::RightAlt}};
  for (const Sides& p : Pairs) {
    if (vk != p.left && vk != p.right) continue;
    if (plat::KeyDown(p.left) || plat::KeyDown(p.right)) plat::InputKeyDown(p.generic);
    else plat::InputKeyUp(p.generic);
  }
}

int MouseButtonOf(Uint8 b) {
  if (b == SDL_BUTTON_LEFT) return mouse::Left;
  if (b == SDL_BUTTON_RIGHT) return mouse::Right;
  if (b == SDL_BUTTON_MIDDLE) return mouse::Middle;
  return 0;
}

}  // namespace

namespace plat {

bool Startup() {
  if (Started) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without this, SDL shows the software renderer's window surface through
  // a hidden OpenGL renderer of its own: every present uploads the whole
  // picture and draws it again on the GL driver, which on a software GL
  // costs more than drawing the frame. Off, the surface goes straight to
  // the window (an MIT-SHM put on X11). The OpenGL renderers never make a
  // window surface and are not affected. SDL reads it once, so it is set
  // before anything starts.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
    return false;
  }
  // With joystick events on, SDL's event pump also updates the sticks.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) SDL_JoystickEventState(SDL_ENABLE);
  CatchStopSignals();
  Started = true;
  sdlplat::UpdateJoysticks();
  return true;
}

void EndProcess(int code) {
  if (Started) SDL_Quit();
  std::exit(code);
}

void DebugTrace(const std::string& text) {
#ifndef NDEBUG
  std::fprintf(stderr, "%s\n", text.c_str());
#else
  (void)text;
#endif
}

std::uint32_t Millisecs() { return SDL_GetTicks(); }

void SleepMs(int ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

void PollEvents() {
  if (!Started) return;
  StartInputPoll();
  // Asking the window system costs a round of system calls. A frame asks
  // twice, and at rest the second ask comes well within a millisecond of
  // the one before and finds nothing new; within 2 ms, events wait for the
  // next ask. The poll still counts for holding quick taps.
  Uint64 now = SDL_GetTicks64();
  if (now - LastAsked < 2) return;
  LastAsked = now;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        Input.closeRequest = true;
        break;
      case SDL_KEYDOWN: {
        int vk = VirtualKeyOf(ev.key.keysym.sym);
        if (!ev.key.repeat) SetKey(vk, true);
        // Editing keys also reach the typed-character queue, repeats included,
        // as line editing expects them there.
        if (vk == key::Backspace || vk == key::Return || vk == key::Escape) InputTypeChar(vk);
        break;
      }
      case SDL_KEYUP:
        SetKey(VirtualKeyOf(ev.key.keysym.sym), false);
        break;
      case SDL_TEXTINPUT: {
        // Text arrives as UTF-8; characters above 255 keep their low byte.
        const unsigned char* s = reinterpret_cast<const unsigned char*>(ev.text.text);
        while (*s) {
          unsigned code = *s;
          int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
          if (extra) code &= (0x3F >> extra);
          s++;
          for (int i = 0; i < extra && (*s & 0xC0) == 0x80; i++, s++) code = (code << 6) | (*s & 0x3F);
          InputTypeChar(static_cast<int>(code & 0xFF));
        }
        break;
      }
      case SDL_MOUSEMOTION:
        sdlplat::WindowToVirtual(ev.motion.x, ev.motion.y, Input.mouseX, Input.mouseY);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        InputMouseButton(MouseButtonOf(ev.button.button), ev.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_JOYDEVICEADDED:
      case SDL_JOYDEVICEREMOVED:
        sdlplat::JoystickEvent(ev);
        break;
      // Some drivers drop what was drawn into images when the device is
      // reset; the owners of canvases draw them again.
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        render2d::CanvasesLost();
        render2d::ScreenChanged();
        break;
      // The window's picture may have been lost; the next frame redraws it.
      case SDL_WINDOWEVENT:
        render2d::ScreenChanged();
        break;
      default:
        break;
    }
  }
  sdlplat::UpdateJoysticks();
}

}  // namespace plat
