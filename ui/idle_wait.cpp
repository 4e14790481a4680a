/*
 * Splits a wait into steps of at most StepMs. Each step polls events and checks for a close
 * request before it sleeps.
 */
#include "ui/idle_wait.h"

#include <cstdint>

#include "base/clock.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "ui/exit_screen.h"

namespace {
constexpr int StepMs = 10;
}

void IdleStep(int ms) {
  plat::PollEvents();
  CloseUpWhenAsked();
  plat::SleepMs(ms);
}

void IdleWait(int ms) {
  std::uint32_t start = NowMs();
  // Subtracting unsigned times and casting to signed keeps the elapsed time right across the
  // clock's wrap.
  while (static_cast<std::int32_t>(NowMs() - start) < ms) {
    std::int32_t left = ms - static_cast<std::int32_t>(NowMs() - start);
    IdleStep(left < StepMs ? left : StepMs);
  }
}
