#include "game/game_loop.h"

int GameBest[31];

void ResetGameBest() {
  for (int& b : GameBest) b = 0;
}

// The game itself is not built yet: starting one returns to the title at once.
void PlayGame() {}
