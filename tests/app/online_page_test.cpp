// The online page through whole frames: the log-in form's fields and keys,
// the red failure message, one log-in per press of the button, and the
// refresh run from the logged-in view.
#include "app/online_page.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/title_screen.h"
#include "audio/sfx.h"
#include "base/build_info.h"
#include "base/display_state.h"
#include "base/game_folder.h"
#include "base/text.h"
#include "online/score_requests.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "scores/score_file.h"
#include "scores/scramble.h"
#include "support/display_fixture.h"
#include "support/ink.h"
#include "ui/assets.h"
#include "ui/draw.h"
#include "ui/frame.h"
#include "ui/score_table.h"

namespace {

class OnlinePageTest : public DisplayFixture {
 protected:
  OnlinePageTest() : DisplayFixture(1280, 960, true) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DisplayFixture::SetUp());
    LoadCommonObjects();
    ServerHost = "scores.test";
    headless::NetScript s;
    s.serve = [this](const std::string& request) {
      requests.push_back(request.substr(0, request.find(' ', 4)));
      return std::string("HTTP/1.0 200 OK\n\n") + (request.find("login") != std::string::npos ? login : "x");
    };
    headless::SetNetScript("scores.test", s);
  }
  // One title frame's worth: the page, and the refresh's first stage that
  // the title screen runs on every page; or, once onTitle is set, the whole
  // title screen with the online page chosen.
  void Frame() {
    BeginFrame(1);
    ResetDrawState();
    if (onTitle) {
      TitleScreenFrame();
    } else {
      OnlinePage(X, Width);
      if (RefreshStage == 1) EmptyOnlineTable();
    }
    EndFrame(0);
  }
  void ShowTitle() {
    onTitle = true;
    OnlineEnabled = 1;
    Page = 1;
    DisplayWidth = 1280;
    for (int i = 0; i < 32; i++) Frame();  // the panel slides into place
  }
  void Click(float x, float y, int frames = 1) {
    headless::MouseMove(x, y);
    Frame();  // the pointer is sampled at the end of a frame
    headless::MouseButton(mouse::Left, true);
    for (int i = 0; i < frames; i++) Frame();
    headless::MouseButton(mouse::Left, false);
    Frame();
  }
  void Type(const std::string& text) {
    headless::TypeText(text);
    for (std::size_t i = 0; i < text.size(); i++) Frame();
  }
  int CuesOf99() {
    int n = 0;
    for (const headless::AudioOp& op : headless::AudioOps())
      if (op.what == "Cue" && op.sound == SfxSounds[99]) n++;
    return n;
  }
  // Pure red pixels in the row of the failure message.
  int RedPixels() {
    int n = 0;
    for (int y = H - 242; y < H - 222; y++)
      for (int x = X + 10; x < X + 260; x++)
        if (headless::PixelAt(static_cast<float>(x), static_cast<float>(y)) == 0xFF0000) n++;
    return n;
  }
  const int Width = 335;
  const int X = 1280 - 340;
  std::string login = "WRONG PASSWORD";
  std::vector<std::string> requests;
  bool onTitle = false;
};

TEST_F(OnlinePageTest, FieldsTakeTypingAndTheKeysMoveTheFocus) {
  Frame();
  headless::ClearAudioOps();
  Click(X + 30.0f, H - 110.0f);  // the user name's box
  EXPECT_EQ(EditField, 1);
  EXPECT_EQ(CuesOf99(), 1);
  Type("ab1");
  headless::TapKey(key::Down);
  Frame();
  EXPECT_EQ(EditField, 2);
  Type("pw");
  headless::TapKey(key::Tab);
  Frame();
  EXPECT_EQ(EditField, 1);
  headless::TapKey(key::Return);
  Frame();
  EXPECT_EQ(EditField, 0);
  EXPECT_EQ(UserName, "ab1");
  EXPECT_EQ(UserPassword, "pw");
  // Each change of focus clicks once, in the frame after it.
  Frame();
  EXPECT_EQ(CuesOf99(), 4);
  // A click outside the boxes takes the focus away.
  Click(X + 30.0f, H - 50.0f);
  EXPECT_EQ(EditField, 2);
  Click(X + 30.0f, 300.0f);
  EXPECT_EQ(EditField, 0);
}

TEST_F(OnlinePageTest, AHeldLoginButtonTriesOnceAndFailuresShowInRed) {
  UserName = "abc";
  UserPassword = "abc";
  Frame();
  EXPECT_EQ(RedPixels(), 0);
  Click(X + 80.0f, H - 20.0f, 5);
  EXPECT_EQ(LoginFailed, 1);
  EXPECT_GT(RedPixels(), 20);
  EXPECT_TRUE(headless::NetConnections().empty());

  // A long enough account reaches the server, once per press however long
  // the button is held.
  UserName = "abcd";
  UserPassword = "abcd";
  Click(X + 80.0f, H - 20.0f, 20);
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_GT(RedPixels(), 20);
  Click(X + 80.0f, H - 20.0f, 3);
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_EQ(LoggedIn, 0);
}

