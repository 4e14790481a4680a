#pragma once
// The program's spine: start-up and the title loop.
#include <string>

#include "base/title_line.h"

// The entry point: starts up, runs the title loop and ends the program
// through the closing screen. Runs once; a second call does nothing.
void RunProgram();

// The title loop, until Escape asks to quit.
void RunTitleLoop();

// Start-up not run yet.
void ResetStartup();
