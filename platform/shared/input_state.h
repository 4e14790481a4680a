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
  // A button pressed since the current poll began, and a button let go
  // after such a press: a click quicker than a frame (a touchpad's tap)
  // still reads as held for one frame and is let go at the next poll.
  bool mousePressedInPoll[4] = {};
  bool mouseUpAtNextPoll[4] = {};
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
void InputKeyDown(int code);
void InputKeyUp(int code);
void InputTypeChar(int byte);
void InputMouseButton(int button, bool down);
// Called by each back end as it starts taking a frame's events: lets go
// the buttons whose quick click was held over from the last poll.
void StartInputPoll();

}  // namespace plat
