/*
 * Wraps each save so that a failure also posts a notice; the save's result is passed back to the
 * caller.
 */
#include "ui/saving.h"

#include "config/setup_file.h"
#include "scores/score_file.h"
#include "ui/notices.h"

bool SaveSetupTelling() {
  if (SaveSetup()) return true;
  ShowNotice("Settings not saved", 1);
  return false;
}

bool SaveScoresTelling() {
  if (SaveScores()) return true;
  ShowNotice("Scores not saved", 1);
  return false;
}
