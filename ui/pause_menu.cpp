#include "ui/pause_menu.h"

int PauseState = PauseNoGame;

void ResetPauseState() { PauseState = PauseNoGame; }
