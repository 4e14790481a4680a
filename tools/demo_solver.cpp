// Finds a run through every level of a level file by searching the game's
// own movement rules frame by frame, and writes it as a demo file.
//
//   demo_solver <folder holding level.dat> <demo file to write>
//
// Level by level it walks to the nearest gem (the fewest frames), then to
// the next, and at the end back to the start row, where it waits for the
// next level. Each leg is a breadth-first search over the player's exact
// state, tapping or holding left, right and jump; hits are avoided when any
// route allows it.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/reset.h"
#include "config/controls.h"
#include "game/demo.h"
#include "game/game_state.h"
#include "game/game_loop.h"
#include "game/level.h"
#include "game/movement.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "ui/popups.h"

namespace {

constexpr int ActLeft = 1, ActRight = 2, ActJump = 4;
constexpr int Actions[] = {0, ActLeft, ActRight, ActJump, ActLeft | ActJump, ActRight | ActJump};
constexpr int LegFrameLimit = 3000;

// Everything the rules read or change, but the grid.
struct State {
  int row, col, fall, hover, left, right, latch, hurt, health, gems, phase, beat, air, banner, level, end, score;
  float anim;
  std::uint32_t burnt;  // fire cells of the level burnt out, by index
};

std::vector<std::pair<int, int>> Fires;  // the level's fire cells
std::vector<int> LevelCells;             // the level as loaded

State Take() {
  State s{PlayerRow, PlayerCol, FallDelay, HoverTimer, LeftDelay, RightDelay, JumpLatch, HurtTimer, Health, GemsLeft,
          PhaseCounter, BeatCounter, Air, BannerX, LevelNumber, EndReason, GameScore, AnimPhase, 0};
  for (std::size_t i = 0; i < Fires.size(); i++)
    if (CellAt(Fires[i].first, Fires[i].second) != CellFire) s.burnt |= 1u << i;
  return s;
}

void Put(const State& s) {
  PlayerRow = s.row, PlayerCol = s.col, FallDelay = s.fall, HoverTimer = s.hover, LeftDelay = s.left;
  RightDelay = s.right, JumpLatch = s.latch, HurtTimer = s.hurt, Health = s.health, GemsLeft = s.gems;
  PhaseCounter = s.phase, BeatCounter = s.beat, Air = s.air, BannerX = s.banner, LevelNumber = s.level;
  EndReason = s.end, GameScore = s.score, AnimPhase = s.anim;
  for (std::size_t i = 0; i < Fires.size(); i++)
    SetCell(Fires[i].first, Fires[i].second, (s.burnt >> i & 1) ? CellEmpty : CellFire);
}

void Hold(int act) {
  auto set = [](int k, bool down) { down ? headless::KeyDown(k) : headless::KeyUp(k); };
  set(key::Left, act & ActLeft);
  set(key::Right, act & ActRight);
  set(key::Up, act & ActJump);
}

void Step(int act) {
  Hold(act);
  RulesFrame();
  PopupList.clear();
}

void NoteLevel() {
  Fires.clear();
  LevelCells.assign(LevelGrid, LevelGrid + 1000);
  for (int r = 0; r < GridRows; r++)
    for (int c = 0; c < GridCols; c++)
      if (CellAt(r, c) == CellFire && Fires.size() < 32) Fires.push_back({r, c});
}

std::uint64_t KeyOf(const State& s, bool hazards) {
  std::uint64_t k = static_cast<std::uint64_t>(s.row * 16 + s.col);
  for (int v : {s.fall, s.hover, s.left, s.right, s.latch, s.hurt, s.health}) k = k * 131 + static_cast<std::uint64_t>(v);
  if (hazards) k = k * 120 + static_cast<std::uint64_t>(s.phase);
  return k ^ (static_cast<std::uint64_t>(s.burnt) << 40);
}

struct Node {
  State s;
  int parent;
  int act;
};

// Frames of actions from the present state to the first state that meets
// goal, or nothing.
template <typename Goal>
std::vector<int> Search(Goal goal, bool hitsAllowed) {
  bool hazards = false;
  for (int c : LevelCells) hazards |= c >= CellHazardFirst && c <= CellHazardLast;
  State start = Take();
  // Gems are taken only at the goal, fires burn on the way: the grid is
  // put back before each try and the fires set from the state.
  std::vector<int> grid(LevelGrid, LevelGrid + 1000);
  auto put = [&grid](const State& st) {
    std::memcpy(LevelGrid, grid.data(), sizeof LevelGrid);
    Put(st);
  };
  std::vector<Node> nodes{{start, -1, 0}};
  std::unordered_map<std::uint64_t, int> seen{{KeyOf(start, hazards), 0}};
  std::size_t head = 0;
  int depthEnd = 1, depth = 0;
  while (head < nodes.size() && depth < LegFrameLimit) {
    if (static_cast<int>(head) == depthEnd) {
      depth++;
      depthEnd = static_cast<int>(nodes.size());
    }
    int at = static_cast<int>(head++);
    for (int act : Actions) {
      put(nodes[static_cast<std::size_t>(at)].s);
      Step(act);
      State n = Take();
      if (n.end != 0 && n.end != EndComplete) continue;
      if (n.health < nodes[static_cast<std::size_t>(at)].s.health && (!hitsAllowed || n.health < 2)) continue;
      if (!seen.emplace(KeyOf(n, hazards), static_cast<int>(nodes.size())).second && !goal(n)) continue;
      nodes.push_back({n, at, act});
      if (goal(n)) {
        std::vector<int> path;
        for (int i = static_cast<int>(nodes.size()) - 1; i > 0; i = nodes[static_cast<std::size_t>(i)].parent)
          path.insert(path.begin(), nodes[static_cast<std::size_t>(i)].act);
        put(start);
        return path;
      }
    }
  }
  put(start);
  return {};
}

template <typename Goal>
bool Leg(Goal goal, std::vector<int>& run, const char* what) {
  std::vector<int> path = Search(goal, false);
  if (path.empty()) path = Search(goal, true);
  if (path.empty()) {
    std::fprintf(stderr, "level %d: no route %s\n", LevelNumber, what);
    return false;
  }
  for (int act : path) {
    Step(act);
    run.push_back(act);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: demo_solver <folder holding level.dat> <demo file>\n");
    return 2;
  }
  plat::Startup();
  ResetProgram();
  std::string out = argv[2];
  if (out[0] != '/') out = plat::CurrentDir() + "/" + out;
  if (!plat::ChangeDir(argv[1])) {
    std::fprintf(stderr, "cannot enter %s\n", argv[1]);
    return 1;
  }
  std::string levels;
  plat::ReadFile(LevelFileName, levels);

  StartGame();
  std::vector<int> run;
  while (EndReason == EndRunning) {
    int level = LevelNumber;
    NoteLevel();
    while (GemsLeft > 0) {
      int before = GemsLeft;
      if (!Leg([before](const State& s) { return s.gems < before; }, run, "to a gem")) return 1;
    }
    if (!Leg([](const State& s) { return s.row == StartRow; }, run, "back to the start row")) return 1;
    // The banner runs while he stands still.
    while (LevelNumber == level && EndReason == EndRunning) {
      Step(0);
      run.push_back(0);
      if (PlayerRow != StartRow) {
        std::fprintf(stderr, "level %d: the start row does not hold him\n", level);
        return 1;
      }
    }
    std::fprintf(stderr, "level %d done at frame %zu, air left %d\n", level, run.size(), Air);
  }
  std::fprintf(stderr, "end reason %d, score %d, %zu frames\n", EndReason, GameScore, run.size());

  Demo demo;
  demo.levelSum = LevelChecksum(levels);
  demo.width = BannerWidth;
  for (int i = 0; i < 4; i++) demo.bindings[i] = Bindings[DemoControls[i]];
  std::string text = DemoHeaderText(demo);
  int prev = 0;
  for (std::size_t f = 0; f < run.size(); f++) {
    int now = run[f];
    const int bits[3][2] = {{ActLeft, key::Left}, {ActRight, key::Right}, {ActJump, key::Up}};
    for (const auto& b : bits)
      if ((now & b[0]) != (prev & b[0])) text += DemoEventLine({static_cast<int>(f), b[1], (now & b[0]) != 0});
    prev = now;
  }
  text += "end " + std::to_string(run.size()) + "\r\n";
  if (!plat::WriteFileAtomic(out, text)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
