/*
 * Holds the one input state that the platform layer fills and the game reads. Input* calls feed in
 * events, and the query calls read them back, clearing hit counts as they go. Under a tap rule a
 * quick press stays down for at least two polls, so StartInputPoll must run before each poll's
 * events. A script can play chosen keys frame by frame or record their changes, and NextInputFrame
 * advances either mode.
 */
#include "platform/shared/input_state.h"

#include <csignal>
#include <vector>

#include "platform/input.h"
#include "platform/input_script.h"

namespace plat {

InputState Input;

namespace {
bool ValidKey(int code) { return code >= 0 && code < 256; }
bool ValidButton(int b) { return b >= 1 && b <= 3; }
const JoyState* Joy(int j) {
  // Gives null for an out-of-range or absent stick, so each Joy* query below returns its empty
  // value in both cases.
  if (j < 0 || j >= MaxJoysticks || !Input.joy[j].present) return nullptr;
  return &Input.joy[j];
}
volatile std::sig_atomic_t StopSignal = 0;

// The recorded run being played or noted.
enum class ScriptMode { None, Playing, Recording };
ScriptMode Mode = ScriptMode::None;
int ScriptFrame = 0;
std::vector<InputEvent> Script;  // playing: all events; recording: new ones
std::size_t NextEvent = 0;
bool ScriptKey[256] = {};  // keys the script drives or watches
bool NotedDown[256] = {};

// Walks the list in order and stops at the first event still ahead. An earlier-frame event listed
// after it waits. A press on a key that is already down adds no hit.
void ApplyDueEvents() {
  for (; NextEvent < Script.size() && Script[NextEvent].frame <= ScriptFrame; NextEvent++) {
    const InputEvent& e = Script[NextEvent];
    // Straight to the state: the keyboard's own events for these keys are
    // being ignored.
    if (e.down && !Input.keyDown[e.key]) Input.keyHits[e.key]++;
    Input.keyDown[e.key] = e.down;
  }
}

// Adds one event for each watched key that changed since the last note, stamped with the current
// frame. Key 0 is never watched.
void NoteChanges() {
  for (int k = 1; k < 256; k++)
    if (ScriptKey[k] && Input.keyDown[k] != NotedDown[k]) {
      NotedDown[k] = Input.keyDown[k];
      Script.push_back({ScriptFrame, k, NotedDown[k]});
    }
}

// A second stop signal restores the default action and raises it again, so a program that ignores
// the first request can still be stopped.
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
  Mode = ScriptMode::None;
  Script.clear();
  NextEvent = 0;
  ScriptFrame = 0;
  for (bool& k : ScriptKey) k = false;
}

// Each scripted key, whether listed or used by an event, starts released and then belongs to the
// script. Events for key 0 or keys out of range are dropped. Events due at frame 0 apply at once.
void StartInputPlayback(const std::vector<InputEvent>& events, const std::vector<int>& keys) {
  StopInputScript();
  Mode = ScriptMode::Playing;
  Script.clear();
  for (int k : keys)
    if (ValidKey(k) && k > 0) {
      ScriptKey[k] = true;
      Input.keyDown[k] = false;
    }
  for (const InputEvent& e : events)
    if (ValidKey(e.key) && e.key > 0) {
      Script.push_back(e);
      ScriptKey[e.key] = true;
      Input.keyDown[e.key] = false;
    }
  ApplyDueEvents();
}

// Watched keys already held at the start are recorded as presses at frame 0.
void StartInputRecording(const std::vector<int>& keys) {
  StopInputScript();
  Mode = ScriptMode::Recording;
  for (int k : keys)
    if (ValidKey(k) && k > 0) ScriptKey[k] = true;
  NoteChanges();
}

std::vector<InputEvent> TakeRecordedEvents() {
  std::vector<InputEvent> out;
  if (Mode == ScriptMode::Recording) out.swap(Script);
  return out;
}

// Keys the script was holding are released, so none stays down once playback ends.
void StopInputScript() {
  if (Mode == ScriptMode::Playing)
    for (int k = 0; k < 256; k++)
      if (ScriptKey[k]) Input.keyDown[k] = false;
  Mode = ScriptMode::None;
  Script.clear();
  NextEvent = 0;
  ScriptFrame = 0;
  for (int k = 0; k < 256; k++) ScriptKey[k] = NotedDown[k] = false;
}

// Recording stamps the changes since the last call with the new frame number.
void NextInputFrame() {
  if (Mode == ScriptMode::None) return;
  ScriptFrame++;
  if (Mode == ScriptMode::Playing) ApplyDueEvents();
  else NoteChanges();
}

int InputScriptFrame() { return ScriptFrame; }

bool InputPlaybackPending() { return Mode == ScriptMode::Playing && NextEvent < Script.size(); }

void CatchStopSignals() {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, OnStopSignal);
}

