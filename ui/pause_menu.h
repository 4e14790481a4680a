#pragma once
// Pausing a running game: who may pause, the pause menu, and what it answers.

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

// The menu over the frozen game: the last game frame zooming and turning
// under scattered titles, and "Continue" / "Quit". Runs its own frames
// through EndFrame until a choice is made.
PauseChoice PauseMenu();

// EndFrame's pause step, in every frame: Escape held while a game runs
// opens the menu once, in the first frame that will be shown.
PauseChoice PauseKeyStep();

void ResetPauseState();
