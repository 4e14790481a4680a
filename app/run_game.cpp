#include "app/run_game.h"

#include <cstdio>
#include <string>

#include "audio/sfx.h"
#include "base/display_state.h"
#include "base/log.h"
#include "game/demo.h"
#include "game/game_loop.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "ui/pause_menu.h"

namespace {
constexpr int StartSound = 98;
// A music voice's slot that is cut off as the game starts.
constexpr int CutSlot = 1;
}  // namespace

void RunGame() {
  PlaySfx(StartSound, 1.5f, 1.0f, 0.0f);
  if (ChannelSlots[CutSlot] && plat::ChannelPlaying(ChannelSlots[CutSlot])) {
    plat::StopChannel(ChannelSlots[CutSlot]);
    ChannelSlots[CutSlot] = 0;
  }
  PauseState = PauseGameRunning;
  // The pointer goes out of the way, to the bottom-right corner.
  plat::MoveMouse(static_cast<float>(W), static_cast<float>(H));
  PlayGame();
  PauseState = PauseNoGame;
}

void RunRequestedDemo() {
  if (!DemoRequested()) return;
  std::string error;
  if (!DemoReady(error)) {
    std::fprintf(stderr, "zorvel: %s\n", error.c_str());
    LogLine("Recorded run refused : " + error);
    return;
  }
  RunGame();
}
