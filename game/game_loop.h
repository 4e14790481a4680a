#pragma once
// A whole game: levels, air, banners, the end screen and the new record.

// 0 running; 1 dead; 2 out of air; 3 completed; 99 quit from the pause menu.
extern int EndReason;
// Level being played, 1 to 5.
extern int LevelNumber;
// Frames of air left; a full supply lasts 135 seconds.
extern int Air;
extern int GameBadges;
// Best results of the current run by level.
extern int GameBest[31];
// Counters every frame advances, for animation and the blinking hazards.
extern int BeatCounter;   // 0 to 31
extern int PhaseCounter;  // 0 to 119
extern float AnimPhase;
// x of the level-complete banner.
extern int BannerX;

constexpr int FullAir = 8100;
constexpr int LastLevel = 5;
// Points for a completed level: half of a full air supply.
constexpr int LevelBonus = 4050;

enum EndReasons { EndRunning = 0, EndDead = 1, EndOutOfAir = 2, EndComplete = 3, EndQuit = 99 };

// Plays one game; returns when it is over and its record entered.
void PlayGame();

// The game's start: fresh counters, score and level 1.
void StartGame();
// The rules of one game frame without drawing or waiting: the counters, the
// protection count and health check, movement, level completion and air.
// What the game frame does between its drawing steps, for tools that search
// the rules.
void RulesFrame();

void ResetGameBest();
void ResetGameState();
