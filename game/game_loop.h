#pragma once
// A whole game: levels, air, banners, the end screen and the new record.

// Best results of the current run by level.
extern int GameBest[31];

// Plays one game; returns when it is over and its record entered.
void PlayGame();

void ResetGameBest();
