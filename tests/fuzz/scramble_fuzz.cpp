// Unscramble on any digits, and Scramble then Unscramble giving back any
// text under any key. The first byte splits the input into key and text.
#include "fuzz_check.h"
#include "scores/score_file.h"
#include "scores/scramble.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (DefaultKey.empty()) BuildDefaultKey();
  if (size == 0) return 0;
  const std::size_t keyLength = data[0] % 16 < size - 1 ? data[0] % 16 : size - 1;
  const std::string key = FuzzBytes(data + 1, keyLength);
  const std::string text = FuzzBytes(data + 1 + keyLength, size - 1 - keyLength);

  const std::string opened = Unscramble(text, key);
  // Whatever opens closes and opens again to the same text.
  if (opened != "XXX") FUZZ_CHECK(Unscramble(Scramble(opened, key), key) == opened);

  if (!text.empty()) {
    const std::string hex = Scramble(text, key);
    FUZZ_CHECK(hex.size() == 2 * (text.size() + 12));
    FUZZ_CHECK(hex.find_first_not_of("0123456789ABCDEF") == std::string::npos);
    FUZZ_CHECK(Unscramble(hex, key) == text);
  }
  return 0;
}