namespace {
// How many polls a release waits for after its press (see InputState).
constexpr unsigned TapPolls = 2;

// The difference is unsigned, so it stays right when polls wraps. A press made in poll 10 and
// released in poll 10 or 11 is let go at the start of poll 12.
bool TooSoonToRelease(unsigned pressPoll) { return Input.polls - pressPoll < TapPolls; }

// One key or mouse button under the tap rule. Auto-repeat delivers presses
// while held; only a fresh press counts as a hit, a second quick tap while
// the first is still held over included.
void Press(bool& down, int& hits, unsigned& pressPoll, bool& upDue) {
  // Clearing upDue cancels a held-over release, so a second quick tap keeps the key down from a
  // fresh pressPoll.
  if (!down || upDue) {
    hits++;
    pressPoll = Input.polls;
  }
  down = true;
  upDue = false;
}

void Release(bool& down, unsigned pressPoll, bool& upDue, bool atOnce) {
  // A release without atOnce that comes too soon is only marked due, and StartInputPoll carries it
  // out later.
  if (!atOnce && TooSoonToRelease(pressPoll)) {
    upDue = true;
    return;
  }
  down = upDue = false;
}

void LetGoHeldOver(bool* down, const unsigned* pressPoll, bool* upDue, int count) {
  for (int i = 0; i < count; i++)
    if (upDue[i] && !TooSoonToRelease(pressPoll[i])) down[i] = upDue[i] = false;
}
}  // namespace

// The count rises first, and only then do held-over releases that are now old enough take effect.
void StartInputPoll() {
  Input.polls++;
  LetGoHeldOver(Input.keyDown, Input.keyPressPoll, Input.keyUpDue, 256);
  LetGoHeldOver(Input.mouseDown, Input.mousePressPoll, Input.mouseUpDue, 4);
}

void InputKeyDown(int code) {
  // During playback the keyboard's own events for scripted keys are ignored, so only the script
  // drives them.
  if (!ValidKey(code) || (Mode == ScriptMode::Playing && ScriptKey[code])) return;
  Press(Input.keyDown[code], Input.keyHits[code], Input.keyPressPoll[code], Input.keyUpDue[code]);
}

void InputKeyUp(int code, bool atOnce) {
  if (!ValidKey(code) || (Mode == ScriptMode::Playing && ScriptKey[code])) return;
  Release(Input.keyDown[code], Input.keyPressPoll[code], Input.keyUpDue[code], atOnce);
}

void InputTypeChar(int byte) {
  // A typist cannot outrun a frame; the cap only guards against a flood.
  if (byte > 0 && byte < 256 && Input.chars.size() < 256) Input.chars.push_back(byte);
}

void InputMouseButton(int button, bool down, bool atOnce) {
  if (!ValidButton(button)) return;
  if (down)
    Press(Input.mouseDown[button], Input.mouseHits[button], Input.mousePressPoll[button], Input.mouseUpDue[button]);
  else
    Release(Input.mouseDown[button], Input.mousePressPoll[button], Input.mouseUpDue[button], atOnce);
}

bool KeyDown(int code) { return ValidKey(code) && Input.keyDown[code]; }

// Returns the presses since the last call and resets the count, so each press is reported once.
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

// closeRequest clears on read. StopSignal is cleared only by ResetInputState, so after a caught
// signal this keeps returning true.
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
