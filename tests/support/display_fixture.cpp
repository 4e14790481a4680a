/*
 * Opens the headless display for DisplayFixture tests. SetUp moves into the sandbox's game folder,
 * resets the shared tables, opens the display and sets the virtual screen to W x H. Restart
 * repeats these steps after resetting the headless platform.
 */
#include "support/display_fixture.h"

#include "app/reset.h"
#include "base/display_state.h"
#include "base/game_folder.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless.h"

DisplayFixture::DisplayFixture(int width, int height, bool withData)
    : sb(withData), width_(width), height_(height) {}

void DisplayFixture::SetUp() {
  plat::ChangeDir(sb.FilesPath(GameFolder()));
  ResetProgram();
  // An ASSERT here returns from SetUp, which is why derived fixtures wrap their SetUp call.
  ASSERT_TRUE(plat::OpenDisplay(width_, height_, 0, 60, 0));
  plat::SetVirtualResolution(W, H);
}

void DisplayFixture::Restart() {
  headless::Reset();
  ResetProgram();
  ASSERT_TRUE(plat::OpenDisplay(width_, height_, 0, 60, 0));
  plat::SetVirtualResolution(W, H);
}
