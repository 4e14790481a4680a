/*
 * Tests reading and writing Setup.ini. Each recognised line sets a slot of Settings or Bindings,
 * and damaged, missing or oversized files leave the defaults. The audio driver is chosen from the
 * names the platform offers. Saving writes a fixed layout that reads back to the same values. The
 * fixture restores default settings and bindings, moves into Files/ and opens Debug.txt as the
 * log, so tests can compare the exact log text.
 */
#include <gtest/gtest.h>

#include "base/build_info.h"
#include "base/clock.h"
#include "base/game_folder.h"
#include "base/log.h"
#include "base/text.h"
#include "config/controls.h"
#include "config/setup_file.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "support/sandbox.h"

namespace {

// Reads a set-up file made of the given bytes, from Files/, with the log on.
class SetupFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreDefaultBindings();
    StoreDefaultSettings();
    AudioDriverNames = {"FreeAudio pulse", "FreeAudio dummy"};
    plat::ChangeDir("Files");
    LogStream = plat::CreateWriteStream("Debug.txt");
  }
  void TearDown() override { CloseLog(); }

  // Writes the bytes as Setup.ini in the current folder and parses them at once.
  void ReadBytes(const std::string& bytes) {
    plat::WriteFileAtomic("Setup.ini", bytes);
    ReadSetupFile();
  }
  // Reads Debug.txt by its full path in Files/, so a test that has changed folder still finds it.
  std::string Log() { return ReadFileBytes(sb.FilesPath("Debug.txt")); }

  Sandbox sb;
};

struct LineCase {
  std::string line;
  int setting, want;
};

// Keys match without regard to case or spaces, but only as whole keys, so Widthx is ignored.
// Booleans accept only on and true, and GFX Engine maps DX9 to 1, DX7 to 2 and anything else to 0.
// Numbers go through ParseInt and are stored as absolute values, and an ESS line sets 1 whatever
// its value.
TEST_F(SetupFileTest, EachKeyAppliesAsTheFileMeansIt) {
  const LineCase cases[] = {
      {"fullscreen = on", setting::Fullscreen, 1},      {"FULLSCREEN=TRUE", setting::Fullscreen, 1},
      {"Fullscreen = False", setting::Fullscreen, 0},   {"Fullscreen = 1", setting::Fullscreen, 0},
      {"gfx engine = dx9", setting::Backend, 1},        {"GFXENGINE=Dx7", setting::Backend, 2},
      {"GFX Engine = OpenGL", setting::Backend, 0},     {"Width = 1024", setting::Width, 1024},
      {"height=-768", setting::Height, 768},            {"Width=abc", setting::Width, 0},
      {"ESS=0", setting::FrameSkip, 1},                 {"Master = 250", setting::Master, 250},
      {"Sound=-20", setting::Sound, 20},                {"  music =  $1F  ", setting::Music, 31},
      {"; Width=5", setting::Width, 800},               {"[Graphics]", setting::Width, 800},
      {"Widthx=5", setting::Width, 800},
      // A line without "=" has itself as its second field: the key reads its own name.
      {"Width", setting::Width, 0},
      {"Width=99999999999", setting::Width, 1215752191},
      // The most negative number has no positive twin: the largest positive one stands in.
      {"Master = -2147483648", setting::Master, 2147483647},
  };
  // Defaults are stored again for each row, so ignored lines leave Width at 800. Wrap example:
  // 99999999999 minus 23 * 2^32 is 1215752191, which is positive and stands.
  for (const LineCase& c : cases) {
    StoreDefaultSettings();
    ReadBytes(c.line + "\r\n");
    EXPECT_EQ(Settings[c.setting], c.want) << c.line;
  }
}

// Key=slot,code stores the absolute code at the absolute slot, and slots above 99 are ignored. For
// example, Key=-3,65 binds slot 3, and -2147483648 as a code is stored as 2147483647.
TEST_F(SetupFileTest, KeyLinesBindSlotsByAbsoluteValue) {
  ReadBytes("Key=0,87\r\nKey=100,87\r\nKey=-3,65\nKey=99,$20\nKey=7\nKey=-2147483648,5\nKey=1,-2147483648\n");
  EXPECT_EQ(Bindings[0], 87);
  EXPECT_EQ(Bindings[1], 2147483647);
  EXPECT_EQ(Bindings[3], 65);
  EXPECT_EQ(Bindings[99], 32);
  EXPECT_EQ(Bindings[100], 0);
  // Without a comma the value is both the slot and the code.
  EXPECT_EQ(Bindings[7], 7);
}

// Each switched-on setting adds its own tab-indented line after the opening line, and ESS=1 is
// read even without a final line end.
TEST_F(SetupFileTest, LogsWhatTheFileSwitchesOn) {
  ReadBytes("Fullscreen=on\nGFX Engine=DX9\nESS=1");
  EXPECT_EQ(Log(),
            "\tReading Setup File\r\n\tSetting to Fullscreen\r\n\tDirectX 9 Mode\r\n"
            "\tAssuming Emergency Slow System values.\r\n");
}

