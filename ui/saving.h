#pragma once
// Saving the settings and the scores where the player can be told: a save
// that fails is logged and shown as a notice, since on a full disk the
// debug log may not be written either.

// SaveSetup, with the notice "Settings not saved" when it fails.
bool SaveSetupTelling();
// SaveScores, with the notice "Scores not saved" when it fails.
bool SaveScoresTelling();
