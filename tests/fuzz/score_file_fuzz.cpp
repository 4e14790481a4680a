// The score file. Input whose first byte is even is taken as the file's
// bytes as they stand; odd, as plain lines the target scrambles first (the
// first with the account's key), which lets the fuzzer reach the record
// parser behind the checksums. Either way, saving what was read and reading
// it again gives the same account and records in the same order.
#include <vector>

#include "base/text.h"
#include "fuzz_check.h"
#include "scores/score_file.h"
#include "scores/scramble.h"

namespace {

bool SameRecord(const Scores& a, const Scores& b) {
  return a.Score == b.Score && a.Timestamp == b.Timestamp && a.Badges == b.Badges && a.Name == b.Name &&
         a.Best == b.Best && a.Level == b.Level && a.GameMode == b.GameMode && a.GameFlags == b.GameFlags &&
         a.Quit == b.Quit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (DefaultKey.empty()) BuildDefaultKey();
  if (size == 0) return 0;
  std::string bytes = FuzzBytes(data + 1, size - 1);
  if (data[0] & 1) {
    std::vector<std::string> lines = SplitLines(bytes);
    for (std::size_t i = 0; i < lines.size(); i++)
      if (!lines[i].empty()) lines[i] = Scramble(lines[i], i == 0 ? GameCode : "");
    bytes = JoinLines(lines);
  }

  ResetScoreLists();
  const int count = ReadScoreText(bytes);
  FUZZ_CHECK(count == static_cast<int>(LocalScores.size()));
  for (const Scores& r : LocalScores) {
    FUZZ_CHECK(r.Badges >= 0 && r.Level >= 0 && r.GameMode >= 0 && r.GameFlags >= 0 && r.Quit >= 0);
    FUZZ_CHECK(r.Best[0] == 0);
  }
  const ScoreList first = LocalScores;

  const std::string written = ScoreFileText();
  ResetScoreLists();
  FUZZ_CHECK(ReadScoreText(written) == count);
  auto a = first.begin();
  for (const Scores& r : LocalScores) FUZZ_CHECK(SameRecord(*a++, r));

  // The account is written as it was read, and reading trims the line it
  // was split from: a third field or a password ending in a control
  // character changes once, on the first save, and then holds.
  const std::string user = UserName, password = UserPassword;
  FUZZ_CHECK(ReadScoreText(ScoreFileText()) == count);
  FUZZ_CHECK(UserName == user && UserPassword == password);
  return 0;
}
