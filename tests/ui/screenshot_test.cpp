// F11 through whole frames: the file's name, folder and pixels, the log
// lines, and a save that fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/display_state.h"
#include "base/log.h"
#include "config/setup_file.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/shared/png_codec.h"
#include "support/display_fixture.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/notices.h"
#include "ui/screenshot.h"

namespace {

TEST(ScreenshotName, LeavesOutUnsafeCharactersAndKeepsTheExtension) {
  struct Case {
    const char* title;
    const char* name;
  } cases[] = {
      {"Quillon 50 - Zorvel Keep", "Quillon 50 - Zorvel Keep (Screenshot_09 Dec 2024_164501).png"},
      {"#1. What: now?", "1 What now (Screenshot_09 Dec 2024_164501).png"},
      {"a'b,c`d\\e/f|g*h\"i", "abcdefghi (Screenshot_09 Dec 2024_164501).png"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenshotName(c.title, "09 Dec 2024", "16:45:01"), c.name);
}

class ScreenshotTest : public DisplayFixture {
 protected:
  ScreenshotTest() : DisplayFixture(800, 600, true) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DisplayFixture::SetUp());
    gameFolder = plat::CurrentDir();
    LogStream = plat::CreateWriteStream(sb.FilesPath("Debug.txt"));
  }
  void TearDown() override { CloseLog(); }
  // A frame of two halves, red left and blue right, with F11 hit in it and
  // a notice standing at the bottom.
  void FrameWithF11() {
    ShowNotice("A notice that must not be in the picture", 0);
    BeginFrame(1);
    ResetDrawState();
    SetDrawColour(255, 0, 0);
    plat::DrawRect(0, 0, W / 2.0f, static_cast<float>(H));
    SetDrawColour(0, 0, 255);
    plat::DrawRect(W / 2.0f, 0, W / 2.0f, static_cast<float>(H));
    headless::TapKey(key::F11);
    EndFrame(1);
  }
  // The PNG files now in Files/.
  std::vector<std::string> Pictures() {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(sb.FilesPath(""))) {
      std::string name = e.path().filename().string();
      if (name.size() > 4 && name.substr(name.size() - 4) == ".png") found.push_back(name);
    }
    return found;
  }
  std::string gameFolder;
};

TEST_F(ScreenshotTest, SavesTheFrameAsDrawnBesideTheGameFolder) {
  FrameWithF11();
  std::vector<std::string> pics = Pictures();
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_EQ(pics[0].rfind("Quillon 50 - Zorvel Keep (Screenshot_", 0), 0u);
  EXPECT_EQ(plat::CurrentDir(), gameFolder);

  std::string bytes;
  ASSERT_TRUE(plat::ReadFile(sb.FilesPath(pics[0]), bytes));
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::DecodePng(bytes, px, w, h));
  // The display's pixel size, not the virtual one.
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF; };
  EXPECT_EQ(at(10, 10), 0xFF0000u);
  EXPECT_EQ(at(790, 10), 0x0000FFu);
  // Neither the notice (bottom-left), the overlay's figures (top-left) nor
  // the "Saving" message (centre) is in the picture.
  EXPECT_EQ(at(5, 595), 0xFF0000u);
  EXPECT_EQ(at(200, 300), 0xFF0000u);
  EXPECT_EQ(at(600, 300), 0x0000FFu);
  for (int y = 0; y < 600; y += 7)
    for (int x = 0; x < 800; x += 7) ASSERT_EQ(at(x, y), x < 400 ? 0xFF0000u : 0x0000FFu) << x << "," << y;

  std::string log = sb.Read("Debug.txt");
  std::string expected = "\r\n\tScreenshot\r\n\tGrabbing Screenshot\r\n\tSaving Screenshot : " + pics[0] +
                         "\r\n\tSaved Screenshot 1\r\n\r\n";
  EXPECT_NE(log.find(expected), std::string::npos) << log;
  EXPECT_EQ(NoticeList.back().txt, "Saved Screenshot");
}

TEST_F(ScreenshotTest, AFailedSaveIsLoggedAndStillNoticed) {
  headless::FailWritesUnder(sb.FilesPath(""));
  FrameWithF11();
  EXPECT_TRUE(Pictures().empty());
  EXPECT_NE(sb.Read("Debug.txt").find("\tSaved Screenshot 0\r\n"), std::string::npos);
  EXPECT_EQ(NoticeList.back().txt, "Saved Screenshot");
  EXPECT_EQ(plat::CurrentDir(), gameFolder);
}

// With frame skip on, F11 hit in a frame that is not shown waits for the
// next shown one.
TEST_F(ScreenshotTest, FrameSkipDefersTheKeyToAShownFrame) {
  Settings[setting::FrameSkip] = 1;
  FrameParity = 1;
  FrameWithF11();
  EXPECT_TRUE(Pictures().empty());
  BeginFrame(1);
  EndFrame(0);
  EXPECT_EQ(Pictures().size(), 1u);
}

}  // namespace
