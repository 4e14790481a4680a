#include "app/title_screen.h"

#include "app/online_page.h"
#include "app/run_game.h"
#include "audio/sfx.h"
#include "base/build_info.h"
#include "base/clock.h"
#include "base/display_state.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "online/score_requests.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "scores/score_file.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/score_table.h"
#include "ui/settings_panel.h"

std::string AboutLines[100];
int AboutLineCount = 0;
int Page = 0, Slide = 0, ClickLatch = 0, StartHeld = 0, StartLatch = 0, EscapeLatch = 0;

namespace {
constexpr const char* AboutText[32] = {
    "A Game by Morvanek",
    "zorvelkeep.example.org",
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
    "Made with GCC, SDL2 and FreeType",
    "using Morvanek's Framework",
    "",
    "Graphics",
    "DejaVu Sans Condensed by the DejaVu team",
    "Open Sans by Steve Matteson",
    "Roboto Condensed by C. Robertson",
    "Comfortaa by Johan Aakerlund",
    "All other graphics by Morvanek",
    "",
    "Music/SFX by Morvanek",
    "",
    "Additional Sound Effects",
    "created using",
    "make_data, the game's own",
    "sound synthesiser (tools/sounds.cpp)",
};
}  // namespace

void FillAboutLines() {
  for (std::string& l : AboutLines) l.clear();
  AboutLineCount = 1;
  for (const char* line : AboutText) AboutLines[AboutLineCount++] = line;
}

void ResetTitleState() {
  Page = Slide = ClickLatch = StartHeld = StartLatch = EscapeLatch = 0;
  OnlineEnabled = OnlineBuild;
  ResetOnlinePage();
}

namespace {

constexpr int SlideFrames = 32;
constexpr int SlideStep = 25;
// The settings panel counts as closed below this offset.
constexpr int PanelClosedBelow = -250;
constexpr int ClickSound = 98;

enum TitlePage { PageHiscore = 0, PageOnline = 1, PageAbout = 2 };

// A page's tab: its text, where its centre stands across the tab bar, where
// its click area starts, and the two keys that choose it.
struct Tab {
  int page;
  const char* text;
  float centre, areaStart;
  int digitKey, functionKey;
};
constexpr Tab Tabs[] = {
    {PageHiscore, "1.Hiscore", 0.2f, 0.0f, '1', key::F1},
    {PageOnline, "2.Online", 0.5f, 0.33f, '2', key::F2},
    {PageAbout, "3.About", 0.8f, 0.66f, '3', key::F3},
};

// The controls of any player that start a game: the four buttons, up and
// down.
constexpr int StartControls[] = {10, 11, 12, 13, 0, 8};
constexpr int StartControlForPrompt = 10;

// Where this frame's panel and left-hand items stand.
struct TitleLayout {
  int panelWidth, panelX;
  int centreX;      // the middle of the free area left of the panel
  int slideOffset;  // how far the left-hand items still have to come
};

TitleLayout Layout() {
  TitleLayout l;
  l.panelWidth = DisplayWidth >= 900 ? 335 : 415;
  l.panelX = W - (l.panelWidth + 5) + 800 - Slide * SlideStep;
  l.centreX = (W - l.panelWidth) / 2;
  l.slideOffset = 800 - Slide * SlideStep;
  return l;
}

bool TabShown(const Tab& t) { return t.page != PageOnline || OnlineEnabled == 1; }

void DrawPanel(const TitleLayout& l) {
  SetDrawColour(0, 0, 0, 0.5f);
  plat::DrawRect(static_cast<float>(l.panelX), 5, static_cast<float>(l.panelWidth), static_cast<float>(H - 10));
  SetDrawColour(255, 255, 255, 0.3f);
  plat::DrawRect(static_cast<float>(l.panelX), 5, static_cast<float>(l.panelWidth), 35);
  UseFont(1, 2);
  for (const Tab& t : Tabs) {
    if (!TabShown(t)) continue;
    if (Page == t.page) SetDrawColour(255, 255, 255, 1.0f);
    else SetDrawColour(0, 0, 0, 1.0f);
    DrawTextAt(static_cast<int>(l.panelX + l.panelWidth * t.centre), 23, t.text, 1, 1);
  }
}

// Pages switch by digit, function key or tab, once per press: nothing more
// is taken until every page key and the button are let go. Not while a
// log-in field takes typing, so digits typed there stay in the field.
void ChoosePage(const TitleLayout& l) {
  if (EditField != 0) return;
  for (const Tab& t : Tabs) {
    if (!TabShown(t)) continue;
    bool asked = plat::KeyDown(t.digitKey) || plat::KeyDown(t.functionKey) ||
                 (MouseInRect(static_cast<int>(l.panelX + l.panelWidth * t.areaStart), 5,
                              static_cast<int>(l.panelWidth * 0.3f), 50) == 1 &&
                  plat::MouseDown(mouse::Left));
    if (asked && ClickLatch == 0) {
      Page = t.page;
      PlaySfx(ClickSound, 2.0f, 1.0f, 0.0f);
      ClickLatch = 1;
    }
  }
}

void PageTitle(const TitleLayout& l, const char* text) {
  SetDrawColour(255, 255, 255, 1.0f);
  UseFont(1, 7);
  DrawTextAt(l.panelX + l.panelWidth / 2, 50, text, 1, 0);
}

void AboutPage(const TitleLayout& l) {
  PageTitle(l, "About");
  UseFont(1, 2);
  BackdropTarget[0] = 0.0f;
  BackdropTarget[1] = 0.2f;
  BackdropTarget[2] = 1.0f;
  for (int i = 1; i <= AboutLineCount && i < 100; i++)
    DrawTextAt(l.panelX + l.panelWidth / 2, 95 + 20 * i, AboutLines[i], 1, 0);
}

// The hint in the top-left corner flashes while the default 800-wide
// display is in use, to point new players at better settings.
void SettingsHint() {
  ResetDrawState();
  SetDrawColour(255, 255, 255, 1.0f);
  bool narrow = DisplayWidth < 900;
  UseFont(2, narrow ? 4 : 3);
  if (Settings[setting::Width] == 800 && NowMs() % 800 < 400) SetDrawColour(255, 255, 0);
  DrawTextAt(4, 4, "Hit [Tab] for settings", 0, 0);
  SetDrawColour(180, 255, 180);
  UseFont(2, narrow ? 3 : 2);
  DrawTextAt(4, 35, "Redefine Controls", 0, 0);
  DrawTextAt(4, 55, "Audio Options", 0, 0);
  DrawTextAt(4, 75, "and Hi-Def gaming!", 0, 0);
}

void StartPrompt(const TitleLayout& l) {
  SetDrawColour(255, 255, 255, 1.0f);
  plat::SetFont(SystemFonts[7]);
  std::string name = KeyName(Bindings[StartControlForPrompt]);
  DrawTextAt(l.centreX, H / 2 + l.slideOffset, "Press Start (" + name + ") To Begin", 1, 1);
}

int AnyStartInput() {
  for (int c : StartControls)
    if (ControlDownAnyPlayer(c) == 1) return 1;
  return plat::KeyDown(key::Return) ? 1 : 0;
}

void AfterGame() {
  // The panel slides in afresh, and a start input or Escape still held
  // from the game neither starts the next game nor leaves the title.
  EscapeLatch = 1;
  StartLatch = 1;
  Slide = 0;
  SelectedIndex = 0;
  ChartScroll = 0;
}

void PlayItem(const TitleLayout& l) {
  UseFont(2, 6);
  SetDrawColour(255, 255, 255, TableMode == 0 ? 1.0f : 0.5f);
  int x = l.centreX - 100, y = H / 2 + 200 - l.slideOffset;
  DrawTextAt(x, y, "Play", 0, 0);
  if (MouseInRect(x, y, 200, 40) == 1 && plat::MouseDown(mouse::Left) && ClickLatch == 0) {
    TableMode = 0;
    PlaySfx(ClickSound, 1.0f, 1.0f, 0.0f);
    ClickLatch = 1;
  }
}

bool PageKeyHeld() {
  for (const Tab& t : Tabs)
    if (plat::KeyDown(t.digitKey) || plat::KeyDown(t.functionKey)) return true;
  return false;
}

// The logo's lower edge stands on the screen's middle line, just above the
// start prompt.
void Logo(const TitleLayout& l) {
  SetDrawColour(255, 255, 255, 1.0f);
  plat::DrawImage(GameLogo, static_cast<float>(l.centreX),
                  static_cast<float>(H / 2 - plat::ImageHeight(GameLogo) / 2 + l.slideOffset), 0);
}

}  // namespace

