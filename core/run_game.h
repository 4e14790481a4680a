#pragma once
// Where the title loop and the game meet: one game started and its return.

// Plays the start sound, cuts off music voice 1, marks a game as running
// (so Escape pauses it) and plays one game; comes back when it is over.
void RunGame();
