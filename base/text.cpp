/*
 * Helpers for byte strings with positions counted from 1: trimming, searching, cutting,
 * upper-casing, splitting into fields, parsing integers and splitting into lines. Find and Cut
 * raise any position below 1 to 1, and FieldOf builds on Trim, Find and Cut. NextLine gives one
 * line per call through a position the caller keeps, and SplitLines loops it until it returns
 * false.
 */
#include "base/text.h"

namespace {
// Space and the codes 9 to 13: tab, line feed, vertical tab, form feed and carriage return.
bool IsSpace(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

template <typename T>
T ParseIntOf(const std::string& text) {
  using U = std::make_unsigned_t<T>;
  std::size_t i = 0, n = text.size();
  while (i < n && IsSpace(static_cast<unsigned char>(text[i]))) i++;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i < n && text[i] == '%') base = 2, i++;
  else if (i < n && text[i] == '$') base = 16, i++;
  // Unsigned arithmetic wraps as the result must, without undefined behaviour.
  U value = 0;
  for (; i < n; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    unsigned digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    // A digit too large for the base ends the number, so "%12" reads as binary 1.
    if (digit >= base) break;
    value = static_cast<U>(value * base + digit);
  }
  // Worked case: for "-$1F" the base is 16 and value is 31, and 0 minus 31 wraps to -31 once cast
  // to signed.
  if (negative) value = static_cast<U>(U(0) - value);
  return static_cast<T>(value);
}
}  // namespace

std::string Trim(const std::string& text) {
  std::size_t a = 0, b = text.size();
  while (a < b && static_cast<unsigned char>(text[a]) < 33) a++;
  while (b > a && static_cast<unsigned char>(text[b - 1]) < 33) b--;
  return text.substr(a, b - a);
}

int Find(const std::string& text, const std::string& sub, int start) {
  if (start < 1) start = 1;
  // A start one past the end is still allowed and can only match an empty sub; a start further out
  // gives 0.
  if (static_cast<std::size_t>(start - 1) > text.size()) return 0;
  std::size_t p = text.find(sub, static_cast<std::size_t>(start - 1));
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

std::string Cut(const std::string& text, int pos, int len) {
  if (pos < 1) pos = 1;
  std::size_t from = static_cast<std::size_t>(pos - 1);
  // Also covers empty text, and keeps substr from being asked for a start beyond the end.
  if (from >= text.size()) return "";
  if (len < 0) return text.substr(from);
  return text.substr(from, static_cast<std::size_t>(len));
}

std::string Left(const std::string& text, int n) {
  if (n <= 0) return "";
  return text.substr(0, static_cast<std::size_t>(n));
}

std::string Right(const std::string& text, int n) {
  if (n <= 0) return "";
  if (static_cast<std::size_t>(n) >= text.size()) return text;
  return text.substr(text.size() - static_cast<std::size_t>(n));
}

std::string Upper(const std::string& text) {
  std::string out = text;
  for (char& ch : out) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Latin-1 lower-case letters sit 32 above their capitals, except the
    // division sign (247) and the two that have no Latin-1 capital.
    if ((c >= 'a' && c <= 'z') || (c >= 224 && c <= 254 && c != 247)) ch = static_cast<char>(c - 32);
  }
  return out;
}

std::string Pad3(long long n) { return Right("000" + std::to_string(n), 3); }

std::string FieldOf(const std::string& text, const std::string& separator, int n) {
  std::string t = Trim(text);
  int start = 1, mark = 0;
  bool pastEnd = false;
  int sepLen = static_cast<int>(separator.size());
  // Each pass moves start past the next separator. For "a,b" field 3, the second search misses
  // after one hit, which gives "-+-". A text without the separator, or an empty separator, gives
  // the whole text as fields 1 and 2 and "-+-" from field 3 on.
  for (int i = 1; i < n; i++) {
    int p = separator.empty() ? 0 : Find(t, separator, start);
    if (p == 0 && mark >= 1) pastEnd = true;
    if (p != 0) mark = p + sepLen;
    else if (mark == 0) mark = 1;
    start = mark;
  }
  if (pastEnd) return "-+-";
  int p = separator.empty() ? 0 : Find(t, separator, start);
  return p != 0 ? Cut(t, start, p - start) : Cut(t, start);
}

std::int32_t ParseInt(const std::string& text) { return ParseIntOf<std::int32_t>(text); }
std::int64_t ParseInt64(const std::string& text) { return ParseIntOf<std::int64_t>(text); }

bool NextLine(const std::string& data, std::size_t& pos, std::string& line) {
  // pos just past the data marks a last line that ran to the end of it; an
  // empty text still has its one empty line to give.
  if (pos > data.size() || (pos == data.size() && pos != 0)) return false;
  line.clear();
  while (pos < data.size()) {
    char c = data[pos++];
    if (c == '\n' || c == '\0') return true;
    if (c != '\r') line += c;
  }
  // For empty data pos would otherwise stay 0 and hand back the same empty line forever; one past
  // the end makes the next call stop.
  pos = data.size() + 1;
  return true;
}

std::vector<std::string> SplitLines(const std::string& data) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t pos = 0; NextLine(data, pos, line);) lines.push_back(line);
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  // An empty list gives empty data, which SplitLines reads back as one empty line.
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}
