#pragma once
// Where the title loop and the game meet: one game started and its return.

// Plays the start sound, cuts off music voice 1, marks a game as running
// (so Escape pauses it) and plays one game; comes back when it is over.
void RunGame();

// Plays or records the run asked for on the command line, if any, as a game
// of its own; a run that cannot be played says why on the terminal.
void RunRequestedDemo();
