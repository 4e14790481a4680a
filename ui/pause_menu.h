#pragma once
// Pausing a running game: who may pause, and what the pause menu answers.

// Values of PauseState.
enum PauseStateValue : int {
  PauseNoGame = 0,       // the title screen or any loop outside a game
  PauseGameRunning = 1,  // a game runs; Escape held opens the pause menu
  PauseMenuShowing = 2,  // the menu runs its own frames: no second menu
};
// Set to PauseGameRunning just before a game starts and back to PauseNoGame
// once it returns; the pause menu holds PauseMenuShowing while it runs.
extern int PauseState;

// What EndFrame hands back from the pause menu; PauseNone when the menu did
// not run in that frame. The numbers are what callers compare with.
enum PauseChoice : int {
  PauseNone = 0,
  PauseContinue = 1,
  PauseQuit = 99,
};

void ResetPauseState();
