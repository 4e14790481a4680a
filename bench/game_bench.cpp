// The game frame's cost in the real window: plays the shipped recorded run
// through every level and reports, per frame, the CPU time the process
// spent (drawing, rules and the renderer's own threads) beside the 16.7 ms
// budget, and how many frames came later than a frame and a half after the
// one before (dropped).
//
//   game_bench [opengl|opengles2|software] [WIDTHxHEIGHT]
//
// The window is 800x600 unless a size is given. Run it on a display (or
// under Xvfb).
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/display_state.h"
#include "core/game_folder.h"
#include "core/shared_tables.h"
#include "game/demo.h"
#include "game/game_loop.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/process.h"
#include "ui/frame.h"

namespace {

constexpr double BudgetMs = 1000.0 / 60;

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

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

void Report() {
  int dropped = 0;
  for (double w : FrameWall) dropped += w > 1.5 * BudgetMs;
  double median = Quantile(FrameCpu, 0.5), p99 = Quantile(FrameCpu, 0.99);
  std::printf("%-10s %5zu frames  CPU per frame median %6.2f ms (%4.1f%% of %.1f ms)  p99 %6.2f ms (%5.1f%%)  "
              "frame interval median %5.2f ms, p99 %5.2f ms  dropped %d\n",
              Renderer.c_str(), FrameCpu.size(), median, 100 * median / BudgetMs, BudgetMs, p99, 100 * p99 / BudgetMs,
              Quantile(FrameWall, 0.5), Quantile(FrameWall, 0.99), dropped);
}

// Each presented game frame closes one measurement; the first frame that
// is not the game's (name entry) ends the bench.
void Watch(const char* step, int depth) {
  if (depth != 1 || std::strcmp(step, "frame rate") != 0) return;
  if (EndReason != EndRunning) {
    Report();
    std::fflush(stdout);
    std::_Exit(0);
  }
  double cpu = CpuMs(), wall = WallMs();
  if (LastCpu >= 0) {
    FrameCpu.push_back(cpu - LastCpu);
    FrameWall.push_back(wall - LastWall);
  }
  LastCpu = cpu;
  LastWall = wall;
}

}  // namespace

int main(int argc, char** argv) {
  Renderer = argc > 1 ? argv[1] : "opengl";
  int backend = Renderer == "opengles2" ? 1 : Renderer == "software" ? 2 : 0;
  int width = 800, height = 600;
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "game_bench: a size is WIDTHxHEIGHT\n");
    return 2;
  }
  plat::Startup();
  ResetSharedTables();
  std::string error;
  if (!PlayDemoNext(GAME_BENCH_DEMO, error)) {
    std::fprintf(stderr, "game_bench: %s\n", error.c_str());
    return 1;
  }
  plat::ChangeDir(std::string(GAME_BENCH_FILES) + "/" + GameFolder());
  if (!plat::OpenDisplay(width, height, 0, 60, backend)) {
    std::fprintf(stderr, "game_bench: no display: %s\n", plat::DisplayError().c_str());
    return 1;
  }
  Renderer = plat::RendererName();
  plat::SetVirtualResolution(W, H);
  GraphicsOpen = 1;  // no splash or jingle
  LoadCommonObjects();
  LoadGameObjects();
  OverlayOn = 0;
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
