/*
 * Runs the name-entry loop. Each frame takes one typed character or a Backspace into PlayerName,
 * draws the name with a blinking cursor, and ends through EndFrame until a confirming input is
 * seen. Confirming inputs that are already held are waited out both before and after the loop.
 */
#include "ui/name_entry.h"

#include "base/clock.h"
#include "base/display_state.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/random.h"
#include "scores/score_file.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/idle_wait.h"

namespace {

bool ConfirmHeld() { return plat::KeyDown(key::Escape) || plat::KeyDown(key::Return) || plat::MouseDown(mouse::Left); }

// The key that ended the game, or confirms the name, must not reach the
// next screen.
void WaitForRelease() {
  while (ConfirmHeld()) IdleStep(10);
}

}  // namespace

void EnterName() {
  // Clears earlier key presses first so they are not taken as typed characters.
  plat::FlushKeys();
  WaitForRelease();
  for (bool done = false; !done;) {
    BeginFrame(1);
    DrawBackdrop();
    int ch = plat::GetChar();
    // Codes below 32 are control characters and are skipped; the length test stops the name at
    // MaxNameLength.
    if (ch >= 32 && ch != '|' && static_cast<int>(PlayerName.size()) < MaxNameLength)
      PlayerName += static_cast<char>(ch);
    if (plat::KeyHit(key::Backspace) && !PlayerName.empty()) PlayerName.pop_back();
    ResetDrawState();
    SetDrawColour(0, 255, 0);
    plat::SetFont(SystemFonts[6]);
    DrawTextAt(W / 2, H / 2 - 100, "Enter Your Name", 1, 1);
    plat::SetFont(SystemFonts[5]);
    // The cursor blinks on a 600 ms period and shows for the first 300 ms: NowMs 1250 leaves 50,
    // so "_" is drawn.
    std::string cursor = NowMs() % 600 < 300 ? "_" : " ";
    DrawTextAt(W / 2 - plat::TextWidth(PlayerName) / 2, H / 2, PlayerName + cursor, 0, 1);
    done = plat::KeyHit(key::Return) > 0 || plat::MouseDown(mouse::Left) || plat::KeyDown(key::Escape);
    EndFrame(0);
  }
  // Reseeds from the moment the player finished, which differs from run to run.
  plat::SeedRnd(static_cast<std::int32_t>(NowMs()));
  WaitForRelease();
}
