/*
 * Checks the sound-effect pool and the music track against a headless audio backend that records
 * each channel operation with its channel, sound and value. Each fixture test starts from default
 * settings and cleared effect tables, with a half-second sound in effect 4. Each test then plays
 * effects and compares NextSfxSlot, ChannelSlots and the recorded operation names. Ops empties the
 * record as it reads it, so calls to it split a test into stages, while Last reads without
 * clearing. The last test runs the whole program with a scripted Escape key and looks only at the
 * jingle's channel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/startup.h"
#include "audio/sfx.h"
#include "config/setup_file.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "support/sandbox.h"

namespace {

// Passed as rate, volume and pan to show how non-numbers are limited, and returned by Last when no
// matching operation was recorded.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

class SfxTest : public ::testing::Test {
 protected:
  Sandbox sb;
  // Settings and effect tables are reset before every test, so slot counters and volumes left by
  // an earlier test cannot leak in.
  void SetUp() override {
    StoreDefaultSettings();
    ResetSfxTables();
    // Effect 4 lasts half a second of the virtual clock.
    SfxSounds[4] = headless::MakeSound(500);
  }
  // The operations recorded since the test last cleared them, as text.
  static std::string Ops() {
    std::string text;
    for (const headless::AudioOp& op : headless::AudioOps()) {
      if (!text.empty()) text += " ";
      text += op.what;
    }
    // Clearing here makes the next Ops call report only what happened after this one, which is why
    // tests call Ops() just to discard.
    headless::ClearAudioOps();
    return text;
  }
  // Returns the value of the latest operation with this name, or NaN when there is none. The
  // record is left untouched, so several names can be read from one play.
  static float Last(const std::string& what) {
    float v = NaN;
    for (const headless::AudioOp& op : headless::AudioOps())
      if (op.what == what) v = op.value;
    return v;
  }
};

// Slots 20..255 give 236 effect slots, and the counter moves before it is used, so the first
// effect of a test lands in 21 and the 236th wraps round to 20.
TEST_F(SfxTest, SlotsRunFrom21To255ThenWrapTo20) {
  for (int i = 1; i <= 240; i++) {
    PlaySfx(4, 1.0f, 1.0f, 0.0f);
    // Example: i = 235 gives 255, i = 236 gives 236 - 216 = 20, and i = 240 gives 24.
    int expected = i <= 235 ? 20 + i : i - 216;  // 236th is slot 20
    ASSERT_EQ(NextSfxSlot, expected) << "effect " << i;
    ASSERT_NE(ChannelSlots[expected], 0);
    // Every play ends by resuming the channel stored in the slot it chose.
    ASSERT_EQ(headless::AudioOps().back().what, "Resume");
    ASSERT_EQ(headless::AudioOps().back().channel, ChannelSlots[expected]);
  }
  // The wrap never reaches 19 or the jingle's slot 256, which lie outside the effect pool.
  EXPECT_EQ(ChannelSlots[256], 0);
  EXPECT_EQ(ChannelSlots[19], 0);
}

TEST_F(SfxTest, CutsOffASoundingSlotAndReusesAFinishedOne) {
  PlaySfx(4, 1.0f, 1.0f, 0.0f);
  int first = ChannelSlots[21];
  // A slot with no channel first allocates one, then cues the sound and sets volume, pan and rate
  // before resuming.
  EXPECT_EQ(Ops(), "Alloc Cue Volume Pan Rate Resume");
  // These 235 plays fill slots 22..255 and then 20, which leaves the next play at 21.
  for (int i = 0; i < 235; i++) PlaySfx(4, 1.0f, 1.0f, 0.0f);
  Ops();
  // The 236th effect after the first comes back to slot 21 while it sounds.
  EXPECT_TRUE(plat::ChannelPlaying(first));
  PlaySfx(4, 1.0f, 1.0f, 0.0f);
  EXPECT_EQ(NextSfxSlot, 21);
  // The first recorded operation names the old channel, so it is that channel which is stopped and
  // freed.
  EXPECT_EQ(headless::AudioOps()[0].channel, first);
  EXPECT_EQ(Ops(), "Stop Free Alloc Cue Volume Pan Rate Resume");
  EXPECT_NE(ChannelSlots[21], first);
  // Once slot 22's sound has ended its channel is used again as it is.
  int second = ChannelSlots[22];
  // 501 ms passes the 500 ms length of effect 4 at rate 1.
  plat::SleepMs(501);
  EXPECT_FALSE(plat::ChannelPlaying(second));
  PlaySfx(4, 1.0f, 1.0f, 0.0f);
  EXPECT_EQ(ChannelSlots[22], second);
  // A channel whose sound has ended skips Stop, Free and Alloc and is simply cued again.
  EXPECT_EQ(Ops(), "Cue Volume Pan Rate Resume");
}

// Rate 2 plays the 500 ms sound in about 250 ms: it is still playing at 240 ms and has ended by
// 260 ms.
TEST_F(SfxTest, RateStretchesHowLongASlotSounds) {
  PlaySfx(4, 2.0f, 1.0f, 0.0f);
  int ch = ChannelSlots[21];
  plat::SleepMs(240);
  EXPECT_TRUE(plat::ChannelPlaying(ch));
  plat::SleepMs(20);
  EXPECT_FALSE(plat::ChannelPlaying(ch));
}

// With master and sound both at 100 the volume is not scaled, so each row shows only the limits:
// rate 0.25..4, volume 0..1 and pan -1..1. NaN goes to the low end of each range, and infinities
// are limited like large finite values.
TEST_F(SfxTest, ArgumentsAreLimited) {
  Settings[setting::Master] = 100;
  Settings[setting::Sound] = 100;
  struct Case {
    float rate, volume, pan;
    float wantRate, wantVolume, wantPan;
  };
  const Case cases[] = {
      {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f},       {5.0f, 1.5f, -3.0f, 4.0f, 1.0f, -1.0f},
      {0.1f, -0.5f, 3.0f, 0.25f, 0.0f, 1.0f},     {NaN, NaN, NaN, 0.25f, 0.0f, -1.0f},
      {0.67f, 0.8f, 0.5f, 0.67f, 0.8f, 0.5f},
      {INFINITY, INFINITY, -INFINITY, 4.0f, 1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    // Cleared for each row so that Last sees only this play.
    headless::ClearAudioOps();
    PlaySfx(4, c.rate, c.volume, c.pan);
    EXPECT_FLOAT_EQ(Last("Rate"), c.wantRate) << c.rate;
    EXPECT_FLOAT_EQ(Last("Volume"), c.wantVolume) << c.volume;
    EXPECT_FLOAT_EQ(Last("Pan"), c.wantPan) << c.pan;
  }
}

// Volume is multiplied by master/100 and by sound/100. For example, 50 and 50 with volume 0.2 give
// 0.2 * 0.5 * 0.5 = 0.05, and master 250 lifts 0.5 to 1.25, past the 1.0 limit put on the
// argument.
TEST_F(SfxTest, VolumeScalesByMasterAndSound) {
  struct Case {
    int master, sound;
    float volume, want;
  };
  const Case cases[] = {
      {50, 50, 1.0f, 0.25f}, {100, 100, 1.0f, 1.0f}, {1, 1, 1.0f, 0.0001f},
      {250, 100, 0.5f, 1.25f}, {0, 50, 1.0f, 0.0f}, {50, 50, 0.2f, 0.05f},
      // Hand-edited volumes whose product is past the integers.
      {50000, 50000, 1.0f, 250000.0f}, {2147483647, 2147483647, 1.0f, 4.611686e14f},
  };
  for (const Case& c : cases) {
    Settings[setting::Master] = c.master;
    Settings[setting::Sound] = c.sound;
    headless::ClearAudioOps();
    // A play that ends up silent still takes a slot: master 0 advances NextSfxSlot like any other
    // row.
    int before = NextSfxSlot;
    PlaySfx(4, 1.0f, c.volume, 0.0f);
    EXPECT_EQ(NextSfxSlot, before + 1);
    EXPECT_FLOAT_EQ(Last("Volume"), c.want) << c.master << " " << c.sound;
  }
}

// Sound at or below zero, an effect with no loaded sound, and ids outside the table all return
// before touching NextSfxSlot or the backend.
TEST_F(SfxTest, SilentCasesDoNotMoveThePool) {
  Settings[setting::Sound] = 0;
  PlaySfx(4, 1.0f, 1.0f, 0.0f);
  Settings[setting::Sound] = -5;
  PlaySfx(4, 1.0f, 1.0f, 0.0f);
  Settings[setting::Sound] = 50;
  PlaySfx(5, 1.0f, 1.0f, 0.0f);    // no file for effect 5
  PlaySfx(0, 1.0f, 1.0f, 0.0f);
  PlaySfx(201, 1.0f, 1.0f, 0.0f);  // out of range: treated as missing
  PlaySfx(-1, 1.0f, 1.0f, 0.0f);
  EXPECT_EQ(NextSfxSlot, 20);
  EXPECT_EQ(Ops(), "");
}

// A failed allocation still advances the slot number, but the slot keeps 0 and nothing is
// recorded. The next play uses slot 22 as normal.
TEST_F(SfxTest, FailedAllocationLeavesTheSlotEmpty) {
  headless::FailChannelAllocs(true);
  PlaySfx(4, 1.0f, 1.0f, 0.0f);
  EXPECT_EQ(NextSfxSlot, 21);
  EXPECT_EQ(ChannelSlots[21], 0);
  EXPECT_EQ(Ops(), "");
  headless::FailChannelAllocs(false);
  PlaySfx(4, 1.0f, 1.0f, 0.0f);
  EXPECT_NE(ChannelSlots[22], 0);
}

TEST_F(SfxTest, TrackReplacesThePreviousTrack) {
  Settings[setting::Master] = 80;
  Settings[setting::Music] = 50;
  int song = headless::MakeSound(10000);
  PlayTrack(song);
  int first = TrackChannel;
  EXPECT_NE(first, 0);
  EXPECT_EQ(Ops(), "Alloc Cue Volume Resume");
  PlayTrack(song);
  EXPECT_FLOAT_EQ(Last("Volume"), 0.4f);
  EXPECT_EQ(headless::AudioOps()[0].channel, first);
  EXPECT_EQ(Ops(), "Stop Free Alloc Cue Volume Resume");
  EXPECT_NE(TrackChannel, first);
  // Playing the track never fills an effect slot.
  for (int s : ChannelSlots) EXPECT_EQ(s, 0);
  Settings[setting::Music] = 0;
  // Music at 0 records no operation at all, not even a Stop of the current track.
  PlayTrack(song);
  EXPECT_EQ(Ops(), "");
}

// The whole program: the jingle and the effects of the data set reach the
// chosen driver, the jingle at the user's volumes.
TEST(SfxProgram, JinglePlaysThroughTheChosenDriverAtTheUsersVolume) {
  Sandbox sb(true);
  sb.Write("Setup.ini", "[Audio]\r\nMaster = 100\r\nSound = 40\r\n");
  // The test expects the second listed driver to be the one chosen.
  headless::SetAudioDrivers({"Silent", "FreeAudio headless"}, false);
  // Taps Escape every 500 ms, holding it for 100 ms, across ten minutes of virtual clock so the
  // program can leave its screens and exit.
  for (std::uint32_t t = 0; t < 600000; t += 500) {
    headless::AtMs(t, [] { headless::KeyDown(27); });
    headless::AtMs(t + 100, [] { headless::KeyUp(27); });
  }
  EXPECT_EQ(headless::RunUntilExit(RunProgram), 0);
  EXPECT_EQ(headless::CurrentAudioDriver(), "FreeAudio headless");
  EXPECT_NE(SfxSounds[4], 0);
  EXPECT_NE(SfxSounds[98], 0);
  // The jingle sits in slot 256, outside the 20..255 effect pool.
  int jingle = ChannelSlots[256];
  ASSERT_NE(jingle, 0);
  std::string ops;
  for (const headless::AudioOp& op : headless::AudioOps()) {
    // Only operations on the jingle's channel are collected: each as its name, with the value
    // added for Volume.
    if (op.channel != jingle) continue;
    ops += op.what;
    if (op.what == "Volume") ops.append(" ").append(std::to_string(op.value));
    ops += ";";
    if (op.what == "Cue") {
      EXPECT_NE(op.sound, 0);
    }
  }
  // Sound 40 with master 100 gives volume 0.4, and the jingle gets no Pan or Rate, unlike an
  // effect played with PlaySfx.
  EXPECT_EQ(ops, "Alloc;Cue;Volume 0.400000;Resume;");
}

}  // namespace
