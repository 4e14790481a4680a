// The line editor the online page types into.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "platform/input.h"
#include "ui/widgets.h"

namespace {

TEST(EditLine, TakesOneCharacterAFrameAndBackspaceTakesOneOff) {
  struct Case {
    const char* text;
    const char* typed;
    bool backspace;
    const char* result;
  };
  const Case cases[] = {
      {"AB", "C", false, "ABC"}, {"A", "", true, ""}, {"", "", true, ""},   {"AB", "\x07", false, "AB"},
      {"AB", "C", true, "AB"},   {"", "xy", false, "x"}, {"AB", "\x1F", true, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + "+" + c.typed);
    headless::Reset();
    headless::TypeText(c.typed);
    if (c.backspace) headless::KeyDown(8);
    EXPECT_EQ(EditLine(c.text), c.result);
  }
  // The second typed character waits for the next call.
  EXPECT_EQ(plat::GetChar(), 0);
  headless::Reset();
  headless::TypeText("xy");
  EXPECT_EQ(EditLine(EditLine("")), "xy");
}

}  // namespace
