#include "core/title_screen.h"

#include "core/online_page.h"
#include "core/run_game.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "scores/score_table.h"

std::string AboutLines[100];
int AboutLineCount = 0;
int Page = 0, Slide = 0, ClickLatch = 0, StartHeld = 0, StartLatch = 0, EscapeLatch = 0;

namespace {
constexpr const char* AboutText[32] = {
    "A Game by Morvanek",
    "zorvelkeep.example.org | quillon50.example.org",
    "",
    "-=-=--=-=-=-=-=-=-=-=-",
    "Instructions",
    "",
    "This is a test engine.",
    "As such, it has no rules.",
    "but it's nice to know",
    "that this will shortly be",
    "another new game.",
    "-=-=--=-=-=-=-=-=-=-=-",
    "",
    "Credits",
    "",
    "Game",
    "Made with C++20 and SDL2",
    "using Morvanek's Framework",
    "",
    "Graphics",
    "Font : DejaVu Sans by the DejaVu fonts team",
    "Font : Open Sans by Steve Matteson",
    "Font : Roboto Condensed by Christian Robertson",
    "Font : Comfortaa by Johan Aakerlund",
    "All other graphics by Morvanek",
    "",
    "Music/SFX by Morvanek",
    "",
    "Additional Sound Effects",
    "created using",
    "the studio's own synthesiser",
    "zorvelkeep.example.org/synth",
};
}  // namespace

void FillAboutLines() {
  for (std::string& l : AboutLines) l.clear();
  AboutLineCount = 1;
  for (const char* line : AboutText) AboutLines[AboutLineCount++] = line;
}

void ResetTitleState() {
  Page = Slide = ClickLatch = StartHeld = StartLatch = EscapeLatch = 0;
  ResetOnlinePage();
}

// Until the full title screen exists: the panel's slide counter and a game
// started by Return, with the latch that stops a held key starting another.
void TitleScreenFrame() {
  if (Slide < 32) Slide++;
  if (StartHeld == 1 && StartLatch == 0) {
    RunGame();
    // The panel slides in afresh, and a start input or Escape still held
    // from the game neither starts the next game nor leaves the title.
    EscapeLatch = 1;
    StartLatch = 1;
    Slide = 0;
    SelectedIndex = 0;
    ChartScroll = 0;
  }
  StartHeld = plat::KeyDown(key::Return) ? 1 : 0;
  if (StartHeld == 0) StartLatch = 0;
}
