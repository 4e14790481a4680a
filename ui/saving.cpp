#include "ui/saving.h"

#include "base/data_folders.h"
#include "base/log.h"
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
  LogLine("Scores not saved : " + GamePath(ScoreFileName));
  ShowNotice("Scores not saved", 1);
  return false;
}
