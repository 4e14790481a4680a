#include "scores/score_file.h"

#include <vector>

#include "core/log.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/files.h"
#include "scores/scramble.h"

ScoreList LocalScores;
ScoreList OnlineScores;
std::string UserName;
std::string UserPassword;
std::string PlayerName = "Player";
int TableMode = 0;
int TableLevel = 0;
int TableFlags = 0;

namespace {

constexpr const char* Bar = "|";

// A name holding "|" or the marker would split into the wrong fields on
// reload and shift every number after it. Such a name is written with each
// "|" as "_" and each marker's leading "~" as "_", so the record comes back
// whole with that slightly changed name. Names cannot hold characters above
// 255: texts are bytes, and typed text arrives as its low byte.
std::string SafeName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == '|') c = '_';
  for (std::size_t p = out.find(BestsMarker); p != std::string::npos; p = out.find(BestsMarker))
    out[p] = '_';
  return out;
}

}  // namespace

int Scores::Compare(const Scores& other) const {
  if (other.Timestamp > Timestamp) return 1;
  if (other.Timestamp < Timestamp) return -1;
  return 0;
}

void SortScores(ScoreList& list) {
  // std::list::sort is stable.
  list.sort([](const Scores& a, const Scores& b) { return a.Compare(b) < 0; });
}

std::string RecordLine(const Scores& r) {
  return std::to_string(r.Score) + Bar + SafeName(r.Name) + Bar + std::to_string(r.Badges) + Bar +
         std::to_string(r.Timestamp) + Bar + std::to_string(r.Level) + Bar +
         std::to_string(r.GameMode) + Bar + std::to_string(r.GameFlags) + Bar +
         std::to_string(r.Quit);
}

std::string BestsLine(const Scores& r) {
  std::string out;
  for (int i = 1; i <= 30; i++) {
    if (i > 1) out += Bar;
    out += std::to_string(r.Best[static_cast<std::size_t>(i)]);
  }
  return out;
}

Scores RecordFromText(const std::string& recordLine, const std::string& bestsLine) {
  Scores r;
  r.Score = ParseInt64(FieldOf(recordLine, Bar, 1));
  r.Name = Trim(FieldOf(recordLine, Bar, 2));
  r.Badges = AbsoluteValue(ParseInt(FieldOf(recordLine, Bar, 3)));
  r.Timestamp = ParseInt64(FieldOf(recordLine, Bar, 4));
  r.Level = AbsoluteValue(ParseInt(FieldOf(recordLine, Bar, 5)));
  r.GameMode = AbsoluteValue(ParseInt(FieldOf(recordLine, Bar, 6)));
  r.GameFlags = AbsoluteValue(ParseInt(FieldOf(recordLine, Bar, 7)));
  r.Quit = AbsoluteValue(ParseInt(FieldOf(recordLine, Bar, 8)));
  for (int i = 1; i <= 30; i++)
    r.Best[static_cast<std::size_t>(i)] = AbsoluteValue(ParseInt(FieldOf(bestsLine, Bar, i)));
  return r;
}

int LoadScores() {
  // A save the program was stopped in can leave its temporary file behind.
  plat::RemoveStaleTemp(ScoreFileName);
  std::string data;
  // No file keeps everything as it is; so does one that cannot be read (a
  // folder of that name, no permission), rather than wiping the lists, and
  // one too large to be a score file, taken as damaged.
  if (plat::FileType(ScoreFileName) == 0) return 0;
  const plat::ReadOutcome read = plat::ReadFileWithin(ScoreFileName, MaxScoreFileBytes, data);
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
  return plat::WriteFileAtomic(ScoreFileName, ScoreFileText());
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
