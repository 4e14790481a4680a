#include "ui/display_setup.h"

#include <string>

#include "base/data_folders.h"
#include "base/log.h"
#include "config/setup_file.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/process.h"
#include "scores/score_file.h"
#include "ui/assets.h"
#include "ui/engine_test.h"
#include "ui/notices.h"
#include "ui/saving.h"

namespace {
const std::string Rule = "-=-=-=-=-=-=-=-=-=-=-=-=-=-";
constexpr const char* BackendLines[3] = {"\tUsing OpenGL Driver", "\tUsing DirectX 9 Driver",
                                         "\tUsing DirectX 7 Driver"};
constexpr int FullscreenDepths[3] = {32, 24, 16};

// The marker lives in the game folder, named from the data tree so that it
// is made and removed in the same place whatever folder is current.
std::string CrashMarker() { return GamePath("crash.dat"); }

bool WantedShape(int w, int h) { return w * 10 / 16 == h || w * 9 / 16 == h || w * 3 / 4 == h; }

void CollectModes() {
  DisplayModes.count = 0;
  int n = plat::DisplayModeCount();
  for (int i = 0; i < n && DisplayModes.count < 2499; i++) {
    int w = 0, h = 0, depth = 0, hz = 0;
    if (!plat::DisplayModeAt(i, w, h, depth, hz) || !WantedShape(w, h)) continue;
    bool seen = false;
    for (int j = 1; j <= DisplayModes.count && !seen; j++)
      seen = DisplayModes.width[j] == w && DisplayModes.height[j] == h;
    if (seen) continue;
    DisplayModes.count++;
    DisplayModes.width[DisplayModes.count] = w;
    DisplayModes.height[DisplayModes.count] = h;
    if (w == Settings[setting::Width] && h == Settings[setting::Height]) {
      Settings[setting::DisplayMode] = DisplayModes.count;
      DisplayWidth = w;
      DisplayHeight = h;
    }
  }
}
}  // namespace

void ApplyGraphicsSettings() {
  CollectModes();
  Settings[setting::Width] = DisplayWidth;
  Settings[setting::Height] = DisplayHeight;
  LogLine("");
  LogLine(Rule);
  LogLine("Applying Graphical Settings");
  if (GraphicsOpen == 1) {
    plat::CloseDisplay();
    LogLine("\tChanged Graphics Mode ingame.");
  }
  if (plat::FileType(CrashMarker()) == 1 && Settings[setting::Backend] == 0) Settings[setting::Backend] = 1;
  if (Settings[setting::Backend] >= 0 && Settings[setting::Backend] <= 2) LogLine(BackendLines[Settings[setting::Backend]]);
  ColourDepth = 0;
  if (Settings[setting::Fullscreen] == 1) {
    for (int depth : FullscreenDepths)
      if (plat::FullscreenModeExists(DisplayWidth, DisplayHeight, depth)) {
        ColourDepth = depth;
        break;
      }
    if (ColourDepth == 0) ShowNotice("Can't set to fullscreen in this resolution.", 1);
  }
  LogLine("\tResolution : " + std::to_string(DisplayWidth) + "x" + std::to_string(DisplayHeight) + "," +
          std::to_string(ColourDepth));
  plat::CreateEmptyFile(CrashMarker());
  if (!plat::OpenDisplay(DisplayWidth, DisplayHeight, ColourDepth, 60, Settings[setting::Backend])) {
    // Nothing can be drawn at all: end with an error rather than run on
    // without a screen. On a reopening the settings and the scores of this
    // run exist in memory: they are saved first, as any other way out does.
    // Nothing crashed, so the marker goes.
    if (GraphicsOpen == 1) {
      SaveSetupTelling();
      SaveScoresTelling();
    }
    LogLine("\tNo display could be opened: " + plat::DisplayError());
    DropCrashMarker();
    CloseLog();
    plat::EndProcess(1);
  }
  Settings[setting::Widescreen] = 0;
  W = 1280;
  H = 960;
  if (DisplayWidth * 9 / 16 == DisplayHeight) {
    Settings[setting::Widescreen] = 1;
    W = 1600;
    H = 900;
    LogLine("\tWidescreen mode!");
  }
  if (DisplayWidth * 10 / 16 == DisplayHeight) {
    Settings[setting::Widescreen] = 1;
    W = 1440;
    H = 900;
    LogLine("\tWidescreen mode B (10:16)!");
  }
  plat::SetVirtualResolution(W, H);
  LoadCommonObjects();
  EngineTest(60, 2);
  LoadGameObjects();
  LogLine(Rule);
  DropCrashMarker();
}

void DropCrashMarker() { plat::DeleteFile(CrashMarker()); }
