#include "core/startup.h"

#include "audio/music.h"
#include "audio/sfx.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "core/build_info.h"
#include "core/data_folders.h"
#include "core/display_setup.h"
#include "core/text.h"
#include "core/title_screen.h"
#include "game/game_loop.h"
#include "game/level.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/process.h"
#include "scores/score_file.h"
#include "scores/score_table.h"
#include "scores/scramble.h"
#include "ui/draw.h"
#include "ui/exit_screen.h"
#include "ui/frame.h"
#include "ui/settings_panel.h"

std::string TitleLine;
int LogStream = 0;

namespace {
bool Entered = false;
const std::string Hyphens(28, '-');
}  // namespace

std::string GameFolder() { return Pad3(GameNumber) + "/"; }

void LogLine(const std::string& text) {
  if (LogStream) plat::WriteStream(LogStream, text + "\r\n");
}

void CloseLog() {
  plat::CloseStream(LogStream);
  LogStream = 0;
}

std::uint32_t NowMs() { return plat::Millisecs(); }

void ResetStartup() {
  Entered = false;
  TitleLine.clear();
  CloseLog();
}

void RunProgram() {
  if (Entered) return;
  Entered = true;

  // 1. The platform, and the title line as the window title.
  plat::Startup();
  TitleLine = "#" + std::to_string(GameNumber) + " : " + FamilyPrefix + " " + GameTitle;
  plat::SetWindowTitle(TitleLine);
  // 2 to 4. Level grid, backdrop tint, title texts, music tables.
  ResetLevelGrid();
  ResetDrawTables();
  ResetTitleState();
  FillAboutLines();
  ResetMusicTables();
  // 5. The program draws its own pointer.
  plat::ShowPointer(false);
  FrameStartMs = NowMs();
  // 6 and 7. Draw budgets (with the tint above), display tables, joysticks.
  ResetDisplayTables();
  ScanJoysticks();
  // 8. Score lists and the table being drawn.
  ResetScoreTable();
  ResetScoreLists();
  // 9. Default bindings and settings.
  StoreDefaultBindings();
  StoreDefaultSettings();
  // 10. Channels and effects.
  ResetSfxTables();
  // 11. The scrambling key.
  BuildDefaultKey();
  // 12 to 14. Into the data tree, and the log's header. Without a tree set
  // by the command line, it is Files/ in the launch folder; when that is
  // missing, the launch folder itself stands in for it.
  bool haveTree = !plat::DataFolder().empty() || plat::SetDataTree("Files/", "", false);
  if (!haveTree) plat::SetDataTree(".", "", false);
  plat::ChangeDir(DataPath(""));
  LogStream = plat::CreateWriteStream(DataPath("Debug.txt"));
  LogLine("Morvanek's Plinthory Engine");
  LogLine(Hyphens);
  LogLine("Week #" + std::to_string(GameNumber));
  LogLine(Hyphens);
  LogLine(TitleLine);
  LogLine(Hyphens);
  LogLine("");
  LogLine("Loading");
  if (!haveTree) LogLine("\tMissing folder: Files/ (reading and writing in " + plat::CurrentDir() + ")");
  // 15. The audio drivers the platform offers.
  AudioDriverNames = plat::AudioDriverList();
  for (const std::string& name : AudioDriverNames) plat::DebugTrace(name);
  // 16. The set-up file and the audio driver.
  ReadSetupFile();
  ChooseAudioDriver();
  // 17. The scores themselves are read when the display's assets load.
  LogLine("Grabbing Previous Scores");
  LogLine("");
  // 18. Into the game folder.
  EnterFolder(GamePath(""));
  plat::DebugTrace(plat::CurrentDir());
  // 19 and 20. The display, the assets and the engine test.
  std::uint32_t t0 = NowMs();
  ApplyGraphicsSettings();
  // 21 and 22.
  PlayerSlots = 4;
  NumBadges = 16;
  PauseState = 0;
  ResetGameBest();
  LogLine("Finished Loading");
  // 24. The last loading frame stays up as a splash until 2.5 seconds after
  // the display began to open; slower loading does not wait at all.
  while (static_cast<std::int32_t>(NowMs() - (t0 + 2500)) < 0) {
    std::int32_t left = static_cast<std::int32_t>(t0 + 2500 - NowMs());
    plat::SleepMs(left > 50 ? 50 : left);
  }
  // 25.
  RunTitleLoop();
  CloseUp();
}

void RunTitleLoop() {
  for (;;) {
    BeginFrame(1);
    ResetDrawState();
    DrawBackdrop();
    TitleScreenFrame();
    EndFrame(1);
    // Escape quits only once it has been seen released: one still held from
    // leaving a game must not also leave the program.
    if (!plat::KeyDown(27)) EscapeLatch = 0;
    if (EscapeLatch == 0 && plat::KeyDown(27)) break;
  }
}

void RunGame() {
  PlaySfx(98, 1.5f, 1.0f, 0.0f);
  if (ChannelSlots[1] && plat::ChannelPlaying(ChannelSlots[1])) {
    plat::StopChannel(ChannelSlots[1]);
    ChannelSlots[1] = 0;
  }
  PauseState = 1;
  plat::MoveMouse(static_cast<float>(W), static_cast<float>(H));
  PlayGame();
  PauseState = 0;
  EscapeLatch = 1;
  StartLatch = 1;
  Slide = 0;
  SelectedIndex = 0;
  ChartScroll = 0;
}