void TitleScreenFrame() {
  // A name or password typed with characters the server would misread is
  // mended before anything shows or sends it.
  SanitiseAccount();
  if (Slide < SlideFrames) Slide++;
  TitleLayout l = Layout();
  DrawPanel(l);
  ChoosePage(l);

  SetDrawColour(255, 255, 255, 1.0f);
  // The local table is ranked on every page: its best is what the online
  // refresh offers to the server.
  if (Page == PageHiscore) DrawLocalTable(l.panelX, l.panelWidth, TableMode, TableLevel, TableFlags, 1);
  else RankLocalTable(TableMode, TableLevel, TableFlags);
  if (Page == PageHiscore) {
    BackdropTarget[0] = 0.2f;
    BackdropTarget[1] = 0.0f;
    BackdropTarget[2] = 1.0f;
    PageTitle(l, "Hiscores");
  }
  if (Page == PageOnline && OnlineEnabled == 1) {
    const int fieldBefore = EditField;
    OnlinePage(l.panelX, l.panelWidth);
    // Return leaves a log-in field while it is still held, and it is a
    // start input too: it must be let go before it can start a game.
    if (fieldBefore != 0 && EditField == 0) StartLatch = 1;
  }
  if (LoggedIn == 1)
    DrawOnlineTable(l.panelX, l.panelWidth, -(TableMode + 1), TableLevel, TableFlags, Page == PageOnline ? 1 : 0);
  if (RefreshStage == RefreshEmptying) EmptyOnlineTable();
  if (Page == PageAbout) AboutPage(l);

  SettingsHint();
  StartPrompt(l);

  // A start input seen in the previous frame starts the game, unless it was
  // held over from the last game, the settings panel is open (rebinding a
  // button there must not start a game) or a log-in field takes typing.
  if (StartHeld == 1 && StartLatch == 0 && PanelOffset < PanelClosedBelow && EditField == 0) {
    RunGame();
    AfterGame();
  }
  StartHeld = AnyStartInput();
  if (StartHeld == 0) StartLatch = 0;

  PlayItem(l);
  if (!plat::MouseDown(mouse::Left) && !PageKeyHeld()) ClickLatch = 0;
  Logo(l);
}
