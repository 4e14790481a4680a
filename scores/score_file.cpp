#include "scores/score_file.h"

#include <set>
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
// How long a save waits for another game's save on the same tree; a real
// one takes milliseconds.
constexpr int SaveLockWaitMs = 1000;

// Records this run has read from the score file or written to it. Another
// game running on the same data tree may save between our saves: what its
// file holds beyond these is that game's, and is kept; what is in these but
// no longer in our list was dropped here on purpose (pruned by the score
// table, or renamed after name entry) and stays dropped.
std::set<std::string> KnownRecords;

// A record as the file gives it back, so that a record in memory and the
// same record read from the file compare equal.
std::string RecordKey(const Scores& r) {
  const Scores read = RecordFromText(RecordLine(r), BestsLine(r));
  return RecordLine(read) + BestsMarker + BestsLine(read);
}

struct ScoreText {
  std::string userName, userPassword;
  ScoreList records;
};

ScoreText ParseScoreText(const std::string& data) {
  ScoreText out;
  std::size_t pos = 0;
  std::string line;
  NextLine(data, pos, line);
  // A damaged account line unscrambles to "XXX", which has no separator:
  // both fields read as "XXX", the same sign of a lost account as anywhere.
  const std::string account = Unscramble(line, GameCode);
  out.userName = FieldOf(account, Bar, 1);
  out.userPassword = FieldOf(account, Bar, 2);
  while (NextLine(data, pos, line)) {
    // A damaged line unscrambles to "XXX", which holds no "|". Lines of one
    // or two characters are unscrambled too (and so refused) rather than
    // taken as plain text, where "||" would make an all-zero record.
    const std::string text = Unscramble(line, "");
    const std::string fields = FieldOf(text, BestsMarker, 1);
    if (Find(fields, Bar) == 0) continue;
    out.records.push_back(RecordFromText(fields, FieldOf(text, BestsMarker, 2)));
  }
  return out;
}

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
  ScoreText file = ParseScoreText(data);
  UserName = file.userName;
  UserPassword = file.userPassword;
  LocalScores = std::move(file.records);
  const int count = static_cast<int>(LocalScores.size());
  if (count > 0) PlayerName = LocalScores.front().Name;
  for (const Scores& r : LocalScores) KnownRecords.insert(RecordKey(r));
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

int MergeSavedScores() {
  const std::string path = GamePath(ScoreFileName);
  std::string data;
  if (plat::ReadFileWithin(path, MaxScoreFileBytes, data) != plat::ReadOutcome::Read) return 0;
  std::set<std::string> ours;
  for (const Scores& r : LocalScores) ours.insert(RecordKey(r));
  int kept = 0;
  for (Scores& r : ParseScoreText(data).records) {
    const std::string key = RecordKey(r);
    if (ours.count(key) || KnownRecords.count(key)) continue;
    ours.insert(key);
    LocalScores.push_back(std::move(r));
    kept++;
  }
  if (kept > 0) {
    SortScores(LocalScores);
    LogLine("\tScores saved by another game on this data tree kept : " + std::to_string(kept));
  }
  return kept;
}

bool SaveScores() {
  // Another game on the same tree takes its turn: its save cannot fall
  // between this one's reading and writing, and the two never share the
  // temporary file. Without the lock (held too long) the save goes ahead.
  const std::string path = GamePath(ScoreFileName);
  const int lock = plat::LockFolderOf(path, SaveLockWaitMs);
  MergeSavedScores();
  // Written beside the old file and renamed over it, so a crash or a full
  // disk mid-write leaves the previous scores in place.
  const bool saved = plat::WriteFileAtomic(path, ScoreFileText());
  plat::Unlock(lock);
  if (!saved) {
    LogLine("Scores not saved : " + path);
    return false;
  }
  for (const Scores& r : LocalScores)
    if (r.GameMode >= 0) KnownRecords.insert(RecordKey(r));
  return true;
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
  KnownRecords.clear();
}
