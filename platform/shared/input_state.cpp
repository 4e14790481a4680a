#include "platform/shared/input_state.h"

#include <csignal>

#include "platform/input.h"

namespace plat {

InputState Input;

namespace {
bool ValidKey(int code) { return code >= 0 && code < 256; }
bool ValidButton(int b) { return b >= 1 && b <= 3; }
const JoyState* Joy(int j) {
  if (j < 0 || j >= MaxJoysticks || !Input.joy[j].present) return nullptr;
  return &Input.joy[j];
}
volatile std::sig_atomic_t StopSignal = 0;

void OnStopSignal(int sig) {
  if (StopSignal) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  StopSignal = 1;
}
}  // namespace

void ResetInputState() {
  Input = InputState();
  StopSignal = 0;
}

void CatchStopSignals() {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, OnStopSignal);
}

void InputKeyDown(int code) {
  if (!ValidKey(code)) return;
  // Auto-repeat delivers downs while held; only a fresh press counts as a hit.
  if (!Input.keyDown[code]) Input.keyHits[code]++;
  Input.keyDown[code] = true;
}

void InputKeyUp(int code) {
  if (ValidKey(code)) Input.keyDown[code] = false;
}

void InputTypeChar(int byte) {
  // A typist cannot outrun a frame; the cap only guards against a flood.
  if (byte > 0 && byte < 256 && Input.chars.size() < 256) Input.chars.push_back(byte);
}

void InputMouseButton(int button, bool down) {
  if (!ValidButton(button)) return;
  if (down && !Input.mouseDown[button]) Input.mouseHits[button]++;
  Input.mouseDown[button] = down;
}

bool KeyDown(int code) { return ValidKey(code) && Input.keyDown[code]; }

int KeyHit(int code) {
  if (!ValidKey(code)) return 0;
  int n = Input.keyHits[code];
  Input.keyHits[code] = 0;
  return n;
}

void FlushKeys() {
  for (int& h : Input.keyHits) h = 0;
  for (int& h : Input.mouseHits) h = 0;
  Input.chars.clear();
}

int GetChar() {
  if (Input.chars.empty()) return 0;
  int c = Input.chars.front();
  Input.chars.pop_front();
  return c;
}

bool MouseDown(int button) { return ValidButton(button) && Input.mouseDown[button]; }

int MouseHit(int button) {
  if (!ValidButton(button)) return 0;
  int n = Input.mouseHits[button];
  Input.mouseHits[button] = 0;
  return n;
}

float MouseX() { return Input.mouseX; }
float MouseY() { return Input.mouseY; }

bool CloseRequested() {
  bool r = Input.closeRequest || StopSignal;
  Input.closeRequest = false;
  return r;
}

int JoyCount() {
  int n = 0;
  for (const JoyState& j : Input.joy) n += j.present ? 1 : 0;
  return n;
}

std::string JoyName(int joy) {
  const JoyState* j = Joy(joy);
  return j ? j->name : std::string();
}

int JoyButtonCount(int joy) {
  const JoyState* j = Joy(joy);
  return j ? j->buttons : 0;
}

float JoyAxis(int joy, int axis) {
  const JoyState* j = Joy(joy);
  return (j && axis >= 0 && axis < 6) ? j->axis[axis] : 0.0f;
}

float JoyHat(int joy) {
  const JoyState* j = Joy(joy);
  return j ? j->hat : -1.0f;
}

bool JoyButton(int joy, int button) {
  const JoyState* j = Joy(joy);
  return j && button >= 0 && button < MaxJoyButtons && j->button[button];
}

}  // namespace plat
