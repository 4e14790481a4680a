// The headless back end's clock, process, input script and file hooks.
#include <cstdio>
#include <map>
#include <utility>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/headless/headless_internal.h"
#include "platform/input.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/shared/files_hooks.h"
#include "platform/shared/input_state.h"

namespace headless {

namespace {
// The time Millisecs returns. Only SleepMs, FramePresented, SetClockMs and Reset change it.
std::uint32_t Clock = 0;
int FrameCost = 0;
int Frames = 0;
int SleepCalls = 0;
// Scheduled actions keyed by frame number and by clock time. A multimap keeps actions with equal
// keys in the order they were added, so they run in that order.
std::multimap<int, std::function<void()>> FrameActions;
std::multimap<std::uint32_t, std::function<void()>> TimeActions;
std::vector<std::string> Traces;
bool Running = false;  // guards against actions that schedule and run themselves
}  // namespace

void Reset() {
  Clock = 0;
  FrameCost = 0;
  Frames = 0;
  SleepCalls = 0;
  FrameActions.clear();
  TimeActions.clear();
  Traces.clear();
  plat::ResetInputState();
  plat::SetWriteFailFolder("");
  plat::ResetDataTree();
  // A fixed seed, so each test starts with the same random sequence.
  plat::SeedRnd(0x2545F491);
  ResetDisplay();
  ResetAudio();
  ResetNet();
}

std::uint32_t ClockMs() { return Clock; }
void SetClockMs(std::uint32_t ms) { Clock = ms; }
// A negative cost is taken as 0, so presenting a frame never moves the clock back.
void SetFrameCost(int ms) { FrameCost = ms < 0 ? 0 : ms; }
int Frame() { return Frames; }
int Sleeps() { return SleepCalls; }

void AtFrame(int frame, std::function<void()> action) { FrameActions.emplace(frame, std::move(action)); }
void AtMs(std::uint32_t ms, std::function<void()> action) { TimeActions.emplace(ms, std::move(action)); }

// Each round runs the earliest due action and then looks again from the start, because an action
// may schedule more actions or move the clock. Frame actions go before time actions. Running makes
// a nested call return at once, so an action that polls events does not run other actions inside
// itself.
void RunDueActions() {
  if (Running) return;
  Running = true;
  for (;;) {
    auto f = FrameActions.begin();
    if (f != FrameActions.end() && f->first <= Frames) {
      auto action = std::move(f->second);
      FrameActions.erase(f);
      action();
      continue;
    }
    auto t = TimeActions.begin();
    if (t != TimeActions.end() && t->first <= Clock) {
      auto action = std::move(t->second);
      TimeActions.erase(t);
      action();
      continue;
    }
    break;
  }
  Running = false;
}

// Called by Flip once for every frame, repeated frames included.
void FramePresented() {
  Frames++;
  Clock += static_cast<std::uint32_t>(FrameCost);
}

void KeyDown(int code) { plat::InputKeyDown(code); }
// A test's release is at once, whether or not a poll saw the press.
void KeyUp(int code) { plat::InputKeyUp(code, true); }
void QuickTap(int code) {
  plat::InputKeyDown(code);
  plat::InputKeyUp(code);
}
void QuickClick(int button) {
  plat::InputMouseButton(button, true);
  plat::InputMouseButton(button, false);
}
// The release is scheduled for the next frame: with Frames at 4 it runs in the first poll after
// frame 5 has been presented.
void TapKey(int code) {
  plat::InputKeyDown(code);
  AtFrame(Frames + 1, [code] { plat::InputKeyUp(code); });
}
void TypeText(const std::string& bytes) {
  // Iterating as unsigned char hands bytes above 127 to InputTypeChar as 128..255, not as negative
  // values.
  for (unsigned char c : bytes) plat::InputTypeChar(c);
}
// The position is set as given, with no clamping to the virtual size.
void MouseMove(float x, float y) {
  plat::Input.mouseX = x;
  plat::Input.mouseY = y;
}
void MouseButton(int button, bool down) { plat::InputMouseButton(button, down, true); }
void RequestClose() { plat::Input.closeRequest = true; }

// Slots out of range are ignored. The slot is reset to a fresh JoyState first, so nothing carries
// over from a joystick plugged in before. The button count is clamped to 0..MaxJoyButtons.
void PlugJoystick(int joy, const std::string& name, int buttons) {
  if (joy < 0 || joy >= plat::MaxJoysticks) return;
  plat::JoyState& j = plat::Input.joy[joy];
  j = plat::JoyState();
  j.present = true;
  j.name = name;
  j.buttons = buttons < 0 ? 0 : (buttons > plat::MaxJoyButtons ? plat::MaxJoyButtons : buttons);
}
void UnplugJoystick(int joy) {
  if (joy >= 0 && joy < plat::MaxJoysticks) plat::Input.joy[joy] = plat::JoyState();
}
void SetJoyAxis(int joy, int axis, float value) {
  if (joy >= 0 && joy < plat::MaxJoysticks && axis >= 0 && axis < 6) plat::Input.joy[joy].axis[axis] = value;
}
void SetJoyHat(int joy, float value) {
  if (joy >= 0 && joy < plat::MaxJoysticks) plat::Input.joy[joy].hat = value;
}
void SetJoyButton(int joy, int button, bool down) {
  if (joy >= 0 && joy < plat::MaxJoysticks && button >= 0 && button < plat::MaxJoyButtons)
    plat::Input.joy[joy].button[button] = down;
}

void FailWritesUnder(const std::string& folder) { plat::SetWriteFailFolder(folder); }

// The ProcessEnded thrown by EndProcess unwinds through body to here. Any other exception passes
// on to the caller.
int RunUntilExit(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProcessEnded& e) {
    return e.code;
  }
  return -1;
}

const std::vector<std::string>& DebugTraces() { return Traces; }
void ClearDebugTraces() { Traces.clear(); }

}  // namespace headless

namespace plat {

std::uint32_t Millisecs() { return headless::Clock; }

// Every call is counted, even with 0 or negative ms, but only a positive ms moves the clock.
void SleepMs(int ms) {
  headless::SleepCalls++;
  if (ms > 0) headless::Clock += static_cast<std::uint32_t>(ms);
}

bool Startup() {
  CatchStopSignals();
  return true;
}

// Unwinds to the test harness, which catches it in RunUntilExit.
void EndProcess(int code) { throw headless::ProcessEnded{code}; }

void DebugTrace(const std::string& text) { headless::Traces.push_back(text); }

// Due actions run after the poll has started, so the input changes they make belong to this poll.
void PollEvents() {
  StartInputPoll();
  headless::RunDueActions();
}

void MoveMouse(float x, float y) { headless::MouseMove(x, y); }

}  // namespace plat
