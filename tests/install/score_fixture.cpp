// Writes a score file holding one record to the path given, for the install
// test: the installed game must read it back and save it unchanged.
#include <cstdio>
#include <string>

#include "platform/files.h"
#include "scores/score_file.h"
#include "scores/scramble.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: score_fixture OUT\n");
    return 2;
  }
  BuildDefaultKey();
  ResetScoreLists();
  UserName = "tester";
  UserPassword = "secret";
  Scores record;
  record.Name = "Ada";
  record.Score = 4120;
  record.Timestamp = 1765000000;
  record.Badges = 5;
  record.Best[30] = 1;
  LocalScores.push_back(record);
  if (!plat::WriteFileAtomic(argv[1], ScoreFileText())) {
    std::fprintf(stderr, "score_fixture: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
