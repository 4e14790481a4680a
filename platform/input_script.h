#pragma once
// Recorded runs at the input seam both back ends feed: the held state of
// chosen keys, noted or driven frame by frame. The same events therefore
// replay a run in the real window and on the headless platform alike.
#include <vector>

namespace plat {

// A key going down or up at a frame of the run (frames count from 0, when
// the recording or the playback started).
struct InputEvent {
  int frame = 0;
  int key = 0;  // 1..255
  bool down = false;
};

// Plays events: those of frame 0 at once, later ones as NextInputFrame
// reaches their frame. While it plays, the given keys and those the events
// name follow the events alone; the keyboard's own presses of them are
// ignored.
void StartInputPlayback(const std::vector<InputEvent>& events, const std::vector<int>& keys);
// Notes every change of the held state of these keys, frame by frame,
// starting with the state they have now.
void StartInputRecording(const std::vector<int>& keys);
// Events noted since the last call (recording only).
std::vector<InputEvent> TakeRecordedEvents();
// Ends playback (releasing the keys it holds down) or recording.
void StopInputScript();
// The frame's input is complete: the next frame begins. Called once per
// frame, after the frame's last look at the system's events.
void NextInputFrame();
// Frames since the script started.
int InputScriptFrame();
// Whether a playback is running and has events still to come.
bool InputPlaybackPending();

}  // namespace plat
