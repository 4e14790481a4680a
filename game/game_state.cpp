/*
 * Defines the shared state of a running game, zero at program start, with resets for runs and
 * tests.
 */
#include "game/game_state.h"

int EndReason = 0;
int LevelNumber = 0;
int Air = 0;
int GameBadges = 0;
int GameBest[31];
int BeatCounter = 0;
int PhaseCounter = 0;
float AnimPhase = 0;
int BannerX = 0;
int BannerWidth = 0;
int HurtTimer = 0;

// Clears all 31 entries, index 0 included.
void ResetGameBest() {
  for (int& b : GameBest) b = 0;
}

void ResetGameState() {
  EndReason = LevelNumber = Air = GameBadges = 0;
  BeatCounter = PhaseCounter = BannerX = BannerWidth = HurtTimer = 0;
  AnimPhase = 0;
  ResetGameBest();
}
