#include "scores/score_file.h"

#include <vector>

#include "base/build_info.h"
#include "base/data_folders.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "platform/files.h"
#include "platform/process.h"
#include "scores/scramble.h"

namespace {
constexpr const char* Bar = "|";
}  // namespace

ScoreList LocalScores;
ScoreList OnlineScores;
std::string UserName;
std::string UserPassword;
std::string PlayerName = "Player";
int TableMode = 0;
int TableLevel = 0;
int TableFlags = 0;

void BuildDefaultKey() {
  DefaultKey = DefaultKeyFor(std::string(FamilyPrefix) + " " + GameTitle, SecondTitle, GameNumber);
  plat::DebugTrace("->:" + DefaultKey);
}

int LoadScores() {
  const std::string path = GamePath(ScoreFileName);
  // A save the program was stopped in can leave its temporary file behind.
  plat::RemoveStaleTemp(path);
  std::string data;
  // No file keeps everything as it is; so does one that cannot be read (a
  // folder of that name, no permission), rather than wiping the lists, and
  // one too large to be a score file, taken as damaged.
  if (plat::FileType(path) == 0) return 0;
  const plat::ReadOutcome read = plat::ReadFileWithin(path, MaxScoreFileBytes, data);
  if (read == plat::ReadOutcome::TooLarge) LogLine("\tScore file too large, ignored");
  if (read != plat::ReadOutcome::Read) return 0;
  return ReadScoreText(data);
}

int ReadScoreText(const std::string& data) {
  std::size_t pos = 0;
  std::string line;
  NextLine(data, pos, line);
  // A damaged account line unscrambles to "XXX", which has no separator:
  // both fields read as "XXX", the same sign of a lost account as anywhere.
  const std::string account = Unscramble(line, GameCode);
  UserName = FieldOf(account, Bar, 1);
  UserPassword = FieldOf(account, Bar, 2);

  LocalScores.clear();
  int count = 0;
  while (NextLine(data, pos, line)) {
    // A damaged line unscrambles to "XXX", which holds no "|". Lines of one
    // or two characters are unscrambled too (and so refused) rather than
    // taken as plain text, where "||" would make an all-zero record.
    const std::string text = Unscramble(line, "");
    const std::string fields = FieldOf(text, BestsMarker, 1);
    if (Find(fields, Bar) == 0) continue;
    Scores record = RecordFromText(fields, FieldOf(text, BestsMarker, 2));
    if (++count == 1) PlayerName = record.Name;
    LocalScores.push_back(std::move(record));
  }
  // One stable sort after reading orders the list exactly as sorting after
  // each append would.
  SortScores(LocalScores);
  return count;
}

std::string ScoreFileText() {
  std::vector<std::string> lines;
  lines.push_back(Scramble(UserName + Bar + UserPassword, GameCode));
  SortScores(LocalScores);
  for (const Scores& r : LocalScores) {
    // Online records never reach the local file.
    if (r.GameMode < 0) continue;
    lines.push_back(Scramble(RecordLine(r) + BestsMarker + BestsLine(r), ""));
  }
  return JoinLines(lines);
}

bool SaveScores() {
  // Written beside the old file and renamed over it, so a crash or a full
  // disk mid-write leaves the previous scores in place.
  return plat::WriteFileAtomic(GamePath(ScoreFileName), ScoreFileText());
}

void ResetScoreLists() {
  LocalScores.clear();
  OnlineScores.clear();
  UserName.clear();
  UserPassword.clear();
  PlayerName = "Player";
  TableMode = 0;
  TableLevel = 0;
  TableFlags = 0;
}
