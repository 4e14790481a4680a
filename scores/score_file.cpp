#include "scores/score_file.h"

void LoadScores() {}
void SaveScores() {}
void ResetScoreLists() {}
