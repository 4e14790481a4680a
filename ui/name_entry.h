#pragma once
// The name-entry screen run at the end of a game.

// Longest name taken: what the score table shows.
constexpr int MaxNameLength = 24;

// Lets the player type or edit PlayerName until Return, Escape or the left
// button confirms it. "|" is not taken: it separates a record's fields in
// the score file.
void EnterName();
