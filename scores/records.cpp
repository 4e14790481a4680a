#include "scores/records.h"

#include "base/numbers.h"
#include "base/text.h"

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
