#pragma once
// Score records and the local score file.

// Reads "nuscores.dat" of the current (game) folder into the lists.
void LoadScores();
// Writes the lists to "nuscores.dat" of the current (game) folder.
void SaveScores();
// Empty lists, as start-up creates them.
void ResetScoreLists();
