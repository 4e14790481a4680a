#pragma once
// The start-up values of the engine's shared tables, for fixtures that run
// the display, drawing and frame code.

// Every shared table as a fresh run has it, through the same list start-up
// uses.
void ResetEngineTables();
