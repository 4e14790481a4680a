#pragma once
// A whole game: levels, air, banners, the end screen and the new record.
#include "game/game_state.h"

// Plays one game; returns when it is over and its record entered.
void PlayGame();

// The game's start: fresh counters, score and level 1.
void StartGame();
// The rules of one game frame without the playfield's drawing or the
// frame's wait: the counters, the protection count and health check,
// movement, level completion and air, in the game frame's order. For tests
// and for tools that search the rules.
void RulesFrame();
