#pragma once
// The running game's state that the game loop, the movement rules and the
// playfield drawing all read: how it ends, the level, air, counters and the
// player's protection.

// 0 running; 1 dead; 2 out of air; 3 completed; 99 quit from the pause menu.
extern int EndReason;
enum EndReasons { EndRunning = 0, EndDead = 1, EndOutOfAir = 2, EndComplete = 3, EndQuit = 99 };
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
// x of the level-complete banner, in units of BannerWidth.
extern int BannerX;
// The virtual width the banner's run is timed by: the screen's when the
// game starts, or the width a played-back run was recorded at. The banner
// takes as many frames as it would on that screen and is drawn stretched to
// the screen's own width, so a recorded run replays alike at every shape.
extern int BannerWidth;
// Frames of protection left after a hit.
extern int HurtTimer;

constexpr int FullAir = 8100;
constexpr int LastLevel = 5;
// Points for a completed level: half of a full air supply.
constexpr int LevelBonus = 4050;

void ResetGameBest();
void ResetGameState();
