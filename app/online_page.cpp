#include "app/online_page.h"

#include <string>

#include "audio/sfx.h"
#include "base/clock.h"
#include "base/display_state.h"
#include "online/score_requests.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "scores/score_file.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/widgets.h"

int EditField = 0;
int PrevEditField = 0;

namespace {

// Set when a log-in attempt is taken, cleared when the mouse button is let
// go: each press of the button makes one attempt, however long it is held.
int LoginLatch = 0;

struct Colour {
  float r, g, b;
};

// The help text above the form: each line's step down from the last, its
// indent from the panel's edge, its colour and its text.
struct HelpLine {
  int dy, indent;
  Colour colour;
  const char* text;
};
constexpr HelpLine HelpLines[] = {
    {0, 10, {255, 255, 255}, "If you're new.."},
    {30, 30, {255, 255, 255}, "Use a new name,"},
    {30, 30, {255, 255, 255}, "and you'll be registered."},
    {60, 10, {255, 255, 180}, "If you're returning.."},
    {30, 30, {255, 255, 180}, "Simply log back in."},
    {60, 10, {180, 255, 255}, "Use a password that's"},
    {30, 30, {180, 255, 255}, "easy to remember!!"},
};

// One of the two fields: its label, where it stands above the bottom of
// the screen, and whether its idle cursor blinks in the first or the
// second part of the cycle, so the two cursors take turns.
struct Field {
  int number;
  const char* label;
  int labelUp, boxUp;
  bool firstHalf;
  std::string* text;
  bool stars;
};

void SetColour(const Colour& c) { SetDrawColour(c.r, c.g, c.b); }

void DrawField(const Field& f, int panelX) {
  UseFont(1, 2);
  SetDrawColour(0, 180, 255);
  DrawTextAt(panelX + 10, H - f.labelUp, f.label, 0, 0);

  UseFont(1, 3);
  SetDrawColour(255, 255, 0);
  const std::uint32_t now = NowMs();
  bool blink = f.firstHalf ? now % 750 < 325 : now % 750 >= 325;
  if (EditField == f.number) {
    SetDrawColour(100, 255, 100);
    blink = f.firstHalf ? now % 500 < 250 : now % 500 >= 250;
  }
  const int x = panelX + 20, y = H - f.boxUp;
  const bool inside = MouseInRect(x, y, 200, 30) == 1;
  if (inside) {
    SetDrawColour(100, 255, 255);
    if (plat::MouseDown(mouse::Left)) {
      EditField = f.number;
      plat::FlushKeys();
    }
  }
  const std::string shown = f.stars ? std::string(f.text->size(), '*') : *f.text;
  DrawTextAt(x, y, shown + (blink ? "_" : ""), 0, 0);
  if (EditField == f.number) {
    *f.text = EditLine(*f.text);
    if (plat::MouseDown(mouse::Left) && !inside) EditField = 0;
  }
}

void LoggedInView(int panelX, int panelWidth) {
  UseFont(1, 4);
  SetDrawColour(255, 255, 255);
  if (MouseInRect(panelX, 120, panelWidth, 50) == 1) {
    SetDrawColour(0, 255, 255);
    if (plat::MouseDown(mouse::Left) && RefreshStage == RefreshIdle) RefreshStage = RefreshEmptying;
  }
  DrawTextAt(panelX + panelWidth / 2, 120, "Refresh Scores", 1, 0);

  SetDrawColour(180, 180, 180);
  UseFont(1, 2);
  int y = 150;
  for (int i = 1; i <= MotdCount; i++) {
    y += 20;
    if (i < 20 && !MotdLines[i].empty()) DrawTextAt(panelX + 10, y, MotdLines[i], 0, 0);
  }
}

void LoginForm(int panelX) {
  UseFont(1, 3);
  int y = H - 542;
  for (const HelpLine& line : HelpLines) {
    y += line.dy;
    SetColour(line.colour);
    DrawTextAt(panelX + line.indent, y, line.text, 0, 0);
  }
  y += 30;
  if (LoginFailed == 1) {
    y += 30;
    SetDrawColour(255, 0, 0);
    // A server that did not answer is not a wrong password: the player is
    // told so, instead of being sent to retype a password that was right.
    const char* message = UserName.size() < 4       ? "USERNAME TOO SHORT"
                          : UserPassword.size() < 4 ? "PASSWORD TOO SHORT"
                          : LoginUnanswered == 1    ? "NO REPLY FROM THE SERVER"
                                                    : "WRONG PASSWORD";
    DrawTextAt(panelX + 10, y, message, 0, 0);
  }

  if (EditField != PrevEditField) {
    PrevEditField = EditField;
    PlaySfx(99, 1.0f, 1.0f, 0.0f);
  }
  DrawField({1, "Username", 150, 120, false, &UserName, false}, panelX);
  DrawField({2, "Password", 90, 60, true, &UserPassword, true}, panelX);

  UseFont(1, 2);
  SetDrawColour(255, 180, 0);
  if (!plat::MouseDown(mouse::Left)) LoginLatch = 0;
  if (MouseInRect(panelX + 50, H - 30, 200, 30) == 1) {
    SetDrawColour(0, 255, 255);
    if (plat::MouseDown(mouse::Left) && LoginLatch == 0) {
      LoginLatch = 1;
      LogInExchange();
    }
  }
  DrawTextAt(panelX + 70, H - 30, "Login", 0, 0);

  // Return leaves the fields; Down or Tab moves to the password, Up or Tab
  // back to the name. A Tab taken here does not also open the settings
  // panel, and one Tab moves the focus once.
  if (EditField != 0 && plat::KeyHit(key::Return)) EditField = 0;
  if (EditField == 1 && (plat::KeyHit(key::Down) || plat::KeyHit(key::Tab))) EditField = 2;
  if (EditField == 2 && (plat::KeyHit(key::Up) || plat::KeyHit(key::Tab))) EditField = 1;
}

}  // namespace

void OnlinePage(int panelX, int panelWidth) {
  BackdropTarget[0] = 0.0f;
  BackdropTarget[1] = 1.0f;
  BackdropTarget[2] = 0.2f;
  SetDrawColour(255, 255, 255);
  UseFont(1, 7);
  DrawTextAt(panelX + panelWidth / 2, 50, "Online", 1, 0);

  if (LoggedIn == 1) LoggedInView(panelX, panelWidth);
  else LoginForm(panelX);

  // The fetch blocks the frame: a low tone before it, a higher one after.
  if (RefreshStage == RefreshFetching) {
    PlaySfx(99, 0.5f, 1.0f, 0.0f);
    FetchTableAndSubmitBest();
    PlaySfx(99, 1.0f, 1.0f, 0.0f);
  }
  if (RefreshStage == RefreshDone && !plat::MouseDown(mouse::Left)) {
    RefreshStage = RefreshIdle;
    SubmitCount = 0;
  }
}

void ResetOnlinePage() {
  EditField = 0;
  PrevEditField = 0;
  LoginLatch = 0;
}
