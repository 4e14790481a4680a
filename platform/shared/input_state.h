#pragma once
// The input state both back ends feed: the real one from SDL events, the
// headless one from a script. The plat:: input queries read it.
#include <deque>
#include <string>

namespace plat {

constexpr int MaxJoysticks = 4;
constexpr int MaxJoyButtons = 32;

struct JoyState {
  bool present = false;
  std::string name;
  int buttons = 0;
  float axis[6] = {};
  float hat = -1.0f;
  bool button[MaxJoyButtons] = {};
};

struct InputState {
  bool keyDown[256] = {};
  int keyHits[256] = {};
  std::deque<int> chars;
  bool mouseDown[4] = {};
  int mouseHits[4] = {};
  // A press and release seen in one poll still reads as held until the next
  // poll, so a tap shorter than a frame is not lost.
  bool keyFresh[256] = {}, keyUpDue[256] = {};
  bool mouseFresh[4] = {}, mouseUpDue[4] = {};
  float mouseX = 0, mouseY = 0;
  bool closeRequest = false;
  JoyState joy[MaxJoysticks];
};

extern InputState Input;

// Forgets all input, a stop signal included.
void ResetInputState();
// From now on a request to stop from outside (SIGTERM, SIGINT, SIGHUP) reads
// as a close request that stays set, so the program saves and ends as when
// its window is closed. A second signal while one is pending ends the
// process at once, for a program that no longer polls.
void CatchStopSignals();
// Called as each poll of events begins: lets go of taps held over from the
// poll before.
void InputPollStarts();
void InputKeyDown(int code);
void InputKeyUp(int code);
void InputTypeChar(int byte);
void InputMouseButton(int button, bool down);

}  // namespace plat
