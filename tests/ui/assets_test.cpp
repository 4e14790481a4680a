// Loading the common and game objects: font sizes by display width, the
// effects found, the folder left current, and missing files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sfx.h"
#include "base/clock.h"
#include "base/game_folder.h"
#include "base/log.h"
#include "base/text.h"
#include "config/setup_file.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/shared/sound_store.h"
#include "scores/score_file.h"
#include "scores/scramble.h"
#include "support/display_fixture.h"
#include "support/sandbox.h"
#include "ui/assets.h"
#include "ui/display_setup.h"
#include "ui/draw.h"
#include "ui/frame.h"

namespace {

const std::string Sample = "The quick brown fox jumps";

int WidthAt(plat::FontId font) {
  plat::SetFont(font);
  return plat::TextWidth(Sample);
}

class Assets : public DisplayFixture {
 protected:
  Assets() : DisplayFixture(800, 600, true) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DisplayFixture::SetUp());
    LogStream = plat::CreateWriteStream("assets.txt");
  }
  const std::string game = sb.FilesPath(GameFolder());
};

TEST_F(Assets, FontSizesFollowTheDisplayWidth) {
  struct Case {
    int width;
    const char* face;
    int slot1, slot2;
  };
  for (Case c : {Case{800, "SVBasicManual", 28, 22}, Case{1024, "November", 24, 16},
                 Case{1920, "November", 24, 16}, Case{500, "SVBasicManual", 36, 32}}) {
    SCOPED_TRACE(c.width);
    DisplayWidth = c.width;
    LoadCommonObjects();
    EXPECT_EQ(FaceName, c.face);
    std::string common = sb.FilesPath("Common/");
    std::string main = common + c.face + ".ttf";
    EXPECT_EQ(WidthAt(SystemFonts[1]), WidthAt(plat::LoadFont(main, c.slot1)));
    EXPECT_EQ(WidthAt(SystemFonts[2]), WidthAt(plat::LoadFont(main, c.slot2)));
    // The display face's slots keep their sizes at every display width.
    const int fixed[][2] = {{10, 112}, {11, 96}, {12, 32}, {13, 20}};
    for (const auto& f : fixed)
      EXPECT_EQ(WidthAt(SystemFonts[f[0]]), WidthAt(plat::LoadFont(common + "Acknowledge TT BRK.ttf", f[1]))) << f[0];
    EXPECT_NE(WidthAt(SystemFonts[1]), WidthAt(plat::LoadFont(main, c.slot1 + 2)));
    EXPECT_EQ(FontTable[9], 0);
    EXPECT_NE(FontTable[28], 0);
    // The game folder is current again.
    EXPECT_EQ(plat::FileType("level.dat"), 1);
  }
  EXPECT_NE(IconSheet, 0);
  EXPECT_NE(IconSheetCrisp, IconSheet);
  EXPECT_EQ(plat::ImageFrames(IconSheet), 64);
  EXPECT_NE(FamilyLogo, 0);
}

// The longest texts set in the second face at its largest sizes fit the
// screen at the smallest display, where fonts are scaled up most.
TEST_F(Assets, LongTextsInTheSecondFaceFitTheScreen) {
  DisplayWidth = 800;
  LoadCommonObjects();
  struct Case {
    plat::FontId font;
    int left;
    const char* text;
  };
  const Case cases[] = {
      {FontTable[15], 40, "Why not take the next few minutes to hop back to the site"},
      {FontTable[15], 40, "and developers out there, who bring you hundreds"},
      {SystemFonts[5], 0, "Saving Screenshot"},
      {SystemFonts[6], 0, "Sometimes, this takes a while!"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.font, 0);
    plat::SetFont(c.font);
    EXPECT_LE(c.left + plat::TextWidth(c.text), W) << c.text;
  }
}

