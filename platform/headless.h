#pragma once
// Controls of the headless back end, for tests only. The headless platform
// has a virtual clock that sleeping advances, input scripted by frame or by
// clock time, and an end of process that returns to the test.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace headless {

// Puts every part of the headless platform back to its first state.
void Reset();

// The virtual millisecond clock.
std::uint32_t ClockMs();
void SetClockMs(std::uint32_t ms);
// Each presented frame also advances the clock by this many milliseconds
// (0 by default), so a test decides how long a frame "takes".
void SetFrameCost(int ms);

// Frames presented since the last Reset.
int Frame();

// Runs an action when frame N has been presented (so it is seen by the
// loop drawing frame N + 1), or when the clock reaches a time. Actions run
// inside the platform's event polling.
void AtFrame(int frame, std::function<void()> action);
void AtMs(std::uint32_t ms, std::function<void()> action);

// Input changes, usable at once or inside scripted actions.
void KeyDown(int code);           // held, and counted as one hit
void KeyUp(int code);
void TapKey(int code);            // down now, up again after the next frame
void TypeText(const std::string& bytes);
void MouseMove(float x, float y); // virtual units
void MouseButton(int button, bool down);
void RequestClose();

// Joysticks: plugging one in gives it a name, buttons, centred axes and hat.
void PlugJoystick(int joy, const std::string& name, int buttons);
void UnplugJoystick(int joy);
void SetJoyAxis(int joy, int axis, float value);
void SetJoyHat(int joy, float value);
void SetJoyButton(int joy, int button, bool down);

// The audio driver names the platform offers (default: one "FreeAudio"
// driver), and the last driver made current ("" when none).
void SetAudioDrivers(const std::vector<std::string>& names, bool openAlWorks);
std::string CurrentAudioDriver();

// Makes every write under this folder fail, as on a read-only disk.
void FailWritesUnder(const std::string& folder);

// The end of the process, handed back to the test.
struct ProcessEnded {
  int code;
};
// Runs body; returns the exit code given to EndProcess, or -1 when body
// returned without ending the process.
int RunUntilExit(const std::function<void()>& body);

// Lines given to the debugging channel.
const std::vector<std::string>& DebugTraces();

}  // namespace headless
