// The game frame's cost in the real window: plays the shipped recorded run
// through every level and reports, per frame, the CPU time the process
// spent (drawing, rules and the renderer's own threads) beside the 16.7 ms
// budget, and how many frames came later than a frame and a half after the
// one before (dropped).
//
//   game_bench [opengl|opengles2|software] [WIDTHxHEIGHT] [pause [shot FILE]] [skip]
//   game_bench [opengl|opengles2|software] [WIDTHxHEIGHT] soak N
//
// With "pause" the run is paused two seconds in and the pause menu's frames
// are measured instead, for ten seconds: the frozen game frame zooming and
// turning under 180 turned titles. The first of them includes capturing the
// game frame. "shot FILE" saves the back buffer of the menu's 300th frame
// as a PNG file: the same frame each time, to compare pixels across a
// change of the drawing code.
//
// With "skip" frame skip is on, as the engine test sets it on a machine too
// slow for every frame: every other frame is shown, and the figures are
// still per frame computed.
//
// With "soak N" nothing is timed: the recorded run is played N times in
// one session, each game ending through name entry (Return) and a few
// seconds of the title screen, and the process's resident memory is
// printed at the title first and after each game, with its peak so far:
// memory that grows from game to game shows there.
//
// The window is 800x600 unless a size is given. Run it on a display (or
// under Xvfb).
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/reset.h"
#include "app/run_game.h"
#include "app/title_screen.h"
#include "base/display_state.h"
#include "base/game_folder.h"
#include "base/title_line.h"
#include "config/setup_file.h"
#include "game/demo.h"
#include "game/game_loop.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/input_script.h"
#include "platform/process.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/pause_menu.h"

namespace {

constexpr double BudgetMs = 1000.0 / 60;
// Pause mode: game frames before the menu opens, and menu frames measured.
constexpr std::size_t FramesBeforePause = 120;
constexpr std::size_t PausedFrames = 600;

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double WallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

std::vector<double> FrameCpu, FrameWall;
double LastCpu = -1, LastWall = -1;
std::string Renderer;
bool PauseMode = false;
bool FrameSkipOn = false;
std::string ShotFile;
constexpr std::size_t ShotFrame = 300;
std::size_t GameFrames = 0;

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

void Report() {
  int dropped = 0;
  for (double w : FrameWall) dropped += w > 1.5 * BudgetMs;
  double median = Quantile(FrameCpu, 0.5), p99 = Quantile(FrameCpu, 0.99), max = Quantile(FrameCpu, 1);
  std::printf("%-10s %s%s %5zu frames  CPU per frame median %6.2f ms (%4.1f%% of %.1f ms)  p99 %6.2f ms (%5.1f%%)  "
              "max %6.2f ms  frame interval median %5.2f ms, p99 %5.2f ms, max %5.2f ms  dropped %d\n",
              Renderer.c_str(), PauseMode ? "pause menu" : "game", FrameSkipOn ? ", frame skip" : "", FrameCpu.size(),
              median, 100 * median / BudgetMs, BudgetMs, p99, 100 * p99 / BudgetMs, max, Quantile(FrameWall, 0.5),
              Quantile(FrameWall, 0.99), Quantile(FrameWall, 1), dropped);
  std::fflush(stdout);
}

// Opens the menu the way Escape does in the frame's pause step. The recorded
// run stops first: its keys would otherwise drive the menu. The interval
// that includes capturing the game frame counts as the menu's first.
void OpenPauseMenu() {
  plat::StopInputScript();
  FrameCpu.clear();
  FrameWall.clear();
  PauseState = PauseMenuShowing;
  PauseMenu();
}

// Each presented game frame closes one measurement; the first frame that
// is not the game's (name entry) ends the bench.
void Watch(const char* step, int depth) {
  if (PauseMode && depth == 1 && GameFrames == FramesBeforePause && std::strcmp(step, "pause key") == 0)
    OpenPauseMenu();
  if (!ShotFile.empty() && depth == 2 && FrameCpu.size() == ShotFrame && std::strcmp(step, "present") == 0) {
    std::vector<std::uint32_t> px = plat::ReadBackBuffer();
    if (px.empty() || !plat::SavePng(ShotFile, px, plat::BackBufferWidth(), plat::BackBufferHeight()))
      std::fprintf(stderr, "game_bench: could not save %s\n", ShotFile.c_str());
  }
  if (depth != (PauseMode && GameFrames >= FramesBeforePause ? 2 : 1) || std::strcmp(step, "frame rate") != 0)
    return;
  if (EndReason != EndRunning || (PauseMode && FrameCpu.size() == PausedFrames)) {
    Report();
    std::_Exit(0);
  }
  if (depth == 1) GameFrames++;
  double cpu = CpuMs(), wall = WallMs();
  if (LastCpu >= 0) {
    FrameCpu.push_back(cpu - LastCpu);
    FrameWall.push_back(wall - LastWall);
  }
  LastCpu = cpu;
  LastWall = wall;
}

// ---- Soak mode ----

// Frames of the title screen shown before each reading.
constexpr int TitleFrames = 180;
constexpr int ReturnKey = 13;

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM"), or -1.
double StatusMb(const std::string& name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, name.size() + 1, name + ":") == 0) return std::stod(line.substr(name.size() + 1)) / 1024.0;
  return -1;
}