TEST_F(Assets, EffectsFoundAreLoggedAndFirstLoadShowsTheBackdropOnce) {
  std::string wav = sb.Read(GameFolder() + "002.wav");
  ASSERT_FALSE(wav.empty());
  for (int n = 1; n <= 200; n++) plat::DeleteFile(Pad3(n) + ".wav");
  for (const char* f : {"001.wav", "002.wav", "099.wav"}) sb.Write(GameFolder() + f, wav);
  LoadCommonObjects();
  for (int n = 1; n <= 200; n++) EXPECT_EQ(SfxSounds[n] != 0, n == 1 || n == 2 || n == 99) << n;
  EXPECT_EQ(headless::Frame(), 1);
  EXPECT_EQ(GraphicsOpen, 1);
  auto resumes = [] {
    int n = 0;
    for (const headless::AudioOp& op : headless::AudioOps()) n += op.what == "Resume";
    return n;
  };
  EXPECT_EQ(resumes(), 1);  // the jingle
  // Loading again (after "Apply") shows no backdrop and plays no jingle.
  LoadCommonObjects();
  EXPECT_EQ(headless::Frame(), 1);
  EXPECT_EQ(resumes(), 1);
  CloseLog();
  std::vector<std::string> lines = SplitLines(ReadFileBytes("assets.txt"));
  std::vector<std::string> sfx;
  for (const std::string& l : lines)
    if (Left(l, 5) == "\tSFX(") sfx.push_back(l);
  EXPECT_EQ(sfx, (std::vector<std::string>{"\tSFX(1)", "\tSFX(2)", "\tSFX(99)", "\tSFX(1)", "\tSFX(2)", "\tSFX(99)"}));
}

// An effect is kept to a minute at most, however long its file plays.
TEST_F(Assets, AnEffectLongerThanAMinuteIsCut) {
  auto le = [](std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; i++) s += static_cast<char>(v >> (8 * i) & 255);
    return s;
  };
  // 90 seconds of 8-bit mono at 8000 Hz.
  const std::uint32_t frames = 90 * 8000;
  std::string body = "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) + le(1, 2) +
                     le(8, 2) + "data" + le(frames, 4) + std::string(frames, '\x80');
  sb.Write(GameFolder() + "005.wav", "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body);
  LoadCommonObjects();
  ASSERT_NE(SfxSounds[5], 0);
  plat::SoundRef sound = plat::FindSound(SfxSounds[5]);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->Frames(), static_cast<std::size_t>(MaxSoundSeconds * 8000));
  EXPECT_LE(sound->samples.capacity(), static_cast<std::size_t>(MaxSoundSeconds * 8000));
}

TEST_F(Assets, MissingCommonFolderGivesEmptyHandlesAndKeepsTheGameFolder) {
  plat::ChangeDir(sb.FilesPath(""));
  ASSERT_TRUE(std::rename("Common", "Gone") == 0);
  plat::ChangeDir(game);
  LoadCommonObjects();
  EXPECT_EQ(SystemFonts[1], 0);
  EXPECT_EQ(IconSheet, 0);
  EXPECT_EQ(FamilyLogo, 0);
  EXPECT_EQ(plat::FileType("level.dat"), 1);
  // Text with an empty slot still draws, in the platform's default font.
  UseFont(1, 3);
  EXPECT_GT(plat::TextWidth("abc"), 0);
}

}  // namespace

namespace {

// Games played since start-up live only in memory until the program closes;
// reopening the display rereads the score file and must not lose them.
TEST_F(Assets, ReopeningTheDisplayKeepsGamesPlayedSinceStartUp) {
  BuildDefaultKey();
  ResetScoreLists();
  SaveScores();  // the file an earlier run left
  LoadCommonObjects();
  Scores game;
  game.Score = 4321;
  game.Name = "Ada";
  game.Timestamp = 99;
  LocalScores.push_front(game);
  LoadCommonObjects();
  ASSERT_EQ(LocalScores.size(), 1u);
  EXPECT_EQ(LocalScores.front().Score, 4321);
  EXPECT_EQ(LocalScores.front().Name, "Ada");
}

}  // namespace
