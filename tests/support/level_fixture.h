#pragma once
// Small levels for the game's tests: a walled box with a few cells drawn in.
#include <string>
#include <vector>

// Nineteen row lines; rows not given are the box's empty inside, and each
// given row replaces the row of that number. Rows 0 and 18 and columns 0
// and 15 are walls unless a given row says otherwise.
std::string BoxLevel(const std::vector<std::pair<int, std::string>>& rows = {});
// Level texts joined by separator lines into one level file.
std::string LevelFile(const std::vector<std::string>& levels);

// The shared tables as a fresh run has them, default bindings, and a short
// silent sound for each of the game's effects 2 to 9, so the sounds a rule
// cues can be told apart in the recorded audio.
void ResetGameTables();
