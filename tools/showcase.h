#pragma once
// A full local score table for pictures and checks of the screens: long
// names, twelve-digit scores, every badge, and an account logged in.

// Replaces LocalScores with twelve such records and sets the account and
// the player's name.
void FillShowcaseScores();
