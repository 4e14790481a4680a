/*
 * Tests the input layer: KeyName's labels, ControlDown over the default bindings, ScanJoysticks
 * filling the 1-based JoyNames, rest and hat tables, BindingDown, and CaptureInput's scan order.
 * Joystick codes start at 300, with 50 per joystick. Within a block, 0..11 are axes in minus/plus
 * pairs, 20, 23, 25 and 28 are hat directions, and 30..48 are buttons 0..18. Reads go by what the
 * last scan recorded, so ScanJoysticks must follow plugging.
 */
#include <gtest/gtest.h>

#include <functional>

#include "config/controls.h"
#include "platform/headless.h"
#include "support/sandbox.h"

namespace {

struct NameCase {
  int code;
  const char* name;
};

// Keys below 256 use their own names. Other codes are labelled by their remainder in a block of 50
// with no joystick number, so 47 reads as button 17 and -3 as -33.
TEST(KeyName, NamesKeysAndJoystickInputs) {
  const NameCase cases[] = {
      {1, "Left Mousebutton"}, {3, "Middle Mousebutton"}, {8, "Backspace"}, {9, "Tab"},
      {13, "Return"}, {16, "Shift"}, {27, "Escape"}, {32, "Space"}, {33, "Page Up"},
      {38, "Up"}, {46, "Delete"}, {48, "0"}, {57, "9"}, {65, "A"}, {90, "Z"},
      {91, "Sys Left"}, {96, "0"}, {105, "9"}, {106, "*"}, {111, "/"}, {112, "F1"},
      {123, "F12"}, {144, "NumLock"}, {160, "LShift"}, {165, "RAlt"}, {174, "Volume Down"},
      {186, ";"}, {191, "/"}, {192, "'"}, {219, "["}, {220, "\\"}, {222, "#"}, {223, "`"},
      {226, "\\"},
      // Joystick inputs are named without their joystick.
      {300, "Y-"}, {351, "Y+"}, {403, "X+"}, {461, "R+"}, {320, "Up"}, {325, "Right"},
      {328, "Down"}, {373, "Left"}, {330, "0"}, {335, "5"}, {348, "18"},
      // Everything else by its remainder: unnamed keys and odd codes too.
      {47, "17"}, {255, "Z+"}, {312, "-18"}, {-3, "-33"}, {0, "None"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(KeyName(c.code), c.name) << "code " << c.code;
}

class ControlsTest : public ::testing::Test {
 protected:
  Sandbox sb;
  // Default bindings are restored before each test, so changes to Bindings do not carry over.
  void SetUp() override { StoreDefaultBindings(); }
};

// By default control 10 is bound to key 90 and control 3 to key 37, and player 2 reads neither.
TEST_F(ControlsTest, DefaultsReadPlayerOneKeysOnly) {
  EXPECT_EQ(ControlDown(10, 1), 0);
  headless::KeyDown(90);
  EXPECT_EQ(ControlDown(10, 1), 1);
  EXPECT_EQ(ControlDown(10, 2), 0);
  headless::KeyUp(90);
  EXPECT_EQ(ControlDown(10, 1), 0);
  headless::KeyDown(37);
  EXPECT_EQ(ControlDown(3, 1), 1);
  EXPECT_EQ(ControlDown(5, 1), 0);
}

// Platform slots 0 and 1 become joysticks 1 and 2. Axis values at scan time are kept as rests, and
// a hat off centre is marked not centred.
TEST_F(ControlsTest, ScanRecordsSticksAndRests) {
  headless::PlugJoystick(0, "Pad A", 12);
  headless::PlugJoystick(1, "Pad B", 32);
  headless::SetJoyAxis(0, 0, 0.1f);
  headless::SetJoyAxis(1, 5, -0.4f);
  headless::SetJoyHat(1, 0.25f);
  ScanJoysticks();
  EXPECT_EQ(JoyCount, 2);
  EXPECT_EQ(JoyNames[1], "Pad A");
  EXPECT_EQ(JoyNames[2], "Pad B");
  EXPECT_EQ(JoyButtonCount[2], 32);
  EXPECT_FLOAT_EQ(JoyRestX[1], 0.1f);
  EXPECT_FLOAT_EQ(JoyRestR[2], -0.4f);
  EXPECT_EQ(JoyHatCentred[1], 1);
  EXPECT_EQ(JoyHatCentred[2], 0);
  // Only the sticks that were scanned are enabled: two of the first three.
  EXPECT_EQ(JoyEnabled[1] + JoyEnabled[2] + JoyEnabled[3], 2);
}

// One joystick at platform slot 0 (joystick 1, codes 300..349) resting at X = 0.1.
class JoystickTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    headless::PlugJoystick(0, "Pad", 12);
    headless::SetJoyAxis(0, 0, 0.1f);
    ScanJoysticks();
  }
};

// An axis counts as held when it moves more than 0.3 from its rest. X rests at 0.1, so 0.41 holds
// X+ but 0.39 does not, and -0.21 holds X- but -0.19 does not. The other axes rest at 0.
TEST_F(JoystickTest, AxesReadAgainstRestWithDeadZone) {
  struct Case {
    int axis;
    float value;
    int code;
    int held;
  };
  const Case cases[] = {
      {0, 0.41f, 303, 1}, {0, 0.39f, 303, 0}, {0, -0.21f, 302, 1}, {0, -0.19f, 302, 0},
      {0, 0.1f, 302, 0},  {0, 0.1f, 303, 0},  {1, 0.31f, 301, 1},  {1, 0.31f, 300, 0},
      {1, -0.31f, 300, 1}, {2, -0.5f, 304, 1}, {3, 0.5f, 307, 1},  {4, -0.5f, 308, 1},
      {5, 0.5f, 311, 1},  {5, 0.5f, 310, 0},
  };
  for (const Case& c : cases) {
    headless::SetJoyAxis(0, c.axis, c.value);
    EXPECT_EQ(BindingDown(c.code), c.held) << "axis " << c.axis << " at " << c.value << " code " << c.code;
    // Each row puts the axis back at its rest so the next row starts with nothing held.
    headless::SetJoyAxis(0, c.axis, c.axis == 0 ? 0.1f : 0.0f);
  }
}

// Hat values go clockwise from up in eighths of a turn, with -1 meaning centred, and a diagonal
// holds both neighbouring directions.
TEST_F(JoystickTest, HatDiagonalsHoldBothDirections) {
  struct Case {
    float hat;
    int up, right, down, left;
  };
  const Case cases[] = {
      {-1.0f, 0, 0, 0, 0}, {0.0f, 1, 0, 0, 0},    {0.125f, 1, 1, 0, 0}, {0.25f, 0, 1, 0, 0},
      {0.375f, 0, 1, 1, 0}, {0.5f, 0, 0, 1, 0},   {0.625f, 0, 0, 1, 1}, {0.75f, 0, 0, 0, 1},
      {0.875f, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    headless::SetJoyHat(0, c.hat);
    EXPECT_EQ(BindingDown(320), c.up) << c.hat;
    EXPECT_EQ(BindingDown(325), c.right) << c.hat;
    EXPECT_EQ(BindingDown(328), c.down) << c.hat;
    EXPECT_EQ(BindingDown(323), c.left) << c.hat;
  }
}

// Even with every key, every button and Y+ held, codes 9, 255 and 0 are never held. Codes between
// the keyboard and joystick ranges, and codes past the last block, are never held either.
TEST_F(JoystickTest, CodesThatAreNeverHeld) {
  for (int k = 0; k < 256; k++) headless::KeyDown(k);
  for (int b = 0; b < 12; b++) headless::SetJoyButton(0, b, true);
  headless::SetJoyAxis(0, 1, 1.0f);
  EXPECT_EQ(BindingDown(9), 0);
  EXPECT_EQ(BindingDown(255), 0);
  EXPECT_EQ(BindingDown(0), 0);
  EXPECT_EQ(BindingDown(299), 0);
  EXPECT_EQ(BindingDown(500), 0);
  EXPECT_EQ(BindingDown(551), 0);
  EXPECT_EQ(BindingDown(351), 0);  // joystick 2 is not there
  EXPECT_EQ(BindingDown(315), 0);  // no input 15
  EXPECT_EQ(BindingDown(301), 1);
  EXPECT_EQ(BindingDown(335), 1);
  EXPECT_EQ(BindingDown(342), 0);  // button 12 of a 12-button stick
}

// Codes from 350 name the second joystick: 351 is its Y axis toward +1.
TEST_F(ControlsTest, SecondJoystickHasItsOwnCodes) {
  headless::PlugJoystick(0, "One", 4);
  headless::PlugJoystick(1, "Two", 4);
  ScanJoysticks();
  // Each stick's axis moves only the code in its own block.
  headless::SetJoyAxis(1, 1, 1.0f);
  EXPECT_EQ(BindingDown(351), 1);
  EXPECT_EQ(BindingDown(301), 0);
  headless::SetJoyAxis(1, 1, 0.0f);
  headless::SetJoyAxis(0, 1, 1.0f);
  EXPECT_EQ(BindingDown(351), 0);
  EXPECT_EQ(BindingDown(301), 1);
}

// Clearing JoyEnabled stops both BindingDown and CaptureInput from reading that joystick, with no
// rescan needed.
TEST_F(JoystickTest, DisabledStickIsNeitherReadNorCaptured) {
  headless::SetJoyButton(0, 0, true);
  EXPECT_EQ(BindingDown(330), 1);
  EXPECT_EQ(CaptureInput(), 330);
  JoyEnabled[1] = 0;
  EXPECT_EQ(BindingDown(330), 0);
  EXPECT_EQ(CaptureInput(), 0);
}

// Control 5 is bound to X+ on a stick resting at -0.5, so a centred reading would count as held.
TEST_F(ControlsTest, UnpluggedStickReadsAsNotHeld) {
  headless::PlugJoystick(0, "Pad", 4);
  headless::SetJoyAxis(0, 0, -0.5f);
  ScanJoysticks();
  Bindings[5] = 303;
  EXPECT_EQ(ControlDown(5, 1), 0);
  headless::UnplugJoystick(0);
  // Gone, the stick would read centred: 0.5 right of where it rested.
  EXPECT_EQ(ControlDown(5, 1), 0);
  EXPECT_EQ(CaptureInput(), 0);
  // Another stick in its place is not the one scanned either.
  headless::PlugJoystick(0, "Other", 4);
  EXPECT_EQ(ControlDown(5, 1), 0);
}

// A hat that is off centre when scanned is neither read nor captured afterwards.
TEST_F(ControlsTest, HatNotCentredAtStartIsIgnored) {
  headless::PlugJoystick(0, "Pad", 4);
  headless::SetJoyHat(0, 0.25f);
  ScanJoysticks();
  EXPECT_EQ(BindingDown(325), 0);
  EXPECT_EQ(CaptureInput(), 0);
}

// Each step adds to the inputs already held, then calls CaptureInput again. Keys win first, lowest
// code first. Joystick 1 comes before joystick 2. Within a stick, axes come by lowest code, then
// the four exact hat positions, then buttons up to 18.
TEST_F(ControlsTest, CaptureOrder) {
  headless::PlugJoystick(0, "Pad A", 32);
  headless::PlugJoystick(1, "Pad B", 4);
  ScanJoysticks();
  struct Step {
    std::function<void()> change;
    int expected;
  };
  const Step steps[] = {
      {[] {}, 0},
      // Joystick 2's button 1, with nothing on joystick 1.
      {[] { headless::SetJoyButton(1, 1, true); }, 381},
      // Joystick 1 comes first; above button 18 of a 32-button stick is not scanned.
      {[] { headless::SetJoyButton(0, 19, true); }, 381},
      {[] { headless::SetJoyButton(0, 18, true); }, 348},
      // Hat: only the four exact positions.
      {[] { headless::SetJoyHat(0, 0.125f); }, 348},
      {[] { headless::SetJoyHat(0, 0.25f); }, 325},
      {[] { headless::SetJoyHat(0, 0.5f); }, 328},
      // Axes before the hat: X right, then Y down before X.
      {[] { headless::SetJoyAxis(0, 0, 0.9f); }, 303},
      {[] { headless::SetJoyAxis(0, 1, 0.9f); }, 301},
      // Any key before any joystick input, lowest code first.
      {[] { headless::KeyDown(90); }, 90},
      {[] { headless::KeyDown(65); }, 65},
      // F11 and F12 stop capturing altogether.
      {[] { headless::KeyDown(122); }, 0},
      {[] { headless::KeyUp(122); headless::KeyDown(123); }, 0},
      {[] { headless::KeyUp(123); }, 65},
  };
  int n = 0;
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(CaptureInput(), s.expected) << "step " << n;
    n++;
  }
}

}  // namespace
