// FieldOf and ParseInt, on any bytes: fields agree with a plain split of the
// trimmed text, and the 32-bit reading is the 64-bit one wrapped.
#include <iterator>
#include <vector>

#include "base/text.h"
#include "fuzz_check.h"
#include "scores/score_file.h"

namespace {

// The separators the program splits at, and one that can overlap itself.
const std::string Separators[] = {"|", ",", "=", BestsMarker, "aa"};

std::vector<std::string> PlainSplit(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t p; (p = text.find(sep, from)) != std::string::npos; from = p + sep.size())
    out.push_back(text.substr(from, p - from));
  out.push_back(text.substr(from));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string& sep = Separators[data[0] % std::size(Separators)];
  const std::string text = FuzzBytes(data + 1, size - 1);

  const std::vector<std::string> fields = PlainSplit(Trim(text), sep);
  const int count = static_cast<int>(fields.size());
  for (int i = 1; i <= count && i <= 64; i++) FUZZ_CHECK(FieldOf(text, sep, i) == fields[static_cast<std::size_t>(i - 1)]);
  if (count >= 2 && count < 64) FUZZ_CHECK(FieldOf(text, sep, count + 1) == "-+-");
  // Deliberate: a text without the separator is its own second field too.
  if (count == 1) {
    FUZZ_CHECK(FieldOf(text, sep, 2) == fields[0]);
    FUZZ_CHECK(FieldOf(text, sep, 3) == "-+-");
  }

  const std::int32_t n32 = ParseInt(text);
  FUZZ_CHECK(n32 == static_cast<std::int32_t>(ParseInt64(text)));
  FUZZ_CHECK(ParseInt(std::to_string(n32)) == n32);
  FUZZ_CHECK(ParseInt64(std::to_string(ParseInt64(text))) == ParseInt64(text));
  return 0;
}