// Every fixture must parse without hanging, leave Width non-negative and keep Master at its
// default 50.
TEST_F(SetupFileTest, DamagedFilesGiveDefaultsAndNoHang) {
  std::string garbage;
  for (int i = 0; i < 4096; i++) garbage += static_cast<char>((i * 37 + 11) & 0xFF);
  const std::string fixtures[] = {
      "",
      garbage,
      std::string(2'000'000, 'x') + "=" + std::string(1'000'000, '9'),
      std::string("Width=1024\0Height=5", 19),
      "Width=1024",  // no final line end
      "===\n=\n,\nKey=,\nKey=1,2,3\n",
  };
  for (const std::string& bytes : fixtures) {
    StoreDefaultSettings();
    StoreDefaultBindings();
    ReadBytes(bytes);
    EXPECT_GE(Settings[setting::Width], 0);
    EXPECT_EQ(Settings[setting::Master], 50);
  }
  // A zero byte ends a line as a line feed does, so both keys in this file apply.
  StoreDefaultSettings();
  ReadBytes(std::string("Width=1024\0Height=5", 19));
  EXPECT_EQ(Settings[setting::Width], 1024);
  EXPECT_EQ(Settings[setting::Height], 5);
}

// Past the bound a file is damaged and ignored whole, however it ends.
TEST_F(SetupFileTest, OversizedFileIsIgnoredWithALogLine) {
  const std::string start = "Width=1024\r\n";
  // A file exactly MaxSetupFileBytes long is read, but one byte more is ignored as a whole, with a
  // log line.
  ReadBytes(start + std::string(MaxSetupFileBytes - start.size(), '\n'));
  EXPECT_EQ(Settings[setting::Width], 1024);
  StoreDefaultSettings();
  ReadBytes(start + std::string(MaxSetupFileBytes - start.size() + 1, '\n'));
  EXPECT_EQ(Settings[setting::Width], 800);
  EXPECT_EQ(Log(), "\tReading Setup File\r\n\tSetup file too large, ignored\r\n");
}

// A leftover Setup.ini.tmp is deleted without being read, so its Width=1 never applies.
TEST_F(SetupFileTest, TemporaryFileOfAStoppedSaveIsRemoved) {
  sb.Write("Setup.ini.tmp", "Width=1");
  ReadSetupFile();
  EXPECT_EQ(plat::FileType("Setup.ini.tmp"), 0);
  EXPECT_EQ(Settings[setting::Width], 800);
}

// With no file there is no log line at all, not even the reading header.
TEST_F(SetupFileTest, MissingFileKeepsDefaultsSilently) {
  ReadSetupFile();
  EXPECT_EQ(Settings[setting::Width], 800);
  EXPECT_EQ(Settings[setting::Height], 600);
  EXPECT_EQ(Log(), "");
}

struct DriverCase {
  std::vector<std::string> offered;
  std::string fileLine;
  int want;
};

// Without an AudioDriver line, a preference over the offered names picks the index, falling back
// to 0. A line naming an offered driver picks the later of two equal names. A name that is not
// offered, compared case and all, leaves 0.
TEST_F(SetupFileTest, AudioDriverChoice) {
  const DriverCase cases[] = {
      {{"OpenAL Soft", "FreeAudio pulse", "DirectSound"}, "", 2},
      {{"OpenAL Soft", "FreeAudio pulse"}, "", 0},
      {{"Something", "FreeAudio pulse", "FreeAudio dummy"}, "", 1},
      {{"Something", "Else"}, "", 0},
      {{"DirectSound", "directsound 2"}, "", 1},
      {{"OpenAL Soft", "FreeAudio pulse", "FreeAudio pulse"}, "AudioDriver = FreeAudio pulse", 2},
      // A name the platform does not list skips the automatic choice.
      {{"Something", "OpenAL Soft"}, "AudioDriver = Gone", 0},
      // Names are compared exactly, case and all.
      {{"Something", "OpenAL Soft"}, "AudioDriver = openal soft", 0},
      {{}, "", 0},
  };
  for (const DriverCase& c : cases) {
    StoreDefaultSettings();
    AudioDriverNames = c.offered;
    headless::SetAudioDrivers(c.offered, true);
    // Deleting the file makes the row test the automatic choice alone.
    if (c.fileLine.empty()) {
      plat::DeleteFile("Setup.ini");
    } else {
      plat::WriteFileAtomic("Setup.ini", c.fileLine + "\r\n");
    }
    ReadSetupFile();
    ChooseAudioDriver();
    EXPECT_EQ(Settings[setting::AudioDriver], c.want) << (c.offered.empty() ? "none" : c.offered[0]) << " " << c.fileLine;
  }
}

