#include "app/startup.h"

#include <cstdint>

#include "app/run_game.h"
#include "app/title_screen.h"
#include "base/build_info.h"
#include "base/clock.h"
#include "base/data_folders.h"
#include "base/game_folder.h"
#include "base/log.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "game/game_loop.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "ui/display_setup.h"
#include "ui/draw.h"
#include "ui/exit_screen.h"
#include "ui/frame.h"
#include "ui/panel_state.h"
#include "ui/score_table.h"

namespace {
bool Entered = false;
const std::string Hyphens(28, '-');
// The last loading frame stands at least this long after the display began
// to open.
constexpr std::uint32_t SplashMs = 2500;
}  // namespace

void ResetStartup() { Entered = false; }

void RunProgram() {
  if (Entered) return;
  Entered = true;

  // The platform, and the title line as the window title.
  plat::Startup();
  TitleLine = BuildTitleLine();
  plat::SetWindowTitle(TitleLine);
  // The program draws its own pointer; the first frame is timed from here.
  plat::ShowPointer(false);
  FrameStartMs = NowMs();
  ScanJoysticks();
  // Into the data tree, and the log's header. Without a tree set by the
  // command line, it is Files/ in the launch folder; when that is missing,
  // the launch folder itself stands in for it.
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
  // The audio drivers the platform offers.
  AudioDriverNames = plat::AudioDriverList();
  for (const std::string& name : AudioDriverNames) plat::DebugTrace(name);
  // The set-up file and the audio driver.
  ReadSetupFile();
  ChooseAudioDriver();
  // The scores themselves are read when the display's assets load.
  LogLine("Grabbing Previous Scores");
  LogLine("");
  // Into the game folder.
  EnterFolder(GamePath(""));
  plat::DebugTrace(plat::CurrentDir());
  // The display, the assets and the engine test.
  std::uint32_t t0 = NowMs();
  ApplyGraphicsSettings();
  LogLine("Finished Loading");
  // The last loading frame stays up as a splash until 2.5 seconds after
  // the display began to open; slower loading does not wait at all.
  while (static_cast<std::int32_t>(NowMs() - (t0 + SplashMs)) < 0) {
    std::int32_t left = static_cast<std::int32_t>(t0 + SplashMs - NowMs());
    plat::SleepMs(left > 50 ? 50 : left);
  }
  RunRequestedDemo();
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
    if (!plat::KeyDown(key::Escape)) EscapeLatch = 0;
    if (EscapeLatch == 0 && plat::KeyDown(key::Escape)) break;
  }
}
