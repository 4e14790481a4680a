#pragma once
// The set-up most screen and frame tests share: a fresh sandbox with the
// game folder current (as start-up leaves it), the shared tables as a fresh
// run has them, and a headless display open with the virtual screen at the
// tables' W x H.
#include <gtest/gtest.h>

#include "support/sandbox.h"

class DisplayFixture : public ::testing::Test {
 protected:
  // The display's size in pixels; withData copies the real data tree into
  // the sandbox, for tests that load the game's fonts, images or sounds.
  explicit DisplayFixture(int width = 1280, int height = 960, bool withData = false);
  // Fixtures that add to it call this first, through
  // ASSERT_NO_FATAL_FAILURE so that a display that did not open stops them.
  void SetUp() override;
  // The headless platform and the shared tables back at their start and the
  // display opened again, for a table of cases that each start afresh. The
  // current folder stays.
  void Restart();

  Sandbox sb;

 private:
  int width_, height_;
};