// When the library does not work, the setting stays 0 and no driver is set; when it does, that
// driver is set. Both calls write the same log block, so it appears twice.
TEST_F(SetupFileTest, OpenAlIsSetOnlyWhenTheLibraryWorks) {
  AudioDriverNames = {"OpenAL Soft", "FreeAudio dummy"};
  headless::SetAudioDrivers(AudioDriverNames, false);
  ChooseAudioDriver();
  EXPECT_EQ(Settings[setting::AudioDriver], 0);
  EXPECT_EQ(headless::CurrentAudioDriver(), "");
  headless::SetAudioDrivers(AudioDriverNames, true);
  ChooseAudioDriver();
  EXPECT_EQ(headless::CurrentAudioDriver(), "OpenAL Soft");
  EXPECT_EQ(Log(),
            "Setting Audio Driver\r\nSet Audio Driver\r\n\r\n\tRequested Resolution : 800x600\r\n"
            "\tSetup Loaded\r\n\r\nSetting Audio Driver\r\nSet Audio Driver\r\n\r\n"
            "\tRequested Resolution : 800x600\r\n\tSetup Loaded\r\n\r\n");
}

// SaveSetup must return to the game folder. The defaults give exactly this text, with a commented
// line for each offered driver after the chosen one.
TEST_F(SetupFileTest, WrittenFileIsExactAndReadsBack) {
  plat::ChangeDir(GameFolder());
  SaveSetup();
  EXPECT_EQ(plat::FileType("Setup.ini"), 0) << "saving must return to the game folder";
  EXPECT_EQ(sb.Read("Setup.ini"),
            "[Graphics]\r\nFullscreen = False\r\nGFX Engine = OpenGL\r\nWidth=800\r\nHeight=600\r\n\r\n"
            "[Audio]\r\nMaster = 50\r\nSound = 50\r\nMusic = 50\r\nAudioDriver = FreeAudio pulse\r\n"
            "; AudioDriver = FreeAudio pulse\r\n; AudioDriver = FreeAudio dummy\r\n\r\n"
            "[Controls]\r\nKey=0,38\r\nKey=3,37\r\nKey=5,39\r\nKey=8,40\r\nKey=10,90\r\nKey=11,88\r\n"
            "Key=12,67\r\nKey=13,86\r\n");

  Settings[setting::Fullscreen] = 1;
  Settings[setting::Backend] = 2;
  Settings[setting::Width] = 1920;
  Settings[setting::Height] = 1080;
  Settings[setting::FrameSkip] = 1;
  Settings[setting::Master] = 250;
  Settings[setting::Sound] = 0;
  Settings[setting::Music] = 7;
  Settings[setting::AudioDriver] = 1;
  Bindings[3] = 0;  // unbound: not written, so its default returns
  Bindings[21] = 310;
  Bindings[99] = 254;
  SaveSetup();
  std::string text = sb.Read("Setup.ini");
  EXPECT_NE(text.find("Fullscreen = True\r\nGFX Engine = DX7\r\nWidth=1920\r\nHeight=1080\r\n"
                      "ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("AudioDriver = FreeAudio dummy\r\n"), std::string::npos);
  // Bindings are written in slot order, so the file ends with slots 21 and 99.
  EXPECT_EQ(text.substr(text.size() - 24), "Key=21,310\r\nKey=99,254\r\n");

  // Copies are taken before the reset so the read-back can be compared with what was saved.
  int saved[100];
  std::copy(Settings, Settings + 100, saved);
  int savedBindings[101];
  std::copy(Bindings, Bindings + 101, savedBindings);
  StoreDefaultSettings();
  StoreDefaultBindings();
  plat::ChangeDir("..");
  ReadSetupFile();
  for (int s : {setting::Fullscreen, setting::Backend, setting::Width, setting::Height, setting::FrameSkip,
                setting::Master, setting::Sound, setting::Music, setting::AudioDriver})
    EXPECT_EQ(Settings[s], saved[s]) << "setting " << s;
  for (int i = 0; i < 100; i++) {
    if (savedBindings[i] > 0) {
      EXPECT_EQ(Bindings[i], savedBindings[i]) << "binding " << i;
    }
  }
  // Slot 3 was left out as unbound, so reading back over fresh defaults brings back its default
  // 37.
  EXPECT_EQ(Bindings[3], 37);
}

// With writes under Files/ failing, the second save leaves the earlier file byte for byte and no
// temporary file behind.
TEST_F(SetupFileTest, SaveNeverLeavesAHalfFile) {
  plat::ChangeDir(GameFolder());
  SaveSetup();
  std::string before = sb.Read("Setup.ini");
  Settings[setting::Width] = 1024;
  headless::FailWritesUnder(sb.FilesPath(""));
  SaveSetup();
  EXPECT_EQ(sb.Read("Setup.ini"), before);
  EXPECT_EQ(plat::FileType("../Setup.ini.tmp"), 0);
}

}  // namespace
