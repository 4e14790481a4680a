/*
 * Plays numbered effects in turn through the channel-slot pool, and whole sounds on a separate
 * track channel, both scaled by the user's volume settings. PlaySfx moves NextSfxSlot on before
 * using it, so each new effect cuts off whatever still sounds in its slot. PlayTrack always
 * replaces the previous track.
 */
#include "audio/sfx.h"

#include "base/numbers.h"
#include "config/setup_file.h"

plat::ChannelId ChannelSlots[260];
float SlotVolumes[260];
plat::SoundId SfxSounds[201];
int NextSfxSlot = 20;
plat::ChannelId TrackChannel = 0;

float UserVolume(int part) {
  // For example, master 80 and part 50 give 80 x 50 / 100 / 100 = 0.4.
  return static_cast<float>(static_cast<double>(Settings[setting::Master]) * static_cast<double>(Settings[part]) / 100.0 /
                            100.0);
}

void ResetSfxTables() {
  for (int i = 0; i < 260; i++) {
    ChannelSlots[i] = 0;
    SlotVolumes[i] = 0;
  }
  for (plat::SoundId& s : SfxSounds) s = 0;
  NextSfxSlot = 20;
  TrackChannel = 0;
}

void PlaySfx(int effect, float rate, float volume, float pan) {
  if (Settings[setting::Sound] <= 0) return;
  // Callers pass 0..200; anything else is treated as a missing effect.
  if (effect < 0 || effect > 200 || SfxSounds[effect] == 0) return;
  NextSfxSlot++;
  // Past slot 255 the cursor goes to 20, and that slot is used next, then 21.
  if (NextSfxSlot >= 256) NextSfxSlot = 20;
  int s = NextSfxSlot;
  volume = ClampFloat(volume, 0.0f, 1.0f);
  rate = ClampFloat(rate, 0.25f, 4.0f);
  pan = ClampFloat(pan, -1.0f, 1.0f);
  // A slot whose sound has finished keeps its channel and is cued again; only one still playing is
  // stopped and freed.
  if (ChannelSlots[s] != 0 && plat::ChannelPlaying(ChannelSlots[s])) {
    plat::StopChannel(ChannelSlots[s]);
    plat::FreeChannel(ChannelSlots[s]);
    ChannelSlots[s] = 0;
  }
  if (ChannelSlots[s] == 0) ChannelSlots[s] = plat::AllocChannel();
  // A failed allocation leaves the slot empty and the effect unheard.
  if (ChannelSlots[s] == 0) return;
  plat::CueSound(SfxSounds[effect], ChannelSlots[s]);
  plat::SetChannelVolume(ChannelSlots[s], UserVolume(setting::Sound) * volume);
  plat::SetChannelPan(ChannelSlots[s], pan);
  plat::SetChannelRate(ChannelSlots[s], rate);
  plat::ResumeChannel(ChannelSlots[s]);
}

void PlayTrack(plat::SoundId sound) {
  if (Settings[setting::Music] <= 0) return;
  if (TrackChannel != 0) {
    plat::StopChannel(TrackChannel);
    plat::FreeChannel(TrackChannel);
    TrackChannel = 0;
  }
  TrackChannel = plat::AllocChannel();
  if (TrackChannel == 0) return;
  plat::CueSound(sound, TrackChannel);
  plat::SetChannelVolume(TrackChannel, UserVolume(setting::Music));
  plat::ResumeChannel(TrackChannel);
}
