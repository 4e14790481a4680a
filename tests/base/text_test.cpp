/*
 * Table tests for the text helpers the parsers depend on. They cover FieldOf splitting by a
 * separator, and ParseInt reading decimal, $-hex and %-binary numbers with wrap-around. They also
 * cover trimming, searching, cutting, padding and splitting or joining lines. Positions for Find
 * and Cut count from 1, and 0 means not found.
 */
#include <gtest/gtest.h>

#include "base/text.h"

namespace {

struct FieldCase {
  std::string text, sep;
  int n;
  std::string want;
};

// Fields count from 1, and n at or below 1 gives the first field. Spaces next to the separator are
// kept. Asking past the last field gives "-+-", except that text with no separator answers with
// itself for field 2.
TEST(FieldOf, SplitsAsParsersRelyOn) {
  const FieldCase cases[] = {
      {"  key = value  ", "=", 1, "key "},
      {"  key = value  ", "=", 2, " value"},
      {"  key = value  ", "=", 3, "-+-"},
      {"a|b|c", "|", 3, "c"},
      {"a|b|c", "|", 4, "-+-"},
      {"a|b|c", "|", 0, "a"},
      {"a|b|c", "|", -5, "a"},
      {"abc", "|", 1, "abc"},
      {"abc", "|", 2, "abc"},
      {"abc", "|", 3, "-+-"},
      {"a||b", "|", 2, ""},
      {"a||b", "|", 3, "b"},
      {"xAByABz", "AB", 1, "x"},
      {"xAByABz", "AB", 2, "y"},
      {"xAByABz", "AB", 3, "z"},
      {"xAByABz", "AB", 4, "-+-"},
      {"", "|", 1, ""},
      {"", "|", 2, ""},
      {"", "|", 3, "-+-"},
      {"a|b|", "|", 3, ""},
      {"a|b|", "|", 4, "-+-"},
  };
  for (const FieldCase& c : cases)
    EXPECT_EQ(FieldOf(c.text, c.sep, c.n), c.want) << '"' << c.text << "\" field " << c.n;
}

TEST(ParseInt, ReadsTheNumberAtTheStart) {
  // Numbers wrap to 32 bits: 2147483648 becomes the most negative int and 4294967297 becomes 1.
  // Reading stops at the first digit the base cannot take, so %102 reads binary 10 = 2, and a sign
  // must touch its number.
  const std::pair<std::string, std::int32_t> cases[] = {
      {" 50", 50},       {"-12abc", -12},   {"$1F", 31},     {"%101", 5},
      {"letters", 0},    {"", 0},           {"+7", 7},       {"\t\r\n\v\f 9", 9},
      {"-$ff", -255},    {"%102", 2},       {"$", 0},        {"- 5", 0},
      {"4294967296", 0}, {"2147483648", -2147483647 - 1},    {"4294967297", 1},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(ParseInt(text), want) << '"' << text << '"';
  // ParseInt64 wraps the same way at 64 bits, so 2^64 + 1 gives 1.
  EXPECT_EQ(ParseInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(ParseInt64("-$10"), -16);
  EXPECT_EQ(ParseInt64("18446744073709551617"), 1);
}

TEST(TextOps, TrimFindCutAndCase) {
  // Trim drops every byte up to and including space from both ends, control bytes included.
  EXPECT_EQ(Trim(" \t\x01 a b \r\n"), "a b");
  EXPECT_EQ(Trim("\x1f\x20"), "");
  // Find starts at the given 1-based position and returns 0 when there is no match or the start is
  // past the end.
  EXPECT_EQ(Find("abcabc", "c", 1), 3);
  EXPECT_EQ(Find("abcabc", "c", 4), 6);
  EXPECT_EQ(Find("abcabc", "x", 1), 0);
  EXPECT_EQ(Find("abc", "c", 9), 0);
  // Cut takes a length from a 1-based start. A negative length runs to the end, and a start past
  // the end gives an empty string.
  EXPECT_EQ(Cut("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Cut("abcdef", 4, -1), "def");
  EXPECT_EQ(Cut("abcdef", 7, 2), "");
  EXPECT_EQ(Left("abc", 5), "abc");
  EXPECT_EQ(Right("abc", 2), "bc");
  EXPECT_EQ(Upper("aZ9\xe9\xf7\xff"), "AZ9\xc9\xf7\xff");
  EXPECT_EQ(Pad3(7), "007");
  EXPECT_EQ(Pad3(123), "123");
  // Pad3 keeps only the last three digits, filled with zeros.
  EXPECT_EQ(Pad3(1234), "234");
}

// A line ends at a line feed or a zero byte, and carriage returns at its end are dropped. A final
// terminator adds no empty line, and empty input is one empty line. JoinLines ends every line with
// CRLF, the last one too.
TEST(TextOps, LinesEndAtLineFeedZeroOrEnd) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitLines(""), V{""});
  EXPECT_EQ(SplitLines("a\r\nb\r\n"), (V{"a", "b"}));
  EXPECT_EQ(SplitLines("a\nb"), (V{"a", "b"}));
  EXPECT_EQ(SplitLines(std::string("a\0b", 3)), (V{"a", "b"}));
  EXPECT_EQ(SplitLines("a\r\r\n\n"), (V{"a", ""}));
  EXPECT_EQ(JoinLines({"x", ""}), "x\r\n\r\n");
}

}  // namespace
