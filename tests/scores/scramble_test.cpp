#include "scores/scramble.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/headless.h"
#include "scores/score_file.h"

namespace {

// Vectors worked out by hand from the scheme's steps, independently of this
// code.
const std::string DefaultKeyText =
    "[1[7\x1f:+R:&E%O^$8+W'e@U?=9CZFi^./).<jHD3`X'da0FhLMOMg\\;h:,,6M@%a3hjdR2X";

std::string RandomText(std::mt19937& rng, int minLen, int maxLen) {
  std::uniform_int_distribution<int> len(minLen, maxLen), byte(0, 255);
  std::string t(static_cast<std::size_t>(len(rng)), '\0');
  for (char& c : t) c = static_cast<char>(byte(rng));
  return t;
}

bool AllUpperHex(const std::string& t) {
  return t.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

TEST(Scramble, FixedVectors) {
  EXPECT_EQ(Checksum12("abc"), 1770);
  EXPECT_EQ(Checksum12("Player"), 2684);
  EXPECT_EQ(Checksum12(""), 0);
  EXPECT_EQ(Rotate("Player", 2684), "ayerPl");
  EXPECT_EQ(Rotate("Player", -1), "rPlaye");
  EXPECT_EQ(Scramble("abc", "Q7TW2M9R"), "03562A3A285F5507016467017A0C67");
  EXPECT_EQ(Scramble("|", "Q7TW2M9R"), "495A3779295E506107656F0175");
  EXPECT_EQ(Scramble("Ann|secret", "Q7TW2M9R"), "1F19440D141135534B58345709086611076465057A0B");
  EXPECT_EQ(Unscramble("03562A3A285F5507016467017A0C67", "Q7TW2M9R"), "abc");
}

TEST(Scramble, HexValueCountsOnlyCapitalsAndDigits) {
  const std::pair<const char*, int> cases[] = {
      {"00", 0}, {"FF", 255}, {"9F", 159}, {"A0", 160}, {"ff", 0},
      {"0a", 0}, {"G1", 1},   {"", 0},     {"1F4", 500}, {"-5", 5},
  };
  for (const auto& [digits, want] : cases) EXPECT_EQ(HexValue(digits), want) << digits;
}

TEST(Scramble, DefaultKeyComesFromTheBuildConstants) {
  ResetScramble();
  EXPECT_EQ(DefaultKey, "");
  BuildDefaultKey();
  EXPECT_EQ(DefaultKey, DefaultKeyText);
  ASSERT_EQ(DefaultKey.size(), 70u);
  for (std::size_t i = 0; i < DefaultKey.size(); i++) {
    int c = static_cast<unsigned char>(DefaultKey[i]);
    if (i % 2 == 0) EXPECT_TRUE(c >= 31 && c <= 105) << i;
    else EXPECT_TRUE(c >= 36 && c <= 106) << i;
  }
  ASSERT_FALSE(headless::DebugTraces().empty());
  EXPECT_EQ(headless::DebugTraces().back(), "->:" + DefaultKeyText);
  // An empty key stands for the default key, built or not yet built.
  EXPECT_EQ(Scramble("abc", ""), "65743D055F26446A1F75157E6A1109");
  ResetScramble();
  EXPECT_EQ(Scramble("abc", ""), "65743D055F26446A1F75157E6A1109");
  EXPECT_EQ(Scramble("abc", ""), Scramble("abc", DefaultKeyText));
}

// Any non-empty byte text comes back through any non-empty key; the output
// is upper-case hex of 2 x (n + 12) digits and always the same.
TEST(Scramble, RoundTripsRandomTextsAndKeys) {
  std::mt19937 rng(20260612);
  for (int round = 0; round < 2000; round++) {
    std::string text = RandomText(rng, 1, round < 1500 ? 40 : 600);
    std::string key = round % 5 == 0 ? "" : RandomText(rng, 1, 90);
    std::string hex = Scramble(text, key);
    ASSERT_EQ(hex.size(), 2 * (text.size() + 12)) << round;
    ASSERT_TRUE(AllUpperHex(hex)) << round;
    ASSERT_EQ(Unscramble(hex, key), text) << round;
    ASSERT_EQ(Scramble(text, key), hex) << round;
  }
  EXPECT_EQ(Scramble("x", "k").size(), 26u);
  EXPECT_EQ(Unscramble(Scramble("x", "k"), "k"), "x");
}

TEST(Scramble, RefusesAlteredTexts) {
  std::mt19937 rng(7);
  const std::string key = "Q7TW2M9R";
  int tried = 0, refused = 0;
  for (int round = 0; round < 40; round++) {
    std::string text = RandomText(rng, 5, 60);
    std::string hex = Scramble(text, key);
    // Every single-digit change is refused or, when it only rewrote the
    // outer checksum's digits as a number of the same value (a leading
    // "0" read as " " or "+"), still gives the untouched text back. No
    // change ever yields a different text.
    for (std::size_t i = 0; i < hex.size(); i++) {
      std::string bad = hex;
      bad[i] = bad[i] == '7' ? 'C' : '7';
      std::string back = Unscramble(bad, key);
      tried++;
      if (back == "XXX") refused++;
      else EXPECT_EQ(back, text) << "digit " << i << " of round " << round;
    }
    EXPECT_EQ(Unscramble(hex, key + "X"), "XXX");
    EXPECT_EQ(Unscramble(hex, "Q7TW2M9r"), "XXX");
    EXPECT_EQ(Unscramble(hex.substr(0, hex.size() - 2), key), "XXX");
    EXPECT_EQ(Unscramble(hex.substr(2), key), "XXX");
    EXPECT_EQ(Unscramble(hex + "00", key), "XXX");
    EXPECT_EQ(Unscramble("00" + hex, key), "XXX");
  }
  EXPECT_GE(refused, tried * 98 / 100) << refused << " of " << tried;
}

TEST(Scramble, BadDigitsAndShortTextsFail) {
  const std::string key = "Q7TW2M9R";
  const std::string good = "03562A3A285F5507016467017A0C67";
  std::string lower = good;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string garbage = good;
  garbage[10] = 'Z';
  const std::string cases[] = {"", "X", "00", good.substr(0, 24), good.substr(0, 25),
                               lower, garbage, std::string(26, '0'), std::string(1 << 20, 'A')};
  for (const std::string& hex : cases) EXPECT_EQ(Unscramble(hex, key), "XXX") << hex.substr(0, 40);
  // A last unpaired digit is ignored, as the reading goes by pairs.
  EXPECT_EQ(Unscramble(good + "7", key), "abc");
}

TEST(Scramble, EmptyTextDoesNotComeBack) {
  std::string hex = Scramble("", "key");
  EXPECT_EQ(hex.size(), 24u);
  EXPECT_EQ(Unscramble(hex, "key"), "XXX");
}

}  // namespace