void PrintMemory(const std::string& when) {
  std::printf("%-10s %-14s resident %7.1f MB  peak %7.1f MB\n", Renderer.c_str(), when.c_str(), StatusMb("VmRSS"),
              StatusMb("VmHWM"));
  std::fflush(stdout);
}

void TitleScreen() {
  for (int f = 0; f < TitleFrames; f++) {
    BeginFrame(1);
    ResetDrawState();
    DrawBackdrop();
    TitleScreenFrame();
    EndFrame(1);
  }
}

bool SoakGameOver = false;
bool ReturnQueued = false;

// Name entry after each game is ended with Return a few frames in: pressed
// and released within one frame, as the wait for released keys after name
// entry runs no frames that could release it.
void SoakWatch(const char* step, int depth) {
  if (depth != 1 || std::strcmp(step, "frame rate") != 0 || ReturnQueued || !SoakGameOver) return;
  ReturnQueued = true;
  plat::StartInputPlayback({{5, ReturnKey, true}, {5, ReturnKey, false}}, {ReturnKey});
}

void WatchGameEnd(const char* step, int depth) {
  if (EndReason != EndRunning && PauseState == PauseNoGame) SoakGameOver = true;
  SoakWatch(step, depth);
}

int Soak(int games) {
  WatchFrameSteps = WatchGameEnd;
  TitleScreen();
  PrintMemory("title");
  for (int g = 1; g <= games; g++) {
    std::string error;
    if (!PlayDemoNext(GAME_BENCH_DEMO, error) || !DemoReady(error)) {
      std::fprintf(stderr, "game_bench: %s\n", error.c_str());
      return 1;
    }
    SoakGameOver = ReturnQueued = false;
    RunGame();
    plat::StopInputScript();
    TitleScreen();
    PrintMemory("game " + std::to_string(g));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Renderer = argc > 1 ? argv[1] : "opengl";
  int backend = Renderer == "opengles2" ? 1 : Renderer == "software" ? 2 : 0;
  int width = 800, height = 600;
  int soakGames = 0;
  for (int a = 2; a < argc; a++) {
    if (std::strcmp(argv[a], "soak") == 0) {
      soakGames = a + 1 < argc ? std::atoi(argv[++a]) : 0;
      if (soakGames <= 0) {
        std::fprintf(stderr, "game_bench: soak needs a number of games\n");
        return 2;
      }
    } else if (std::strcmp(argv[a], "shot") == 0 && a + 1 < argc) {
      // The bench moves into the game folder before it gets there.
      ShotFile = std::filesystem::absolute(argv[++a]).string();
    } else if (std::strcmp(argv[a], "pause") == 0) {
      PauseMode = true;
    } else if (std::strcmp(argv[a], "skip") == 0) {
      FrameSkipOn = true;
    } else if (std::sscanf(argv[a], "%dx%d", &width, &height) != 2) {
      std::fprintf(stderr, "game_bench: a size is WIDTHxHEIGHT\n");
      return 2;
    }
  }
  plat::Startup();
  ResetProgram();
  TitleLine = BuildTitleLine();
  std::string error;
  if (!PlayDemoNext(GAME_BENCH_DEMO, error)) {
    std::fprintf(stderr, "game_bench: %s\n", error.c_str());
    return 1;
  }
  // The fonts and icons come from the tree's common folder, the game's own
  // files from the game folder. The tree is treated as shipped, so what the
  // game writes goes to the bench's own folder in the build tree.
  plat::SetDataTree(std::string(GAME_BENCH_FILES) + "/", GAME_BENCH_WRITES, true);
  plat::ChangeDir(std::string(GAME_BENCH_FILES) + "/" + GameFolder());
  if (!plat::OpenDisplay(width, height, 0, 60, backend)) {
    std::fprintf(stderr, "game_bench: no display: %s\n", plat::DisplayError().c_str());
    return 1;
  }
  Renderer = plat::RendererName();
  plat::SetVirtualResolution(W, H);
  GraphicsOpen = 1;  // no splash or jingle
  LoadCommonObjects();
  if (!SystemFonts[7]) std::fprintf(stderr, "game_bench: the fonts did not load\n");
  LoadGameObjects();
  OverlayOn = 0;
  if (FrameSkipOn) Settings[setting::FrameSkip] = 1;
  if (soakGames > 0) return Soak(soakGames);
  if (!DemoReady(error)) {
    std::fprintf(stderr, "game_bench: %s\n", error.c_str());
    return 1;
  }
  WatchFrameSteps = Watch;
  PauseState = PauseGameRunning;
  PlayGame();
  Report();
  return 0;
}
