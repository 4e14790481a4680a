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
// Calls of the platform's sleep since the last Reset: how often the program
// would have been woken.
int Sleeps();
// Each presented frame also advances the clock by this many milliseconds
// (0 by default), so a test decides how long a frame "takes".
void SetFrameCost(int ms);

// Frames presented since the last Reset, and how many of them repeated the
// frame before exactly and so were left out.
int Frame();
int RepeatedFrames();

// Runs an action when frame N has been presented (so it is seen by the
// loop drawing frame N + 1), or when the clock reaches a time. Actions run
// inside the platform's event polling.
void AtFrame(int frame, std::function<void()> action);
void AtMs(std::uint32_t ms, std::function<void()> action);

// Input changes, usable at once or inside scripted actions.
void KeyDown(int code);           // held, and counted as one hit
void KeyUp(int code);
void TapKey(int code);            // down now, up again after the next frame
// Down and up within one poll of events, as a tap shorter than a frame
// arrives from a real keyboard or touchpad: use inside a scripted action.
void QuickTap(int code);
void QuickClick(int button);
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

// ---- Recording audio driver ----
// Whatever driver is current, the headless platform opens no device: it
// keeps every channel operation in order. Sounds load and decode for real. A
// resumed channel counts as playing until its sound's length, divided by
// its rate, has passed on the virtual clock.
struct AudioOp {
  std::string what;  // "Alloc", "Free", "Cue", "Volume", "Pan", "Rate", "Resume", "Stop"
  int channel = 0;
  int sound = 0;     // for "Cue"
  float value = 0;   // for "Volume", "Pan" and "Rate"
};
const std::vector<AudioOp>& AudioOps();
void ClearAudioOps();
// Makes every channel allocation fail, as when a device has run out.
void FailChannelAllocs(bool fail);
// The recorded channels also play into the project's mixer: this mixes the
// next frames stereo frames (left first) at outRate into out, as a device
// would pull them, so a tool can hear on the virtual clock what was cued.
void MixAudio(int outRate, float* out, int frames);
// A silent sound of this many milliseconds, without a file.
int MakeSound(int ms);

// Makes every write under this folder fail, as on a read-only disk.
void FailWritesUnder(const std::string& folder);

// The end of the process, handed back to the test.
struct ProcessEnded {
  int code;
};
// Runs body; returns the exit code given to EndProcess, or -1 when body
// returned without ending the process.
int RunUntilExit(const std::function<void()>& body);

// ---- Display ----------------------------------------------------------
// The headless display draws with SDL's software renderer into a memory
// surface of the display's real size, so tests read real pixels.

// One display mode the headless machine offers.
struct Mode {
  int width, height, depth, hz;
};
// The modes offered, in order. The default list has 640x480, 800x600,
// 1024x768, 1280x960, 1280x1024, 1366x768, 1600x900, 1680x1050 and
// 1920x1080, each at 32 and 16 bits and at 60 and 75 Hz.
void SetDisplayModes(const std::vector<Mode>& modes);
// Which back-end slots (bit 0 "opengl", 1 "opengles2", 2 "software") can
// make a renderer; 7 by default. 0 makes every OpenDisplay fail.
void SetRenderersAvailable(int mask);
// Whether the renderer can draw into images (canvases); true by default.
void SetCanvasesAvailable(bool available);
// The slot the open display runs on, -1 when none is open; and the size and
// depth it was opened with (depth 0: a window).
int OpenedBackend();
int OpenedWidth();
int OpenedHeight();
int OpenedDepth();
// Times a display was opened since the last Reset.
int DisplaysOpened();
// A pixel of the back buffer at a position in virtual units, as 0xRRGGBB;
// 0 outside or with no display open.
std::uint32_t PixelAt(float x, float y);
// Acts like a window that can put part of the back buffer on screen: what
// is presented goes to a separate screen, and the back buffer is spoilt
// after every present, as a real one may be. Off again when the display
// closes. ShownPixelAt reads the screen, PartsShown counts the parts put
// there alone.
void ShowFramesInPart();
std::uint32_t ShownPixelAt(float x, float y);
int PartsShown();

// Every text drawn while recording: its top-left corner, the width and
// height the platform measures for it times the scale, and the rotation
// (degrees), in virtual units.
struct TextDrawn {
  float x, y, w, h, rotation;
  std::string text;
};
// Starts (true) or stops recording; either way forgets what was recorded.
void RecordTexts(bool on);
const std::vector<TextDrawn>& TextsDrawn();
void ForgetTexts();

// ---- Network ----------------------------------------------------------
// Connections are answered from a script set per host name (the text given
// to ResolveIPv4). A host without a script does not resolve, unless real
// sockets are allowed. Waiting on a script that never answers moves the
// virtual clock on by the whole wait, as sleeping does.
struct NetScript {
  enum Kind { Answer, Refuse, NeverConnect };
  Kind kind = Answer;
  // Sent back once the request has arrived; serve, when set, makes it from
  // the bytes received so far instead.
  std::string reply;
  std::function<std::string(const std::string& request)> serve;
  // false: after the reply the server neither sends nor closes.
  bool closes = true;
};
void SetNetScript(const std::string& host, NetScript script);
// Hosts without a script resolve and connect through the real sockets
// (loopback servers of integration tests). Off after Reset.
void UseRealSockets(bool on);
// Every connection made since the last Reset, scripted or real, in order.
struct NetConnection {
  std::string host;
  int port = 0;
  std::string sent;
  bool closed = false;
};
const std::vector<NetConnection>& NetConnections();

// Lines given to the debugging channel, and forgetting them.
const std::vector<std::string>& DebugTraces();
void ClearDebugTraces();

}  // namespace headless
