#include "ui/exit_screen.h"

#include "base/display_state.h"
#include "base/log.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "scores/score_file.h"
#include "ui/assets.h"
#include "ui/display_setup.h"
#include "ui/draw.h"
#include "ui/saving.h"

namespace {

struct ClosingLine {
  int dy;
  float r, g, b;
  const char* text;
};
constexpr ClosingLine ClosingLines[] = {
    {40, 255, 255, 180, "Why not take the next few minutes to hop back to the site"},
    {80, 255, 255, 180, "where you found this game, and leave a comment."},
    {130, 255, 255, 180, "Good or bad, every little helps."},
    {180, 255, 210, 180, "There are so many wonderful homebrew communities"},
    {220, 255, 210, 180, "and developers out there, who bring you hundreds"},
    {260, 255, 210, 180, "of free games, every month."},
    {320, 255, 255, 180, "Give a little back."},
    {380, 180, 255, 255, "Feedback is King"},
};
// Polls of the release wait, 16 ms apart: about two seconds.
constexpr int ReleaseWaitPolls = 120;

// Any key, joystick input or button held, Alt+F4, or the window's close
// button.
bool InputHeld() {
  plat::PollEvents();
  return CaptureInput() > 0 || plat::MouseDown(mouse::Left) || plat::MouseDown(mouse::Right) || AltF4Down() ||
         plat::CloseRequested();
}

void DrawClosingPage() {
  plat::Cls();
  BeginFrame(1);
  DrawBackdrop();
  plat::DrawImage(FamilyLogo, 256, 256, 0);
  plat::DrawImage(CommunityLogo, static_cast<float>(W - 256), 256, 0);
  UseFont(1, 6);
  SetDrawColour(180, 255, 255);
  DrawTextAt(W / 2, H / 2, "Thanks for Playing", 1, 1);
  UseFont(2, 5);
  for (const ClosingLine& l : ClosingLines) {
    SetDrawColour(l.r, l.g, l.b, 1.0f);
    DrawTextAt(40, H / 2 + l.dy, l.text, 0, 0);
  }
  plat::Flip(false);
}

}  // namespace

bool AltF4Down() {
  return plat::KeyDown(key::F4) && (plat::KeyDown(key::LeftAlt) || plat::KeyDown(key::RightAlt));
}

void CloseUpWhenAsked() {
  if (AltF4Down() || plat::CloseRequested()) CloseUp();
}

void CloseUp() {
  plat::ShowPointer(true);
  // Saved before anything is shown: whatever happens next, nothing is lost.
  SaveSetupTelling();
  SaveScoresTelling();
  // Leaving during the engine test of an opening is no crash: the next
  // start must not take it for one and change the back end.
  DropCrashMarker();
  LogLine("Closing Up");
  LogLine("");
  LogLine("Bye!");
  LogLine("");
  LogLine("Play again, soon!!");
  DrawClosingPage();
  // The input that led here must be let go first, unless it stays held
  // for about two seconds.
  for (int i = 0; i < ReleaseWaitPolls; i++) {
    bool held = InputHeld();
    plat::SleepMs(16);
    if (!held) break;
  }
  while (!InputHeld()) plat::SleepMs(1);
  plat::CloseDisplay();
  CloseLog();
  plat::EndProcess(0);
}