// A server that does not answer is shown as such, never as a wrong
// password: an overloaded score server closes without a reply.
TEST_F(OnlinePageTest, ALogInWithNoReplySaysSoInsteadOfWrongPassword) {
  UserName = "abcd";
  UserPassword = "abcd";
  headless::NetScript refused;
  refused.kind = headless::NetScript::Refuse;
  headless::SetNetScript("scores.test", refused);
  headless::RecordTexts(true);
  Click(X + 80.0f, H - 20.0f, 3);
  Frame();
  EXPECT_EQ(LoginFailed, 1);
  std::vector<std::string> texts;
  for (const headless::TextDrawn& t : headless::TextsDrawn()) texts.push_back(t.text);
  headless::RecordTexts(false);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "NO REPLY FROM THE SERVER"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "WRONG PASSWORD"), texts.end());
}

// A click pressed and let go between two frames, as a touchpad's tap is,
// still presses the button, once.
TEST_F(OnlinePageTest, AClickQuickerThanAFrameIsNotLost) {
  UserName = "abcd";
  UserPassword = "abcd";
  headless::MouseMove(X + 80.0f, H - 20.0f);
  Frame();
  headless::QuickClick(mouse::Left);
  Frame();
  Frame();
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_FALSE(plat::MouseDown(mouse::Left));
}

TEST_F(OnlinePageTest, ALogInShowsTheMessageAndRefreshFetchesOncePerClick) {
  UserName = "abcd";
  UserPassword = "abcd";
  login = "Welcome!|Hello there\nSecond line";
  Click(X + 80.0f, H - 20.0f);
  ASSERT_EQ(LoggedIn, 1);
  EXPECT_EQ(MotdCount, 2);
  // The log-in's refresh has fetched the table on the next frame.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], "GET //enscore/tables/214/0.txt");
  EXPECT_EQ(RefreshStage, 0);
  // The message of the day is drawn in grey under the button.
  EXPECT_GT(InkPixels(0xB4B4B4, {X + 10, 170, X + 200, 190}), 10);

  // A held click on "Refresh Scores" refreshes once.
  LocalBest.reset();
  Click(X + Width / 2.0f, 130.0f, 10);
  EXPECT_EQ(requests.size(), 3u);
  EXPECT_EQ(RefreshStage, 0);
}

// On the title screen: a name typed with a character the server would
// misread is mended from the next frame and sent that way; Return, which
// leaves the field and is also a start input, starts no game while it is
// still held.
TEST_F(OnlinePageTest, OnTheTitleScreenTheTypedNameIsMendedAndReturnStartsNoGame) {
  sb.Write(GameFolder() + "level.dat", "");  // a game, if started, is over at once
  for (std::uint32_t t = 5000; t < 60000; t += 400) {  // and its name entry confirmed
    headless::AtMs(t, [] { headless::MouseButton(mouse::Left, true); });
    headless::AtMs(t + 100, [] { headless::MouseButton(mouse::Left, false); });
  }
  ShowTitle();
  Click(X + 30.0f, H - 110.0f);
  ASSERT_EQ(EditField, 1);
  headless::TypeText("a*bc");
  Frame();
  Frame();
  EXPECT_EQ(UserName, "a*");  // typed in this frame, mended at the next one
  Frame();
  EXPECT_EQ(UserName, "a_b");
  Frame();

  headless::KeyDown(key::Tab);
  Frame();
  headless::KeyUp(key::Tab);
  Type("pass");
  ASSERT_EQ(EditField, 2);
  // Held for several frames, as a finger does; let go on the clock so that
  // a game started meanwhile is not kept waiting for it.
  headless::KeyDown(key::Return);
  headless::AtMs(plat::Millisecs() + 100, [] { headless::KeyUp(key::Return); });
  for (int i = 0; i < 10; i++) Frame();
  EXPECT_EQ(EditField, 0);
  EXPECT_EQ(Slide, 32) << "a game was started";

  // The name goes to the server in its mended form.
  Click(X + 80.0f, H - 20.0f);
  ASSERT_EQ(requests.size(), 1u);
  const std::string prefix = "GET //enscore/login.php?week=214&input=";
  ASSERT_EQ(requests[0].substr(0, prefix.size()), prefix);
  const std::string outer = Unscramble(requests[0].substr(prefix.size()), "");
  EXPECT_EQ(FieldOf(outer, "|", 1), "a_bc");
  EXPECT_EQ(Unscramble(FieldOf(outer, "|", 2), GameCode), "a_bc|pass");
}

}  // namespace
