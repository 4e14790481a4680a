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
  // A release that comes within two polls of its press waits until the
  // second poll, so a tap shorter than a frame is still read as held by the
  // program between them (a frame polls before and after presenting).
  unsigned polls = 0;
  unsigned keyPressPoll[256] = {}, mousePressPoll[4] = {};
  bool keyUpDue[256] = {}, mouseUpDue[4] = {};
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
// Called by each back end as it starts taking events: lets go of the quick
// taps held long enough.
void StartInputPoll();
void InputKeyDown(int code);
// atOnce lets go even of a press no poll has seen yet (a test's release).
void InputKeyUp(int code, bool atOnce = false);
void InputTypeChar(int byte);
void InputMouseButton(int button, bool down, bool atOnce = false);

}  // namespace plat
